#!/usr/bin/env bash
# Writes scripts/win-levelN.script for a level whose targets move (vehicles, aircraft): the bot
# plays the level by input alone while every touch and key it feeds is recorded with its frame,
# and the script feeds them again, frame for frame. The enemy pilots draw on the random source,
# so the script is run with the seed it was recorded with (written in its header); headless
# runs on a fixed step are then exact, and the script wins as the bot did. Run it again after a
# layout, a route or a pilot changes:
#   tools/record-win-script.sh build/app/shardshot 31 42
set -euo pipefail
host="$1"
shift
seed=1
cd "$(dirname "$0")/.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for level in "$@"; do
  out="scripts/win-level$level.script"
  printf 'record %s\nbot\nrecord end\n' "$work/fed.script" >"$work/record.script"
  result="$("$host" --headless --data-dir "$work/data$level" --seed "$seed" --level "$level" \
    --script "$work/record.script")"
  case "$result" in *" won "*) ;; *) echo "the bot did not win level $level: $result" >&2; exit 1 ;; esac
  {
    echo "# Wins level $level by input alone: the touches and keys of a recorded run of the bot, fed"
    echo "# again at the frames it fed them (stick and FIRE in a flight, hold, drag and lift at the"
    echo "# scope). Exact with the seed it was recorded with. Made by tools/record-win-script.sh."
    echo "#   ./build/app/shardshot --headless --seed $seed --level $level --script $out"
    echo "# Recorded: ${result%%  wall*}"
    cat "$work/fed.script"
    echo 'expect "misionsucess" within 3'
  } >"$out"
  "$host" --headless --data-dir "$work/play$level" --seed "$seed" --level "$level" --script "$out" >/dev/null
  echo "$out: $(grep -c '^feed' "$out") lines, plays back"
done
