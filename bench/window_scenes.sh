#!/usr/bin/env bash
# The window's scenes in motion (bench_window_scenes), for one build tree or several side by
# side in one run, their runs taken in turn, on pinned cores of a display of its own.
#
#   bench/window_scenes.sh [SIZES] [REPEATS] BUILD_DIR [OTHER_BUILD_DIR...]
#
# SIZES is a comma-separated list such as 540x960,1080x1920 (the default). Needs xvfb-run
# unless a display is already there; CORES (default 8-11) are the cores it is pinned to.
set -euo pipefail
sizes="${1:-540x960,1080x1920}"
repeats="${2:-2}"
shift 2 || true
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(build)
if [ -z "${DISPLAY:-}" ] && [ -z "${SPIRELEAP_UNDER_XVFB:-}" ]; then
  export SPIRELEAP_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1500x2600x24" "$0" "$sizes" "$repeats" "${builds[@]}"
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
for size in ${sizes//,/ }; do
  for i in $(seq "$repeats"); do
    for b in "${builds[@]}"; do
      echo "== $(basename "$(cd "$b/.." && pwd)") $size run $i"
      taskset -c "${CORES:-8-11}" "$b/bench/bench_window_scenes" --size "$size" 2>/dev/null | grep -v '^window '
    done
  done
done
