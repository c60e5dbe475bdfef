#!/usr/bin/env bash
# Windowed smoke test: runs the demo scene in a real window with Mesa's software renderer
# (SDL's offscreen video driver: no X server needed), writes a screenshot and checks that it
# shows the scene: not blank, and the expected colours where the demo puts its sky, ground,
# archery target (its gold ring, beside the bull's-eye dot), barrel and button (with its white
# label).
#
#   scripts/smoke-window.sh [BUILD_DIR] [OUT_PNG]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="${2:-$build/smoke-window.png}"
source "$root/scripts/window-env.sh"
window_setup smoke-window "$build" check
rm -f "$out"

"$exe" --demo --data-dir "$work" --size 1280x720 --run-for 1.5 --screenshot "$out"
[ -s "$out" ] || { echo "smoke-window: no screenshot was written" >&2; exit 1; }

# Pixels from the top-left corner; colours 0..255 with a tolerance per channel.
"$check" "$out" --min-colors 2000 \
  640,8=127,84,99~40 \
  640,700=109,116,40~50 \
  868,297=255,205,22~45 \
  1000,420=109,22,15~45 \
  640,617=235,107,31~30 \
  530,600:750,635=255,255,255~40
echo "smoke-window: $out shows the demo scene"
