#!/usr/bin/env bash
# Every level of the catalogue left at its briefing for five minutes of game time: nothing may
# complete, fail, crash or pay; after FLY! the jet is alive and a countdown, if the level has one,
# runs from its full time.
#   briefing_idle.sh SKYLARK CASE      (briefing_idle.sh SKYLARK --list prints the cases, C_L)
set -uo pipefail
source "$(cd "$(dirname "$0")" && pwd)/level_case.sh"
# After the scene has loaded, 1500 s of frames at the briefing's time scale of 0.2 are five
# minutes of game time.
cat >"$work/script" <<SCRIPT
wait 3
call DataHandler.GetData cash
get DataHandler.data.chapters.$((chapter - 1)).c_levels.$((level - 1)).stars
get UI_Manager.timerText.text
wait 1500
get GameManager.IsLevelComplete
get GameManager.IsLevelFailed
get SimpleAirPlaneController.planeIsDead
call DataHandler.GetData cash
get DataHandler.data.chapters.$((chapter - 1)).c_levels.$((level - 1)).stars
get UI_Manager.timerText.text
tap HUD/Canvas/Briefing/ConfirmButton
wait 2.5
get GameManager.IsLevelComplete
get GameManager.IsLevelFailed
get SimpleAirPlaneController.planeIsDead
get UI_Manager.timerText.text
quit
SCRIPT
run_level_script 13
if [ "${#values[@]}" -eq 13 ]; then
  cash0="${values[0]}" stars0="${values[1]}" timer0="${values[2]}"
  [ "${values[3]}" = false ] || failures+=("completed behind the briefing")
  [ "${values[4]}" = false ] || failures+=("failed behind the briefing")
  [ "${values[5]}" = false ] || failures+=("crashed behind the briefing")
  [ "${values[6]}" = "$cash0" ] || failures+=("cash $cash0 became ${values[6]} behind the briefing")
  [ "${values[7]}" = "$stars0" ] || failures+=("stars $stars0 became ${values[7]} behind the briefing")
  [ "${values[8]}" = "$timer0" ] || failures+=("the countdown moved behind the briefing: $timer0 -> ${values[8]}")
  [ "${values[9]}" = false ] || failures+=("completed just after FLY!")
  [ "${values[10]}" = false ] || failures+=("failed just after FLY!")
  [ "${values[11]}" = false ] || failures+=("crashed just after FLY!")
  # A timed level shows "MM:SS"; two seconds after FLY! it must have counted down.
  if [[ "$timer0" =~ ^\"[0-9]+:[0-9]{2}\"$ ]] && [ "$timer0" != '"00:00"' ]; then
    [ "${values[12]}" != "$timer0" ] || failures+=("the countdown does not run after FLY! ($timer0)")
  fi
fi
if [ "${#failures[@]}" -gt 0 ]; then
  printf '%s\n' "$output" | tail -40
  for f in "${failures[@]}"; do echo "level $chapter:$level: $f" >&2; done
  exit 1
fi
echo "level $chapter:$level: nothing behind the briefing, playable after FLY!"
