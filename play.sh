#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds, and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}"
build_tree build -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec ./build/spireleap "${@:-play}"
