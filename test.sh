#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds, and runs every test through CTest: the plain
# build (with the browser build played in headless chromium), then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer with a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}" "${WEB_BUILD_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}" \
  xvfb xauth desktop-file-utils
# Warnings are errors in every tree this script builds (a developer's own tree need not).
# Line tables (-g1) are all a failing test's stack trace needs, and compile quicker than full
# debug information; a developer's own tree keeps RelWithDebInfo's -g.
build_tree build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPIRELEAP_WERROR=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
# The page the plain tree's web_page test plays in chromium.
build_web build-web
ctest --test-dir build --output-on-failure -j"$(nproc)"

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
    -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DCMAKE_C_FLAGS_DEBUG="-g1 -O1" >/dev/null
fi
build_tree build-asan
LD_PRELOAD="$preload" ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
