#!/usr/bin/env bash
# How long quitting takes: opens `spireleap play` on a fresh data folder, waits, asks its window
# to close as a window manager does (WM_DELETE_WINDOW), and times how long until the window is
# gone from the screen and until the process has exited. Run it under a display, e.g.
#   xvfb-run -a -s "-screen 0 1280x1024x24" bench/quit_time.sh build/spireleap 12
# The optional third argument is how many times (5 by default). Sound goes to SDL's disk driver,
# so a sound device is open as on a player's machine. Needs xdotool, xwininfo and libx11-dev.
set -euo pipefail
bin=${1:?usage: bench/quit_time.sh BINARY SECONDS_BEFORE_CLOSING [RUNS]}
wait_before=${2:?usage: bench/quit_time.sh BINARY SECONDS_BEFORE_CLOSING [RUNS]}
runs=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/close_window.c" <<'C'
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
int main(int argc, char** argv) {
  if (argc != 2) return 2;
  Display* d = XOpenDisplay(NULL);
  if (!d) { fprintf(stderr, "close_window: no display\n"); return 1; }
  XEvent e = {0};
  e.xclient.type = ClientMessage;
  e.xclient.window = (Window)strtoul(argv[1], NULL, 0);
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
  XCloseDisplay(d);
  return 0;
}
C
cc -O2 -o "$work/close_window" "$work/close_window.c" -lX11

now() { date +%s.%N; }
for run in $(seq "$runs"); do
  data="$work/data-$run"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" "$bin" play --data-dir "$data" >"$work/log" 2>&1 &
  pid=$!
  window=""
  for _ in $(seq 200); do
    window=$(xdotool search --pid "$pid" --name Spireleap 2>/dev/null | head -1) || true
    [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || { echo "no window appeared" >&2; kill "$pid"; exit 1; }
  sleep "$wait_before"
  start=$(now)
  "$work/close_window" "$window"
  gone=""
  while kill -0 "$pid" 2>/dev/null; do
    if [ -z "$gone" ] && ! xwininfo -id "$window" 2>/dev/null | grep -q "IsViewable"; then gone=$(now); fi
    sleep 0.002
  done
  end=$(now)
  wait "$pid" || { echo "play exited with status $?" >&2; cat "$work/log" >&2; exit 1; }
  [ -n "$gone" ] || gone=$end
  printf 'run %d: window gone after %.3f s, process exited after %.3f s\n' "$run" \
    "$(echo "$gone - $start" | bc)" "$(echo "$end - $start" | bc)"
done
