#!/usr/bin/env bash
# The advertising over loopback, end to end and headless: serves the account and game
# documents, runs scripts/ads.script and checks what the mediation must show over it:
# the placements walked their lists, the rewarded video paid 500 once, the frame-rate
# decider left its record.
#
#   scripts/ads-loopback.sh [BUILD_DIR]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
port="${SHARDSHOT_ADS_PORT:-8765}"
work="$(mktemp -d)"
"$build/tools/adconfig/adconfig" serve "$build/ads-serve" --port "$port" >"$work/serve.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 0.5

timeout 120 "$build/app/shardshot" --headless --data-dir "$work/data" --log-file "$work/log" \
  --script "$root/scripts/ads.script" >"$work/out"

fail() { echo "ads-loopback: $1" >&2; exit 1; }
grep -q '^globalcomplete$' "$work/log" || fail "the reader did not hand over after the game document"
for list in 0 1 2; do
  grep -q "^Mediation: order list $list: " "$work/log" || fail "no walk over order list $list"
done
[ "$(grep -c '^Manager Controller Give Reward\.$' "$work/log")" = 1 ] || fail "the rewarded video did not pay exactly once"
grep -q '"rewardamount": 500' "$work/out" || fail "the weapon screen does not show 500"
grep -q '^fps.measured=[1-9]' "$work/out" || fail "no frame-rate measurement in the record"
grep -q '^mediation.rewards=1$' "$work/out" || fail "the record counts another number of rewards"
grep '^Mediation: ' "$work/log"
grep '^fps\.' "$work/out"
echo "ads-loopback: the placements walked their lists, one video paid 500, the decider measured"
