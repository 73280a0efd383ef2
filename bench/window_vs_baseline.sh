#!/usr/bin/env bash
# The window's figures side by side with the plain SDL baseline, in one run on one virtual
# display: the full board of level 182 (main-thread and whole-process CPU per frame), the
# time to the first frame, the home screen idle at 60 Hz, and the resident memory of play
# through boot, home and a level. Each figure is repeated; min and median are printed.
#
#   bench/window_vs_baseline.sh [BUILD_DIR] [REPEATS] [OTHER_BUILD_DIR...]
#
# Other build trees (another version of the game, say the one before a change) are measured in
# the same run, their repetitions taken in turn with the first tree's, each against the
# baseline replaying its own tree's captured frame. Needs xvfb-run unless a display is already
# there, and xdotool for the home screen. Uses a scratch data folder of its own.
set -euo pipefail
builds=("$(cd "${1:-build}" && pwd)")
repeats="${2:-5}"
for other in "${@:3}"; do builds+=("$(cd "$other" && pwd)"); done
if [ -z "${DISPLAY:-}" ] && [ -z "${SPIRELEAP_UNDER_XVFB:-}" ]; then
  export SPIRELEAP_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "${builds[0]}" "$repeats" "${builds[@]:1}"
fi
scratch="$(mktemp -d /tmp/spireleap-window-bench-XXXXXX)"
trap 'rm -rf "$scratch"' EXIT

stats() {  # name unit values...: min and median
  python3 - "$@" <<'PY'
import statistics, sys
name, unit, *vals = sys.argv[1:]
v = sorted(float(x) for x in vals)
print(f"{name:<52} min {v[0]:8.2f} {unit:<3} median {statistics.median(v):8.2f} {unit}   ({len(v)} runs)")
PY
}
ratios() {  # numerators denominators (space-separated lists): their quotients
  python3 -c "import sys; a, b = sys.argv[1].split(), sys.argv[2].split(); print(' '.join(str(float(x) / float(y)) for x, y in zip(a, b)))" "$1" "$2"
}
ms_now() { date +%s%N; }
name() { basename "$(dirname "${builds[$1]}")"; }  # the tree's folder, for the labels

declare -A results  # "figure tree" -> space-separated values
add() { results["$1 $2"]="${results["$1 $2"]:-} $3"; }

for i in $(seq "$repeats"); do
  for t in "${!builds[@]}"; do
    b="${builds[$t]}"
    out="$("$b/bench/bench_window_frame" --benchmark_min_time=1 2>/dev/null | grep BM_Level182BoardFrame)"
    add game_main "$t" "$(grep -o 'main_cpu_ms=[0-9.]*' <<<"$out" | cut -d= -f2)"
    add game_proc "$t" "$(grep -o 'process_cpu_ms=[0-9.]*' <<<"$out" | cut -d= -f2)"
    out="$("$b/bench/bench_sdl_baseline" "$b/bench/board182.frame" --runs 1 --frames 300)"
    add base_main "$t" "$(grep '^run 1' <<<"$out" | awk '{print $4}')"
    add base_proc "$t" "$(grep '^run 1' <<<"$out" | awk '{print $6}')"
    renderer="$(grep -o '[a-z0-9]* renderer' <<<"$out")"
  done
done
echo "== board of level 182 at 540x960, per frame ($renderer)"
for t in "${!builds[@]}"; do
  n="$(name "$t")"
  stats "$n: game main-thread CPU" ms ${results["game_main $t"]}
  stats "$n: game whole-process CPU" ms ${results["game_proc $t"]}
  stats "$n: baseline main-thread CPU" ms ${results["base_main $t"]}
  stats "$n: baseline whole-process CPU" ms ${results["base_proc $t"]}
  stats "$n: game / baseline, main thread, same run" x $(ratios "${results["game_main $t"]}" "${results["base_main $t"]}")
done

# The game twice a round: a first start on a fresh data folder (the save is made), then a later
# start on the folder that start left; the baseline once, between them.
for i in $(seq "$repeats"); do
  for t in "${!builds[@]}"; do
    b="${builds[$t]}"
    rm -rf "$scratch/data"
    t0=$(ms_now); "$b/spireleap" play --data-dir "$scratch/data" --quit-after 0.001 >/dev/null 2>&1; t1=$(ms_now)
    add first_game "$t" "$(( (t1 - t0) / 1000000 ))"
    t0=$(ms_now); "$b/bench/bench_sdl_baseline" "$b/bench/board182.frame" --first-frame >/dev/null 2>&1; t1=$(ms_now)
    add first_base "$t" "$(( (t1 - t0) / 1000000 ))"
    t0=$(ms_now); "$b/spireleap" play --data-dir "$scratch/data" --quit-after 0.001 >/dev/null 2>&1; t1=$(ms_now)
    add later_game "$t" "$(( (t1 - t0) / 1000000 ))"
  done
done
echo "== time to the first frame (start to exit after one frame)"
for t in "${!builds[@]}"; do
  n="$(name "$t")"
  stats "$n: spireleap play, first start" ms ${results["first_game $t"]}
  stats "$n: spireleap play, later start" ms ${results["later_game $t"]}
  stats "$n: baseline" ms ${results["first_base $t"]}
  stats "$n: game / baseline, first start, same run" x $(ratios "${results["first_game $t"]}" "${results["first_base $t"]}")
  stats "$n: game / baseline, later start, same run" x $(ratios "${results["later_game $t"]}" "${results["first_base $t"]}")
done

# The house ad that greets a start is closed by its button, as a player would, so what is
# measured is the home screen itself.
close_ad() {
  local win
  win=$(xdotool search --name '^Spireleap$' 2>/dev/null | head -1) || return 0
  [ -n "$win" ] && xdotool mousemove --window "$win" 465 170 click 1 2>/dev/null || true
}
clk=$(getconf CLK_TCK)
for i in $(seq "$repeats"); do
  for t in "${!builds[@]}"; do
    rm -rf "$scratch/data"
    "${builds[$t]}/spireleap" play --data-dir "$scratch/data" --quit-after 40 >/dev/null 2>&1 &
    pid=$!
    for _ in 1 2 3; do sleep 4; close_ad; done
    sleep 8
    a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    sleep 10
    b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    add idle "$t" "$(python3 -c "print(100 * ($b - $a) / $clk / 10)")"
  done
done
echo "== home screen idle at 60 Hz (CPU over 10 s of wall time, after 20 s of boot and home)"
for t in "${!builds[@]}"; do stats "$(name "$t"): home idle, share of one core" % ${results["idle $t"]}; done

for i in $(seq "$repeats"); do
  for t in "${!builds[@]}"; do
    rm -rf "$scratch/shots"
    /usr/bin/time -o "$scratch/rss" -f '%M' "${builds[$t]}/spireleap" screenshots --out "$scratch/shots" --level 182 \
      >/dev/null 2>&1
    add rss "$t" "$(python3 -c "print($(tail -1 "$scratch/rss") / 1024)")"
  done
done
echo "== resident memory (peak) of screenshots: boot, home and level 182"
for t in "${!builds[@]}"; do stats "$(name "$t"): peak resident memory" MB ${results["rss $t"]}; done
