#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest:
#   1. the Release build: widget tests on Qt's offscreen platform, OpenGL tests under Xvfb, and
#      every benchmark once on small data (label bench-smoke; no timing judged);
#   2. the sanitizer build (clang, ASan + UBSan): the parsers' tests and the fuzz corpora, and
#      the CAD libraries' tests (kelmocad/: core, params, scene, tools, reconstruction and the
#      module with its panels and wizards; the OpenGL ones under Xvfb), on the libraries they
#      link (geometry, gpu, the views and the widget kit), whose own tests it leaves out, as it
#      leaves out the CAD results judged against CGAL and the whole workflows that take minutes
#      there (the Release tree runs both);
#   3. the thread-sanitizer build (clang) of the planner and CAD libraries, running their thread
#      tests (every test whose suite name ends in "Threads", those of kelmocad/ and geometry/
#      among them).
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"
vl_install_packages

export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
XVFB=(xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp")

vl_configure_and_build "$VL_ROOT/build" -DCMAKE_BUILD_TYPE=Release -DVL_BUILD_TESTS=ON -DVL_BUILD_BENCH=ON
# Many test programs share the one virtual screen; one that the screen refuses a connection
# under the parallel load ("bad X server connection") runs once more, and a test that fails
# twice fails the run.
(cd "$VL_ROOT/build" && "${XVFB[@]}" ctest --output-on-failure -j "$VL_JOBS" --timeout 600 --repeat until-pass:2)

vl_configure_and_build "$VL_ROOT/build-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVL_SANITIZE=ON -DVL_FUZZ=ON -DVL_BUILD_TESTS=ON
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$VL_ROOT/cmake/lsan.supp"
# Mesa unloads its software driver when a program closes its X display, and LeakSanitizer can then
# no longer name the driver's own leaks (cmake/lsan.supp suppresses them by the driver's name):
# preloaded, the driver stays loaded until the end.
MESA_DRIVER="/usr/lib/$(gcc -dumpmachine)/dri/swrast_dri.so"
SANITIZE_ENV=()
[ -f "$MESA_DRIVER" ] && SANITIZE_ENV=(env "LD_PRELOAD=$MESA_DRIVER")
# The whole-workflow tests that take minutes under the sanitizers run in the Release tree only
# (scripts/sanitizer-long-tests.txt says which and why).  A view test that loses its X connection
# under the load aborts here (Qt gives up on the display): it runs once more, as in the Release
# tree; a sanitizer report that comes twice fails the run.
LONG_TESTS=$(vl_test_names_regex "$VL_ROOT/scripts/sanitizer-long-tests.txt")
(cd "$VL_ROOT/build-sanitize" && "${XVFB[@]}" "${SANITIZE_ENV[@]}" ctest --output-on-failure -j "$VL_JOBS" \
  --timeout 900 --repeat until-pass:2 -E "$LONG_TESTS")

vl_configure_and_build "$VL_ROOT/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVL_TSAN=ON -DVL_BUILD_TESTS=ON
# VTK's own parallel loops run serially here: its TBB back end hands work to TBB's workers through
# synchronisation the sanitizer cannot see, so memory one of our threads used, freed and VTK then
# reused on a TBB worker reads as a race.  Our threads and our own TBB loops still run in parallel.
export VTK_SMP_BACKEND_IN_USE=Sequential
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$VL_ROOT/cmake/tsan.supp"
(cd "$VL_ROOT/build-tsan" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$VL_JOBS" \
  --timeout 900 -R 'Threads\.')
