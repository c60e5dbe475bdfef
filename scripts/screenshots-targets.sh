#!/usr/bin/env bash
# The README's pictures of the targets, taken in the real window (SDL's offscreen driver, no
# display needed) through the real screens: a bottle level through the scope, a bottle
# bursting as the bullet camera sees it with the bystander clapping, the bystander walking,
# patrolling bottles on their rails, and an archery hit with its score.
#   scripts/screenshots-targets.sh [OUT_DIR]      (default docs/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screenshots}"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
host=./build/app/shardshot

# shot LEVEL NAME SCRIPT-LINES...: plays LEVEL from its Play control, then the lines.
shot() {
  local level="$1" name="$2"
  shift 2
  { printf 'wait 0.5\npress PlayButton\nwait 3\nkey down shift\n'; printf '%s\n' "$@"; printf 'quit\n'; } >"$work/$name.script"
  SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "$host" --data-dir "$work/data-$name" --level "$level" \
    --script "$work/$name.script" >/dev/null 2>&1
  echo "$out/targets-$name.png"
}

shot 6 bottles "drag 640 360 628 338 0.2" "wait 1.8" "screenshot $out/targets-bottles.png"
shot 1 burst "drag 640 360 595.7 321.9 0.2" "wait 1.8" "touch up" "frames 22" "wait 1" \
  "screenshot $out/targets-burst.png"
shot 1 bystander "drag 640 360 440 335 0.2" "wait 1.9" "screenshot $out/targets-bystander.png"
shot 13 moving "drag 640 360 628 285 0.2" "wait 2.5" "screenshot $out/targets-moving.png"
shot 46 archery "drag 640 360 383 421 0.2" "wait 1.8" "touch up" "wait 1.2" "screenshot $out/targets-archery.png"
