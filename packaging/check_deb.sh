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

# The packaged game runs from where the package puts it, here unpacked into a scratch root.
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
[ "$("$root/usr/bin/skylark" --version)" = "skylark $(field Version)" ] || fail "--version does not match the package"
out="$(cd "$root" && printf 'wait 9\ncall DataHandler.GetData cash\n' |
  XDG_DATA_HOME="$root/xdg" "$root/usr/bin/skylark" --headless --script - 2>&1)" || fail "the packaged game failed: $out"
grep -qx '= 4000' <<<"$out" || fail "the packaged game gave: $out"

echo "$info"
echo "check_deb: ok: $deb ($(wc -l <<<"$files") entries)"
