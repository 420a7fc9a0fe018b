#!/usr/bin/env bash
# The first landing level flown from its start by keys alone, as a player flies it: each case is
# one approach, checked for the end it must have.
#   gentle  throttle back into the dial's band, gear down, a shallow descent along the approach
#           lights, touch down, close the throttle: the jet stops on the strip and the level is done.
#   steep   full throttle and the nose pushed well down: too fast and too steep, so it crashes.
#   gearup  the gentle approach with the gear left up: a belly landing crashes.
#   stall   the throttle closed high over the approach: the low-speed warning shows.
#   landing_by_keys.sh SKYLARK CASE    (landing_by_keys.sh SKYLARK --list prints the cases)
set -uo pipefail

# The first landing level, as CHAPTER:LEVEL.
level="1:5"

if [ $# -ne 2 ]; then
  echo "usage: landing_by_keys.sh SKYLARK CASE|--list" >&2
  exit 2
fi
bin="$1"
which="$2"
here="$(cd "$(dirname "$0")" && pwd)"
cases=(gentle steep gearup stall)
source "$here/table_case.sh"
chapter="${level%%:*}"
index="${level#*:}"
save_level="DataHandler.data.chapters.$((chapter - 1)).c_levels.$((index - 1))"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/data"

# The briefing is confirmed with Enter; G flips the gear, Q/E close and open the throttle (half its
# travel a second), the up and down arrows push and pull the nose.
start='wait 3
key return
wait 2
get HUD/Canvas/Play/Speedometer:SpeedoMeter.BandLow
get HUD/Canvas/Play/Speedometer:SpeedoMeter.BandHigh'
case "$which" in
  gentle)
    script="$start
key g
key q down
wait 0.3
key q up
key up down
wait 0.1
key up up
wait 10
get StallWarning.showing
get SimpleAirPlaneController.islandingGear
wait 12
get SimpleAirPlaneController.isGrounded
get GameManager.wantedSpot
key q down
wait 2
key q up
wait 12
get SimpleAirPlaneController.planeIsDead
get SimpleAirPlaneController.currentSpeed
get GameManager.hasLanded
get GameManager.IsLevelComplete
get $save_level.stars
quit"
    want=(60 72 false true true true false "<=5" true true ">0")
    ;;
  steep)
    script="$start
key g
key up down
wait 0.35
key up up
wait 15
get SimpleAirPlaneController.planeIsDead
get GameManager.IsLevelFailed
get GameManager.IsLevelComplete
quit"
    want=(60 72 true true false)
    ;;
  gearup)
    script="$start
key q down
wait 0.3
key q up
key up down
wait 0.1
key up up
wait 25
get SimpleAirPlaneController.islandingGear
get SimpleAirPlaneController.planeIsDead
get GameManager.IsLevelComplete
quit"
    want=(60 72 false true false)
    ;;
  stall)
    script="$start
key g
wait 1
get StallWarning.showing
get StallWarning.label.active
key q down
wait 2.5
key q up
wait 6
get StallWarning.showing
get StallWarning.label.active
quit"
    want=(60 72 false false true true)
    ;;
esac
printf '%s\n' "$script" >"$work/script"
if grep -Eq '^(call|click|set|input) ' "$work/script"; then
  echo "landing_by_keys: the $which case must use real input only" >&2
  exit 2
fi

output="$("$bin" --headless --data-dir "$work/data" --level "$level" --script "$work/script" 2>&1 </dev/null)"
code=$?
mapfile -t values < <(grep '^= ' <<<"$output" | cut -c3-)

failures=()
[ "$code" -eq 0 ] || failures+=("exit code $code")
grep -q '\[error\]' <<<"$output" && failures+=("an error line")
if [ "${#values[@]}" -ne "${#want[@]}" ]; then
  failures+=("expected ${#want[@]} values, got ${#values[@]}")
else
  for i in "${!want[@]}"; do
    w="${want[$i]}" v="${values[$i]}"
    case "$w" in
      "<="*) awk -v v="$v" -v w="${w#<=}" 'BEGIN { exit !(v + 0 <= w + 0) }' || failures+=("value $i: $v, wanted $w") ;;
      ">"*) awk -v v="$v" -v w="${w#>}" 'BEGIN { exit !(v + 0 > w + 0) }' || failures+=("value $i: $v, wanted $w") ;;
      *) awk -v v="$v" -v w="$w" 'BEGIN { exit !(v == w || (v + 0 == w + 0 && v ~ /^-?[0-9.]/)) }' ||
        failures+=("value $i: $v, wanted $w") ;;
    esac
  done
fi
if [ ${#failures[@]} -gt 0 ]; then
  echo "== skylark --level $level, case $which"
  echo "$output"
  printf '  %s\n' "${failures[@]}"
  exit 1
fi
echo "ok: landing_by_keys $which"
