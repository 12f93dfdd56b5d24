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
  source tools/sanitizer-env.sh
fi
tools/build.sh "$dir" "${opts[@]}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 300
# Every test binary once more, whole and shuffled: a test that leans on another's state fails here.
# The seed is printed first, so a failing order can be run again with --gtest_random_seed.
# Not under the sanitizers: there a whole serial run of the game's tests takes about half an hour,
# and ctest has already run each test there in a process of its own.
if [ "$dir" = build ]; then
  for t in "$dir"/tests/test_*; do
    [ -f "$t" ] && [ -x "$t" ] || continue
    echo "== $(basename "$t"), shuffled"
    (cd "$dir/tests" && "./$(basename "$t")" --gtest_shuffle --gtest_brief=1)
  done
fi
