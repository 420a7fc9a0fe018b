#!/usr/bin/env bash
# A session recorded in an offscreen window replays headless to the very same save file.
#   record_replay.sh SKYLARK
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/window" "$work/replay"

SDL_VIDEODRIVER=offscreen "$bin" --data-dir "$work/window" --window 320x180 --record "$work/session.rec" \
  --script "$here/record_replay.script" >"$work/window.log" 2>&1 || {
  cat "$work/window.log"
  echo "the recorded run failed"
  exit 1
}
grep -q '^= true$' "$work/window.log" || { cat "$work/window.log"; echo "level 1 was not completed"; exit 1; }
grep -q '^= "MainMenu"$' "$work/window.log" || { cat "$work/window.log"; echo "no way back to the menu"; exit 1; }

"$bin" --data-dir "$work/replay" --replay "$work/session.rec" >"$work/replay.log" 2>&1 || {
  cat "$work/replay.log"
  echo "the replay failed"
  exit 1
}
grep -q 'replay: [0-9]* frames played' "$work/replay.log" || { cat "$work/replay.log"; exit 1; }
save="$(cd "$work/window" && ls GameData_* | grep -v '\.bak$')"
cmp "$work/window/$save" "$work/replay/$save" || { echo "the replay's save differs from the recorded run's"; exit 1; }
# The fuel's clock and the preferences too: both runs read the same recorded wall clock.
for f in regen.json prefs.json; do
  cmp "$work/window/$f" "$work/replay/$f" || { echo "the replay's $f differs from the recorded run's"; exit 1; }
done
# The same bytes, and not merely an untouched save: level 1 is cleared and its cash paid.
"$bin" save dump "$work/replay/$save" | tr -d ' \n' | grep -q '"l_cleared":true' ||
  { echo "the replayed save has no cleared level"; exit 1; }
echo "ok: record_replay"
