#!/usr/bin/env bash
# A seeded scripted run is repeatable: one level played twice headless with one seed leaves the same
# save bytes and the same scene dumps; with other seeds the dumps differ (the loading hint is drawn
# at random), so the check would notice a seed that changed nothing.
#   determinism.sh SKYLARK
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# run NAME SEED: plays the script into $work/NAME; the dumps go to NAME.dump, the log to NAME.log.
run() {
  mkdir "$work/$1"
  "$bin" --headless --data-dir "$work/$1" --seed "$2" --level 1:1 --script "$here/determinism.script" \
    >"$work/$1.log" 2>&1 </dev/null || {
    tail -n 20 "$work/$1.log"
    echo "the run with seed $2 failed"
    exit 1
  }
  grep -q '^= true$' "$work/$1.log" || { tail -n 20 "$work/$1.log"; echo "seed $2: the level was not completed"; exit 1; }
  grep '^= {"activeScene"' "$work/$1.log" >"$work/$1.dump" || true
  [ "$(wc -l <"$work/$1.dump")" -eq 2 ] || { echo "seed $2: expected two scene dumps"; exit 1; }
}
save_of() { (cd "$work/$1" && ls GameData_* | grep -v '\.bak$'); }

run first 7
run again 7
run other 8
run third 9

save="$(save_of first)"
[ -n "$save" ] && [ "$save" = "$(save_of again)" ] || { echo "the runs wrote different save files"; exit 1; }
cmp "$work/first/$save" "$work/again/$save" || { echo "one seed, two runs: the save bytes differ"; exit 1; }
cmp "$work/first.dump" "$work/again.dump" || {
  diff <(tr ',' '\n' <"$work/first.dump") <(tr ',' '\n' <"$work/again.dump") | head -n 20 || true
  echo "one seed, two runs: the scene dumps differ"
  exit 1
}
# Two other seeds, so that one hint drawn alike by chance does not fail the check.
if cmp -s "$work/first.dump" "$work/other.dump" && cmp -s "$work/first.dump" "$work/third.dump"; then
  echo "seeds 7, 8 and 9 gave the same scene dumps: the seed reaches no random draw"
  exit 1
fi
echo "ok: determinism"
