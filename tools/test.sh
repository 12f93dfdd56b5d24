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
# Every test binary once more, shuffled: a test that leans on another's state fails here. Each
# binary runs in four shards side by side, each shard a whole process of about a quarter of its
# tests in a shuffled order; the seed is printed first, so a failing order can be run again with
# GTEST_TOTAL_SHARDS=4 GTEST_SHARD_INDEX=i and --gtest_random_seed.
# Not under the sanitizers: there a whole serial run of the game's tests takes about half an hour,
# and ctest has already run each test there in a process of its own.
if [ "$dir" = build ]; then
  shards=4
  logs=$(mktemp -d)
  failed=0
  for t in "$dir"/tests/test_*; do
    [ -f "$t" ] && [ -x "$t" ] || continue
    name=$(basename "$t")
    echo "== $name, shuffled"
    pids=()
    for ((i = 0; i < shards; ++i)); do
      (cd "$dir/tests" && GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i "./$name" --gtest_shuffle --gtest_brief=1 \
        >"$logs/$name.$i" 2>&1) &
      pids+=($!)
    done
    for ((i = 0; i < shards; ++i)); do
      if ! wait "${pids[$i]}"; then
        echo "== $name, shard $i of $shards failed:"
        cat "$logs/$name.$i"
        failed=1
      fi
    done
  done
  rm -rf "$logs"
  [ "$failed" -eq 0 ]
fi
