#!/usr/bin/env bash
# The scope in a real window at 4:3, 16:9 and 21:9: level 1 is entered as its level press
# does, a finger is held until the scope is up, and the screenshot must show the mask black
# to the window's edges beside the lens and the HUD's texts readable over it (the timer,
# the coins, the targets and the bullets), with the world drawn inside the lens.
#
#   scripts/smoke-scope.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="${2:-$build/smoke-scope}"
source "$root/scripts/window-env.sh"
window_setup smoke-scope "$build" check
mkdir -p "$out"

status=0
for size in 960x720 1280x720 1680x720; do
  w=${size%x*}; h=${size#*x}
  png="$out/scope-$size.png"
  rm -f "$png"
  cat > "$work/scope.script" <<SCRIPT
wait 0.5
press PlayButton
expect "current level : 0 enemies : 3" within 4
touch down $((w / 2)) $((h / 2))
wait 1.6
screenshot $png
touch up
quit
SCRIPT
  timeout 60 "$exe" --data-dir "$work/data-$size" --size "$size" --level 1 --script "$work/scope.script" >/dev/null
  [ -s "$png" ] || { echo "smoke-scope: no screenshot at $size" >&2; status=1; continue; }
  # Canvas units to pixels: the HUD scales with the geometric mean of the two ratios.
  checks=$(awk -v W="$w" -v H="$h" 'BEGIN {
    s = sqrt((W / 1280) * (H / 720)); r = H * 0.42
    printf "8,%d=0,0,0~12 %d,%d=0,0,0~12 %d,%d=0,0,0~12 ", H / 2, W - 8, H / 2, W / 2 + r, H * 0.9
    printf "%d,%d:%d,%d=255,255,255~40 ", W - 180 * s, 20 * s, W - 20 * s, 76 * s       # timer
    printf "%d,%d:%d,%d=255,209,51~45 ", W - 180 * s, 84 * s, W - 20 * s, 128 * s       # coins
    printf "%d,%d:%d,%d=255,255,255~40 ", 112 * s, 20 * s, 302 * s, 76 * s              # targets
    printf "%d,%d:%d,%d=255,255,255~40", 20 * s, H - 84 * s, 230 * s, H - 20 * s         # bullets
  }')
  # shellcheck disable=SC2086
  if "$check" "$png" --min-colors 300 $checks; then
    echo "smoke-scope: $png shows the mask to the edges and the HUD over it"
  else
    status=1
  fi
done
exit $status
