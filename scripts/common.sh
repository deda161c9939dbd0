# Shared set-up of varnolith.sh, run_tests.sh and bench/run_benchmarks.sh (sourced, not run).
set -euo pipefail

VL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VL_JOBS="${VL_JOBS:-$(nproc)}"

vl_install_packages() {
  local wanted missing=()
  wanted=$(grep -v '^\s*#' "$VL_ROOT/scripts/debian-packages.txt" | awk 'NF {print $1}')
  for p in $wanted; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing missing Debian packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

vl_ccache_env() {
  # Paths are made relative to the clone, so a fresh clone in another folder still hits the cache.
  export CCACHE_BASEDIR="$VL_ROOT"
  export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
  export CCACHE_NOHASHDIR=1
  ccache --max-size=8G >/dev/null 2>&1 || true
}

# vl_build <build-dir> [cmake options...] -- [targets...]
vl_configure_and_build() {
  local dir="$1"; shift
  local opts=() targets=()
  while (($#)); do
    if [ "$1" = "--" ]; then shift; targets=("$@"); break; fi
    opts+=("$1"); shift
  done
  vl_ccache_env
  cmake -S "$VL_ROOT" -B "$dir" -G Ninja "${opts[@]}" >/dev/null
  if ((${#targets[@]})); then
    cmake --build "$dir" -j "$VL_JOBS" --target "${targets[@]}"
  else
    cmake --build "$dir" -j "$VL_JOBS"
  fi
}

# vl_test_names_regex <file>: a ctest regular expression matching the tests a file names, one per
# line ('#' starts a comment); a name also matches the instances of a parameterised test ("name/…").
vl_test_names_regex() {
  grep -v '^\s*#' "$1" | awk 'NF {print $1}' | sed -e 's/[][\.*^$+?(){}|]/\\&/g' -e 's#.*#^&$|^&/#' \
    | paste -sd'|'
}
