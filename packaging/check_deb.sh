#!/usr/bin/env bash
# Checks a built .deb without installing it: its control fields and the files it would lay out.
#   check_deb.sh FILE.deb
set -euo pipefail
deb="$1"
fail() {
  echo "check_deb: $*" >&2
  exit 1
}
info="$(dpkg-deb -I "$deb")"
files="$(dpkg-deb -c "$deb")"
field() { dpkg-deb -f "$deb" "$1"; }

[ "$(field Package)" = skylark ] || fail "Package is $(field Package)"
[ -n "$(field Version)" ] || fail "no Version"
depends="$(field Depends)"
for lib in libsdl2-2.0-0 libepoxy0 libbullet libopenal1 libfreetype6 fonts-dejavu-core; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
for f in ./usr/bin/skylark ./usr/share/skylark/content/scenes/Boot.json ./usr/share/skylark/sounds/MM.wav \
  ./usr/share/applications/skylark.desktop ./usr/share/icons/hicolor/256x256/apps/skylark.png \
  ./usr/share/man/man6/skylark.6; do
  grep -q " $f\$" <<<"$files" || fail "the package lacks $f"
done
echo "$info"
echo "check_deb: ok: $deb ($(wc -l <<<"$files") entries)"
