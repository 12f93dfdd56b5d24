#!/usr/bin/env bash
# Runs every benchmark, each in a process of its own, and prints the figures.
#   bench/run.sh [build-folder]
# The window benchmarks run under xvfb-run when there is no display. The last three lines time the game
# itself as a player starts it: vkarena --headless, into the developer arena, through the boot chain,
# and a whole match of four bots.
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
bench="$build/bench/vk_bench"
game="$build/vkarena"
[ -x "$bench" ] || { echo "no $bench: build first (tools/build.sh $build)"; exit 1; }
export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null

headless() { SDL_VIDEODRIVER=dummy "$@"; }
windowed() {
  if [ -n "${DISPLAY:-}" ]; then "$@"
  elif command -v xvfb-run >/dev/null; then xvfb-run -a -s "-screen 0 1280x720x24" "$@"
  else echo "(no display and no xvfb-run: $*)"; fi
}

# Every benchmark name, then one process each.
for name in $("$bench" --benchmark_list_tests=true); do
  case "$name" in
    *Window*|*window:1*) run=windowed ;;
    *) run=headless ;;
  esac
  $run "$bench" --benchmark_filter="^${name}\$" --benchmark_counters_tabular=true 2>/dev/null |
    grep -v '^\(Run on\|CPU Caches\|  L[123]\|Load Average\|\*\*\*\|-----\|[0-9]\{4\}-\)' || true
done

# The game as a player starts it, headless: 3000 frames are 50 s of play on the virtual clock.
play() {
  local label="$1"; shift
  local dir; dir=$(mktemp -d)
  local t0 t1
  t0=$(date +%s.%N)
  headless "$game" --headless --data-dir "$dir" --frames 3000 "$@" >/dev/null 2>&1
  local rc=$?
  t1=$(date +%s.%N)
  rm -rf "$dir"
  awk -v l="$label" -v a="$t0" -v b="$t1" -v rc="$rc" \
    'BEGIN { w = b - a; printf "%-28s %8.2f s wall  %8.1f s of play per second  %6.3f ms a frame  (exit %d)\n", l, w, 50 / w, w / 3 , rc }'
}
# A whole seeded match of four bots, from the command line to its outro and the run's end: seconds of
# play (the frames it ran, 60 a second) per wall-clock second, the process's start included.
match() {
  local label="$1"; shift
  local dir; dir=$(mktemp -d)
  local t0 t1
  t0=$(date +%s.%N)
  headless "$game" --headless --data-dir "$dir/data" --scene VersusDev --bots 4 "$@" >"$dir/log" 2>&1
  local rc=$?
  t1=$(date +%s.%N)
  local frames rounds
  frames=$(sed -n 's/.*Stopped after \([0-9]*\) frames.*/\1/p' "$dir/log")
  rounds=$(grep -c 'VersusDev: round ' "$dir/log")
  rm -rf "$dir"
  awk -v l="$label" -v a="$t0" -v b="$t1" -v f="${frames:-0}" -v r="$rounds" -v rc="$rc" \
    'BEGIN { w = b - a; p = f / 60; printf "%-28s %8.2f s wall  %8.1f s of play per second  %d rounds, %.0f s of play  (exit %d)\n", l, w, p / w, r, p, rc }'
}
if [ -x "$game" ]; then
  play "vkarena DevArena" --scene DevArena
  play "vkarena boot chain"
  match "vkarena bots match" --victories 3 --seed 1
fi
