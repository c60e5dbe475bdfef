#!/usr/bin/env bash
# Pictures of how aiming looks, for the README: the Play panel with the controls help, the
# scope at 16:9 and 4:3, three frames of the bullet camera, the pause panel's settings and
# the success and failure dialogs. Each is a real windowed run of level 1, entered as its
# level press does, driven by input alone.
#
#   scripts/aiming-screenshots.sh [BUILD_DIR] [OUT_DIR]     (default OUT_DIR: docs/screenshots)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="${2:-$root/docs/screenshots}"
source "$root/scripts/window-env.sh"
window_setup aiming-screenshots "$build"
mkdir -p "$out"

run() {  # SIZE NAME, the script on stdin
  cat > "$work/$2.script"
  timeout 60 "$exe" --data-dir "$work/data-$2" --size "$1" --level 1 --script "$work/$2.script" >/dev/null
}

run 1280x720 play <<SCRIPT
wait 0.5
screenshot $out/aiming-play-help.png
quit
SCRIPT

for size in 1280x720 960x720; do
  w=${size%x*}; h=${size#*x}
  run "$size" "scope-$size" <<SCRIPT
wait 0.5
press PlayButton
expect "current level : 0 enemies : 3" within 4
key down shift
drag $((w / 2)) $((h / 2)) $((w / 2 - 44)).3 321.9 0.2
wait 1.8
screenshot $out/aiming-scope-$size.png
touch up
quit
SCRIPT
done

# The left bottle, then the bullet camera's ride, its arrival and the break.
run 1280x720 camera <<SCRIPT
set BulletCamera 1
wait 0.5
press PlayButton
expect "current level : 0 enemies : 3" within 4
key down shift
drag 640 360 595.7 321.9 0.2
wait 1.8
touch up
wait 0.4
screenshot $out/aiming-bullet-camera-1.png
wait 0.45
screenshot $out/aiming-bullet-camera-2.png
wait 0.5
screenshot $out/aiming-bullet-camera-3.png
quit
SCRIPT

# Half way through a hold: the rifle rises and the view narrows before the scope comes up.
run 1280x720 hold <<SCRIPT
wait 0.5
press PlayButton
wait 2
touch down 640 360
wait 0.5
screenshot $out/aiming-hold.png
touch up
quit
SCRIPT

run 1280x720 pause <<SCRIPT
wait 0.5
press PlayButton
wait 1
key press escape
wait 0.3
screenshot $out/aiming-pause.png
quit
SCRIPT

# Level 1 won by input alone (its three bottles, left to right), without the bullet camera.
# A window's frames are not a fixed step: each shot waits for the bolt with room to spare.
run 1280x720 success <<SCRIPT
set BulletCamera 2
wait 0.5
press PlayButton
expect "current level : 0 enemies : 3" within 4
key down shift
drag 640 360 595.7 321.9 0.2
wait 1.8
touch up
expect "ApplyDamage Function is called" within 2
wait 2.5
drag 640 360 684.3 360 0.2
wait 1.8
touch up
expect "ApplyDamage Function is called" within 2
wait 2.5
drag 640 360 684.3 360 0.2
wait 1.8
touch up
expect "misionsucess" within 4
wait 1
screenshot $out/aiming-success.png
quit
SCRIPT

# Time runs out, fast: the game speed is raised after Play.
run 1280x720 failure <<SCRIPT
wait 0.5
press PlayButton
wait 0.5
timescale 30
wait 4
screenshot $out/aiming-failure.png
quit
SCRIPT
echo "aiming-screenshots: written to $out"
