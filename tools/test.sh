#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   tools/test.sh              the normal build
#   tools/test.sh --sanitize   built with AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
dir=build
opts=()
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  opts=(-DVK_SANITIZE=ON -DVK_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
  # Full unwinding on malloc, so that a leak inside a library without frame pointers still shows
  # the library's function and the suppressions can name it.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:fast_unwind_on_malloc=0"
  export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
tools/build.sh "$dir" "${opts[@]}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 300
# Every test binary once more, whole and shuffled: a test that leans on another's state fails here.
# The seed is printed first, so a failing order can be run again with --gtest_random_seed.
for t in "$dir"/tests/test_*; do
  [ -f "$t" ] && [ -x "$t" ] || continue
  echo "== $(basename "$t"), shuffled"
  (cd "$dir/tests" && "./$(basename "$t")" --gtest_shuffle --gtest_brief=1)
done
