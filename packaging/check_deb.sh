#!/usr/bin/env bash
# Checks a built .deb without installing it: its control fields, the files it would lay out, Debian's
# own checker (lintian; no error allowed) and a run of the game unpacked.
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
for f in ./usr/games/skylark ./usr/share/skylark/content/scenes/Boot.json ./usr/share/skylark/sounds/MM.wav \
  ./usr/share/applications/skylark.desktop ./usr/share/icons/hicolor/256x256/apps/skylark.png \
  ./usr/share/man/man6/skylark.6.gz ./usr/share/doc/skylark/copyright \
  ./usr/share/doc/skylark/changelog.gz; do
  grep -q " $f\$" <<<"$files" || fail "the package lacks $f"
done

command -v lintian >/dev/null || fail "lintian is not installed (./dev package installs it)"
lint="$(lintian --fail-on error "$deb" 2>&1)" || fail "lintian found errors:
$lint"
[ -z "$lint" ] || echo "$lint"

# The packaged game runs from where the package puts it, here unpacked into a scratch root.
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
[ "$("$root/usr/games/skylark" --version)" = "skylark $(field Version)" ] || fail "--version does not match the package"
out="$(cd "$root" && printf 'wait 9\ncall DataHandler.GetData cash\n' |
  XDG_DATA_HOME="$root/xdg" "$root/usr/games/skylark" --headless --script - 2>&1)" || fail "the packaged game failed: $out"
grep -qx '= 4000' <<<"$out" || fail "the packaged game gave: $out"

echo "$info"
echo "check_deb: ok: $deb ($(wc -l <<<"$files") entries)"
