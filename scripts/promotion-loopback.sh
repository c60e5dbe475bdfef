#!/usr/bin/env bash
# The cross-promotion over loopback, end to end: serves the development advertising
# documents and promotion pictures, runs scripts/promotion-loopback.script twice on one
# empty data directory with no ad network filling, and checks that the first run fills the
# image cache and shows the full-screen promotion in place of the interstitial, and that
# the second run downloads nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
work="$(mktemp -d)"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The shipped documents name this port.
"$build/tools/adconfig/adconfig" serve "$build/ads-serve" --port 8765 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 50); do
  grep -q "serving" "$work/server.log" 2>/dev/null && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.log" >&2; exit 1; }
  sleep 0.1
done

for run in 1 2; do
  "$build/app/shardshot" --headless --data-dir "$work/data" --profile assets/profiles/ads-nothing-fills.json \
    --log-file "$work/run$run.log" --script scripts/promotion-loopback.script >/dev/null
done

fail() { echo "promotion-loopback: $1" >&2; exit 1; }
downloads1=$(grep -c "^Promotion: cached" "$work/run1.log" || true)
downloads2=$(grep -c "^Promotion: cached" "$work/run2.log" || true)
[ "$downloads1" -ge 4 ] || fail "the first run cached $downloads1 pictures"
[ "$downloads2" -eq 0 ] || fail "the second run downloaded $downloads2 pictures again"
for run in 1 2; do
  grep -q '"myinster" shown' "$work/run$run.log" || fail "run $run: the promotion did not stand in for the interstitial"
done
ls "$work/data"/*'#icon.png' >/dev/null || fail "no icon in the cache"
echo "promotion-loopback: first run cached $downloads1 pictures, second run none; the promotion showed in both"
