#!/usr/bin/env bash
# Every level of the catalogue flown with no input at all from FLY!: the stick at rest, the throttle
# where the level set it, no key, for three minutes of game time. Whether the jet flies off, crashes
# or runs out of time, the level must not complete: each one needs a pilot.
#   hands_off.sh SKYLARK CASE      (hands_off.sh SKYLARK --list prints the cases, C_L)
set -uo pipefail
source "$(cd "$(dirname "$0")" && pwd)/level_case.sh"
# The first levels of a chapter open with a fly-by of a few seconds before the briefing; at frames of
# 1/10 s and a time scale of 1, 180 s of frames after FLY! are three minutes of game time.
cat >"$work/script" <<SCRIPT
wait 8
get UI_Manager.Breafing_UI.active
tap HUD/Canvas/Briefing/ConfirmButton
wait 180
get GameManager.IsLevelComplete
get DataHandler.data.chapters.$((chapter - 1)).c_levels.$((level - 1)).l_cleared
get GameManager.IsLevelFailed
get SimpleAirPlaneController.planeIsDead
get UI_Manager.timerText.text
quit
SCRIPT
run_level_script 6
if [ "${#values[@]}" -eq 6 ]; then
  [ "${values[0]}" = true ] || failures+=("no briefing to confirm")
  [ "${values[1]}" = false ] || failures+=("completed with no input after FLY!")
  [ "${values[2]}" = false ] || failures+=("cleared with no input after FLY!")
  how="still flying"
  [ "${values[3]}" = true ] && how="failed"
  [ "${values[4]}" = true ] && how="crashed"
fi
if [ "${#failures[@]}" -gt 0 ]; then
  printf '%s\n' "$output" | tail -40
  for f in "${failures[@]}"; do echo "level $chapter:$level: $f" >&2; done
  exit 1
fi
echo "level $chapter:$level: not complete with no input after FLY! ($how, timer ${values[5]})"
