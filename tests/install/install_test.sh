#!/usr/bin/env bash
# Installs the build into a fresh prefix and runs the installed game from outside the source tree.
#   install_test.sh BUILD_DIR VERSION
set -euo pipefail
build="$(cd "$1" && pwd)"
version="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
fail() {
  echo "install_test: $*" >&2
  exit 1
}

# Stripped, as ./dev install does it: the stripped binary is the one that must run.
cmake --install "$build" --prefix "$prefix" --strip >/dev/null
for f in bin/skylark share/skylark/content/scenes/Boot.json share/skylark/content/shaders \
  share/skylark/sounds/MM.wav share/applications/skylark.desktop share/man/man6/skylark.6.gz \
  share/doc/skylark/copyright; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
if readelf -S "$prefix/bin/skylark" | grep -q '\.debug_info'; then fail "bin/skylark is not stripped"; fi
for size in 16 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/skylark.png"
  [ -s "$png" ] || fail "missing the ${size}px icon"
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$png is no PNG"
done
grep -q '^Exec=skylark$' "$prefix/share/applications/skylark.desktop" || fail "desktop entry has no Exec"

cd "$tmp"  # nothing of the source tree is near
export XDG_DATA_HOME="$tmp/xdg"
bin="$prefix/bin/skylark"
[ "$("$bin" --version)" = "skylark $version" ] || fail "--version says $("$bin" --version)"
# Read whole first: grep -q leaving early would break the game's pipe and fail the pipeline.
help="$("$bin" --help)"
grep -q -- '--headless' <<<"$help" || fail "--help lists no --headless"
manual="$(gzip -dc "$prefix/share/man/man6/skylark.6.gz")" || fail "the manual page is no gzip file"
for word in --headless --data-dir wait click screenshot; do
  grep -q -- "$(printf '%s' "$word" | sed 's/-/\\\\-/g')" <<<"$manual" ||
    fail "the manual lacks $word"
done

out="$(printf 'wait 9\ncall DataHandler.GetData cash\n' | "$bin" --headless --script - 2>&1)" ||
  fail "the installed game failed: $out"
grep -qx '= 4000' <<<"$out" || fail "no cash value in: $out"
ls "$XDG_DATA_HOME"/skylark/GameData_* >/dev/null 2>&1 || fail "no save in \$XDG_DATA_HOME/skylark"

# The installed content is what the game reads: a broken installed boot scene stops the run, by name.
echo '{' >"$prefix/share/skylark/content/scenes/Boot.json"
if out="$("$bin" --headless --script - </dev/null 2>&1)"; then fail "ran with a broken installed scene"; fi
grep -q "$prefix/share/skylark/content/scenes/Boot.json" <<<"$out" || fail "the error names no installed file: $out"
echo "ok: installed into a temporary prefix and ran from it"
