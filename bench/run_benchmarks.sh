#!/usr/bin/env bash
# Builds every benchmark (Release, in build-bench/) and runs each one, writing its JSON to
# bench/results/<name>.json.  Extra arguments go to every benchmark (e.g. --benchmark_filter=...).
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

BUILD_DIR="$VL_ROOT/build-bench"
RESULTS="$VL_ROOT/bench/results"

vl_install_packages
vl_ccache_env
cmake -S "$VL_ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVL_BUILD_BENCH=ON \
  -DVL_BUILD_TESTS=OFF >/dev/null

mapfile -t benches < <(cd "$VL_ROOT/bench" && ls bench_*.cpp 2>/dev/null | sed 's/\.cpp$//')
if ((${#benches[@]} == 0)); then
  echo "No benchmarks in bench/."
  exit 0
fi
cmake --build "$BUILD_DIR" -j "$VL_JOBS" --target "${benches[@]}"

mkdir -p "$RESULTS"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# Benchmarks that render through OpenGL say "Needs an X server": without one they run under Xvfb.
status=0
for name in "${benches[@]}"; do
  echo "== $name"
  runner=()
  if grep -q "Needs an X server" "$VL_ROOT/bench/$name.cpp" && [ -z "${DISPLAY:-}" ]; then
    runner=(xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp")
  fi
  if ! "${runner[@]}" "$BUILD_DIR/bin/$name" --benchmark_out="$RESULTS/$name.json" --benchmark_out_format=json "$@"; then
    echo "$name failed" >&2
    status=1
  fi
done
exit $status
