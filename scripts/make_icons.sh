#!/usr/bin/env bash
# Renders the PNG sizes of the game's icon from packaging/icons/spireleap.svg (needs Debian's
# librsvg2-bin; only run when the drawing changes: the install reads the committed PNGs).
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"
for size in 16 24 32 48 64 128 256 512; do
  rsvg-convert --width "$size" --height "$size" spireleap.svg --output "spireleap-$size.png"
done
