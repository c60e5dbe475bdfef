#!/usr/bin/env bash
# Windowed check of the advertising over a level: in a real window (SDL's offscreen driver,
# Mesa's software renderer) the game goes from the main menu, which creates the ad caller,
# into level 1 (the level selection's interstitial comes up and is closed), presses Play, and
# a pause interstitial comes up. The level's countdown must
# not move while the interstitial covers the game and must run again once the back key has
# closed it; the screenshot must show the interstitial (its "Ad" badge, its call to action
# and its close control) over everything. A banner and a rewarded video are photographed too.
#
#   scripts/ads-window.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="${2:-$build/ads-window}"
exe="$build/app/shardshot"
check="$build/tests/engine/render/shardshot_png_check"
for f in "$exe" "$check"; do
  [ -x "$f" ] || { echo "ads-window: $f is missing; build first" >&2; exit 2; }
done
mkdir -p "$out"
rm -f "$out"/*.json "$out"/*.png
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export LIBGL_ALWAYS_SOFTWARE=1
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

cat > "$out/run.script" <<SCRIPT
scene MainMenu_LS6
expect "HandleInterstitialLoaded admob event received." within 15
level 1
expect "Mediation: order list 0" within 5
wait 1.5
ads close
wait 2
press PlayButton
wait 2
screenshot $out/banner.png
tree $out/before.json
ads on_pause_AD
wait 3
screenshot $out/interstitial.png
tree $out/during.json
key press Escape
wait 2
tree $out/after.json
ads video
wait 2.5
screenshot $out/rewarded-video.png
wait 4
key press Escape
wait 0.5
quit
SCRIPT
timeout 120 "$exe" --data-dir "$data" --size 1280x720 --log-file "$out/log" --script "$out/run.script" >/dev/null

countdown() { grep -o '"timeToCompleteLevel": *[-0-9.e+]*' "$1" | head -1 | sed 's/.*: *//'; }
before="$(countdown "$out/before.json")"
during="$(countdown "$out/during.json")"
after="$(countdown "$out/after.json")"
[ -n "$before" ] && [ -n "$during" ] && [ -n "$after" ] || { echo "ads-window: no countdown in the object trees" >&2; exit 1; }
awk -v b="$before" -v d="$during" -v a="$after" 'BEGIN {
  if (b != d) { printf "ads-window: the countdown moved behind the interstitial: %s -> %s\n", b, d; exit 1 }
  if (!(a < d - 1)) { printf "ads-window: the countdown did not run again after the close: %s -> %s\n", d, a; exit 1 }
}'
grep -q "Manager Controller Give Reward." "$out/log" || { echo "ads-window: the rewarded video paid nothing" >&2; exit 1; }

# Pixels from the top-left corner: the "Ad" badge, the call to action, the close control's X.
"$check" "$out/interstitial.png" --min-colors 50 \
  40,34=250,199,46~30 \
  540,550=250,199,46~30 \
  1212,32:1248,68=255,255,255~60
echo "ads-window: the countdown held at $during behind the interstitial and ran on to $after; $out/interstitial.png"
