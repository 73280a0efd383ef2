#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds, and runs every test through CTest: the plain
# build (with the browser build played in headless chromium), then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer with a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}" "${WEB_BUILD_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}" \
  xvfb xauth desktop-file-utils
# Steps that do not need each other run side by side (the page is built while the plain tree
# is, and played in chromium while the sanitized tree is built), so no core waits on a single
# link or a browser; each side step's output is printed once it has ended, and a failure of
# one fails the run.
logs="$PWD/build-logs"
mkdir -p "$logs"
side_pids=()
trap 'for p in "${side_pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT
start_side() {  # NAME COMMAND...: runs COMMAND in the background, its output to build-logs/NAME.log
  local name="$1"; shift
  ( "$@" ) > "$logs/$name.log" 2>&1 &
  side_pids+=("$!")
  eval "side_$name=$!"
}
end_side() {  # NAME: waits for the side step NAME, prints its output, fails if it failed
  local name="$1" pid
  eval "pid=\$side_$name"
  if wait "$pid"; then cat "$logs/$name.log"; else
    cat "$logs/$name.log"; echo "test.sh: the step '$name' failed (build-logs/$name.log)" >&2; exit 1
  fi
}
# How many tests run at once: twice the cores, as many tests wait on a child process, a pipe
# or a timer for much of their time.
jobs=$(( $(nproc) * 2 ))

# The page the plain tree's web_page test plays in chromium.
start_side page build_web build-web
# Warnings are errors in every tree this script builds (a developer's own tree need not).
# Line tables (-g1) are all a failing test's stack trace needs, and compile quicker than full
# debug information; a developer's own tree keeps RelWithDebInfo's -g. The test code itself is
# compiled at -O1: measured, that builds and runs the plain tree's tests quicker than -O2 (which
# takes 40% longer to compile, for no quicker run) and -O0 (whose slower tests cost more than
# its compiling saves). Each suite runs as a few processes instead of one for every test, and
# the benchmarks, which no test runs, are left to the trees they are run in.
build_tree build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPIRELEAP_WERROR=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DSPIRELEAP_TEST_OPT=-O1 -DSPIRELEAP_TEST_SHARDS=6 -DSPIRELEAP_BENCH=OFF
end_side page
start_side page_tests ctest --test-dir build --output-on-failure -L web
ctest --test-dir build --output-on-failure -j"$jobs" -LE web

# Any sanitizer report ends its test with a failure. Leak reports from libraries we do not
# own are silenced one by one in tests/sanitizers/lsan.supp (each entry says why).
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
# Mesa unloads its GL driver when the window tests close their display, and the driver's
# one-time set-up data, still in use until then, is reported as leaked once the globals that
# held it are unmapped (with no name left to suppress it by). Loading the driver up front keeps
# it mapped to the end; the sanitizer runtime then need not be first in the library list.
preload=""
driver=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
if [ -f "$driver" ]; then
  preload="$driver"
  ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
fi
# One clang tree holds the sanitized tests and the fuzz programs: every library is built with
# AddressSanitizer, UndefinedBehaviorSanitizer and the fuzzer's coverage hooks, the tests link
# them as they are and only the fuzz programs link the fuzzer's own main; its CTest run takes
# the tests and each fuzz target's short run alike. -O1 keeps the tests quick; line tables (-g1)
# are all a report's stack trace needs. (clang builds this tree in about two thirds of the time
# g++ took, and a second tree for the fuzzers is not built at all.)
if [ ! -f build-asan/CMakeCache.txt ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B build-asan -G "Unix Makefiles" -DSPIRELEAP_SANITIZE=ON -DSPIRELEAP_FUZZ=ON \
    -DSPIRELEAP_BENCH=OFF -DSPIRELEAP_WERROR=ON -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DCMAKE_C_FLAGS_DEBUG="-g1 -O1" -DSPIRELEAP_TEST_SHARDS=6 >/dev/null
fi
build_tree build-asan
end_side page_tests
LD_PRELOAD="$preload" ctest --test-dir build-asan --output-on-failure -j"$jobs"
