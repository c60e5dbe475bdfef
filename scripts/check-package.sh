#!/usr/bin/env bash
# Builds the Debian package from the default build and checks it: its control data, its
# contents, and the program unpacked into a temporary root, which must print its version
# and run headless on the assets it brought along.
set -euo pipefail
cd "$(dirname "$0")/.."
rm -rf build/package
cpack --config build/CPackConfig.cmake -B build/package >/dev/null
deb=$(ls build/package/shardshot_*.deb)

info=$(dpkg-deb --info "$deb")
for field in "Package: shardshot" "Section: games" "Depends: .*fonts-dejavu-core" "Depends: .*libsdl2" \
             "Depends: .*libepoxy" "Depends: .*libopenal" "Depends: .*libbullet" "Depends: .*libpugixml" \
             "Depends: .*libcurl" "Depends: .*libssl"; do
  grep -q "$field" <<<"$info" || { echo "check-package: the control data lacks \"$field\"" >&2; exit 1; }
done
contents=$(dpkg-deb --contents "$deb")
for path in usr/bin/shardshot usr/share/shardshot/Data.xml usr/share/shardshot/levels/levels.json \
            usr/share/applications/org.shardshot.Shardshot.desktop \
            usr/share/metainfo/org.shardshot.Shardshot.metainfo.xml usr/share/man/man6/shardshot.6.gz \
            usr/share/icons/hicolor/16x16/apps/shardshot.png usr/share/icons/hicolor/512x512/apps/shardshot.png \
            usr/share/icons/hicolor/scalable/apps/shardshot.svg; do
  grep -q " \./$path\$" <<<"$contents" || { echo "check-package: the package lacks /$path" >&2; exit 1; }
done
if grep -q "plain.xml" <<<"$contents"; then
  echo "check-package: the plain advertising documents must not ship" >&2
  exit 1
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
"$root/usr/bin/shardshot" --version | grep -q "^shardshot [0-9]"
# The menu entry and the software centre's description, where the validators are installed.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/org.shardshot.Shardshot.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$root/usr/share/metainfo/org.shardshot.Shardshot.metainfo.xml" >/dev/null
fi
# Level 1 from the unpacked assets: the level is built from their level tables.
"$root/usr/bin/shardshot" --headless --run-for 1 --level 1 --data-dir "$root/data" --log-file "$root/run.log"
grep -q "Annoying current lvl is 1" "$root/run.log"
# Without them: one message naming the path, status 2.
rm -rf "$root/usr/share/shardshot"
status=0
"$root/usr/bin/shardshot" --headless --run-for 1 --data-dir "$root/data" 2>"$root/err" || status=$?
[ "$status" -eq 2 ] && grep -q "$root/usr/share/shardshot" "$root/err" || {
  echo "check-package: missing assets gave status $status and: $(cat "$root/err")" >&2
  exit 1
}
echo "check-package: $deb is good"
