#!/usr/bin/env bash
# The places as a player sees them, checked by pixels: the hill road (level 31) must show its
# yellow centre line, a white edge line and grey asphalt; the harbour (level 21) its dusk: a
# dim red-violet sky, the glow low over the horizon and dark water. Each level is entered as
# its level press does, started with Play, and photographed at full render scale; the hill
# road again at half scale, whose stretched view must reach the window's edges unspoilt.
#
#   scripts/smoke-places.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="${2:-$build/smoke-places}"
source "$root/scripts/window-env.sh"
window_setup smoke-places "$build" check
mkdir -p "$out"

shoot() {  # LEVEL PNG [RENDER_SCALE]
  rm -f "$2"
  printf 'wait 0.5\npress PlayButton\nwait 2.5\nscreenshot %s\nquit\n' "$2" > "$work/shot.script"
  "$exe" --data-dir "$work/data$1" --level "$1" --render-scale "${3:-1}" --size 1280x720 --script "$work/shot.script" >/dev/null
  [ -s "$2" ] || { echo "smoke-places: level $1 wrote no screenshot" >&2; exit 1; }
}

shoot 31 "$out/hill-road.png"
# Regions want the colour somewhere inside: the lines are a few pixels thick.
"$check" "$out/hill-road.png" --min-colors 2000 \
  150,440:250,465=249,203,56~50 \
  150,515:250,535=250,250,250~30 \
  200,470=95,93,96~30 \
  640,100=80,127,203~40

shoot 21 "$out/harbour.png"
"$check" "$out/harbour.png" --min-colors 2000 \
  640,150=86,50,59~35 \
  640,330=172,85,64~45 \
  200,620=12,15,29~25
# At half resolution the view is stretched over the window: its top row and right column are
# the sky just inside them, not darkened by texels beyond the part of the view drawn.
shoot 31 "$out/hill-road-half.png" 0.5
"$check" "$out/hill-road-half.png" --min-colors 2000 \
  640,0=@640,3~12 \
  1279,200=@1276,200~12 \
  0,200=@3,200~12
echo "smoke-places: the hill road's markings and the harbour's dusk show in $out"
