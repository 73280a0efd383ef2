#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds, and starts the game.
#   ./play.sh [COMMAND ...]                       the desktop game (`spireleap play` by default)
#   ./play.sh --web [--port P] [--host ADDR]      the browser version, served on http://ADDR:P
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh

if [ "${1:-}" = "--web" ]; then
  shift
  port=8080
  host=127.0.0.1
  while [ $# -gt 0 ]; do
    case "$1" in
      --port) port="${2:-}"; shift 2 || { echo "play.sh: --port needs a number" >&2; exit 2; } ;;
      --host) host="${2:-}"; shift 2 || { echo "play.sh: --host needs an address" >&2; exit 2; } ;;
      *) echo "play.sh --web: unknown option '$1' (use --port P, --host ADDR)" >&2; exit 2 ;;
    esac
  done
  if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
    echo "play.sh --web: --port needs a number from 1 to 65535, not '$port'" >&2
    exit 2
  fi
  if ! [[ "$host" =~ ^[0-9A-Za-z.:-]+$ ]]; then
    echo "play.sh --web: --host needs an address such as 127.0.0.1 or 0.0.0.0, not '$host'" >&2
    exit 2
  fi
  ensure_packages "${WEB_BUILD_PACKAGES[@]}" python3
  build_web build-web
  shown="$host"
  [ "$host" = "0.0.0.0" ] && shown="<this computer's address>"
  echo "Spireleap in the browser: http://$shown:$port/ (Ctrl+C stops it)"
  # Only the output folder, with the headers a static host gives it (platform/backends/web/serve.py).
  exec /usr/bin/python3 platform/backends/web/serve.py build-web/site --port "$port" --host "$host"
fi

ensure_packages "${BUILD_PACKAGES[@]}"
# The program and its window module only; ./test.sh builds the tests, benchmarks and the rest.
build_program build -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec ./build/spireleap "${@:-play}"
