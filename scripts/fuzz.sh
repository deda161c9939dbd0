#!/usr/bin/env bash
# The longer fuzzing run after a parser changed: builds the libFuzzer targets (clang, ASan +
# UBSan) and fuzzes each for a while, growing a scratch corpus outside the repository.
#   scripts/fuzz.sh [seconds per target, default 300] [target name filter]
# A crash leaves its input in build-fuzz/artifacts/: fix the parser, then copy the input into the
# target's kept corpus (<area>/fuzz/corpus/<target>/) so CI replays it from then on.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
seconds="${1:-300}"
filter="${2:-}"
vl_install_packages
vl_configure_and_build "$VL_ROOT/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVL_SANITIZE=ON -DVL_FUZZ=ON -DVL_BUILD_TESTS=OFF
mkdir -p "$VL_ROOT/build-fuzz/artifacts"
export LSAN_OPTIONS="suppressions=$VL_ROOT/cmake/lsan.supp"
for corpus in "$VL_ROOT"/*/fuzz/corpus/fuzz_* "$VL_ROOT"/*/*/fuzz/corpus/fuzz_*; do
  [ -d "$corpus" ] || continue
  name=$(basename "$corpus")
  [[ -z "$filter" || "$name" == *"$filter"* ]] || continue
  scratch="$VL_ROOT/build-fuzz/corpus/$name"
  mkdir -p "$scratch"
  echo "== $name for ${seconds}s"
  "$VL_ROOT/build-fuzz/bin/$name" -max_total_time="$seconds" -rss_limit_mb=2048 \
    -artifact_prefix="$VL_ROOT/build-fuzz/artifacts/$name-" "$scratch" "$corpus"
done
