#!/usr/bin/env bash
# The window's figures side by side with the plain SDL baseline, in one run on one virtual
# display: the full board of level 182 (main-thread and whole-process CPU per frame), the
# time to the first frame, the home screen idle at 60 Hz, and the resident memory of play
# through boot, home and a level. Each figure is repeated; min and median are printed.
#
#   bench/window_vs_baseline.sh [BUILD_DIR] [REPEATS]
#
# Needs xvfb-run unless a display is already there, and xdotool for the home screen. Uses a scratch data folder of its own.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
repeats="${2:-5}"
if [ -z "${DISPLAY:-}" ] && [ -z "${SPIRELEAP_UNDER_XVFB:-}" ]; then
  export SPIRELEAP_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$repeats"
fi
game="$build/spireleap"
frame="$build/bench/bench_window_frame"
baseline="$build/bench/bench_sdl_baseline"
capture="$build/bench/board182.frame"
scratch="$(mktemp -d /tmp/spireleap-window-bench-XXXXXX)"
trap 'rm -rf "$scratch"' EXIT

stats() {  # name unit values...: min and median
  python3 - "$@" <<'PY'
import statistics, sys
name, unit, *vals = sys.argv[1:]
v = sorted(float(x) for x in vals)
print(f"{name:<44} min {v[0]:8.2f} {unit:<3} median {statistics.median(v):8.2f} {unit}   ({len(v)} runs)")
PY
}
ms_now() { date +%s%N; }

echo "== board of level 182 at 540x960, per frame"
game_main=() game_proc=() base_main=() base_proc=()
for i in $(seq "$repeats"); do
  out="$("$frame" --benchmark_min_time=1 2>/dev/null | grep BM_Level182BoardFrame)"
  game_main+=("$(grep -o 'main_cpu_ms=[0-9.]*' <<<"$out" | cut -d= -f2)")
  game_proc+=("$(grep -o 'process_cpu_ms=[0-9.]*' <<<"$out" | cut -d= -f2)")
  out="$("$baseline" "$capture" --runs 1 --frames 300)"
  base_main+=("$(grep '^run 1' <<<"$out" | awk '{print $4}')")
  base_proc+=("$(grep '^run 1' <<<"$out" | awk '{print $6}')")
done
echo "renderer: $(grep -o '[a-z0-9]* renderer' <<<"$out")"
stats "game main-thread CPU" ms "${game_main[@]}"
stats "game whole-process CPU" ms "${game_proc[@]}"
stats "baseline main-thread CPU" ms "${base_main[@]}"
stats "baseline whole-process CPU" ms "${base_proc[@]}"
ratios=()
for i in $(seq 0 $((repeats - 1))); do
  ratios+=("$(python3 -c "print(${game_main[$i]} / ${base_main[$i]})")")
done
stats "game / baseline, main thread, same run" x "${ratios[@]}"

echo "== time to the first frame (start to exit after one frame)"
# The game twice a round: a first start on a fresh data folder (the save is made), then a later
# start on the folder that start left; the baseline once, between them.
first_game=() later_game=() first_base=()
for i in $(seq "$repeats"); do
  rm -rf "$scratch/data"
  t0=$(ms_now); "$game" play --data-dir "$scratch/data" --quit-after 0.001 >/dev/null 2>&1; t1=$(ms_now)
  first_game+=("$(( (t1 - t0) / 1000000 ))")
  t0=$(ms_now); "$baseline" "$capture" --first-frame >/dev/null 2>&1; t1=$(ms_now)
  first_base+=("$(( (t1 - t0) / 1000000 ))")
  t0=$(ms_now); "$game" play --data-dir "$scratch/data" --quit-after 0.001 >/dev/null 2>&1; t1=$(ms_now)
  later_game+=("$(( (t1 - t0) / 1000000 ))")
done
stats "spireleap play, first frame, first start" ms "${first_game[@]}"
stats "spireleap play, first frame, later start" ms "${later_game[@]}"
stats "baseline, first frame" ms "${first_base[@]}"
ratios=() later=()
for i in $(seq 0 $((repeats - 1))); do
  ratios+=("$(python3 -c "print(${first_game[$i]} / ${first_base[$i]})")")
  later+=("$(python3 -c "print(${later_game[$i]} / ${first_base[$i]})")")
done
stats "game / baseline, first start, same run" x "${ratios[@]}"
stats "game / baseline, later start, same run" x "${later[@]}"

echo "== home screen idle at 60 Hz (CPU over 10 s of wall time, after 20 s of boot and home)"
# The house ad that greets a start is closed by its button, as a player would, so what is
# measured is the home screen itself.
close_ad() {
  local win
  win=$(xdotool search --name '^Spireleap$' 2>/dev/null | head -1) || return 0
  [ -n "$win" ] && xdotool mousemove --window "$win" 465 170 click 1 2>/dev/null || true
}
idle=()
clk=$(getconf CLK_TCK)
for i in $(seq "$repeats"); do
  rm -rf "$scratch/data"
  "$game" play --data-dir "$scratch/data" --quit-after 40 >/dev/null 2>&1 &
  pid=$!
  for _ in 1 2 3; do sleep 4; close_ad; done
  sleep 8
  a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep 10
  b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  idle+=("$(python3 -c "print(100 * ($b - $a) / $clk / 10)")")
done
stats "home idle, share of one core" % "${idle[@]}"

echo "== resident memory (peak) of screenshots: boot, home and level 182"
rss=()
for i in $(seq "$repeats"); do
  rm -rf "$scratch/shots"
  /usr/bin/time -o "$scratch/rss" -f '%M' "$game" screenshots --out "$scratch/shots" --level 182 >/dev/null 2>&1
  kb=$(tail -1 "$scratch/rss")
  rss+=("$(python3 -c "print($kb / 1024)")")
done
stats "peak resident memory" MB "${rss[@]}"
