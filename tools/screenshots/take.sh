#!/usr/bin/env bash
# Takes review screenshots of the real game in a window drawn by SDL's offscreen video driver (no
# display needed): the splash, the main menu, level selection, the hangar, the lucky wheel, a reward, a briefing,
# flight over each chapter's area (day, dusk, storm, night, snow) and a level-complete screen.
#   tools/screenshots/take.sh [DIR] [--window WxH] [--bin SKYLARK] [--shrink]
# DIR defaults to build/screenshots; the binary to build/default/app/skylark. --shrink makes the files
# small for documents (palette PNGs through pngquant, then optipng; both from Debian). Prints each
# PNG's path; exits 1 if a run fails (an error line counts) or a picture is missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="" window="1280x720" bin="$root/build/default/app/skylark" shrink=0
while [ $# -gt 0 ]; do
  case "$1" in
    --window) window="$2"; shift 2 ;;
    --bin) bin="$2"; shift 2 ;;
    --shrink) shrink=1; shift ;;
    -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) [ -z "$out" ] || { echo "take.sh: one DIR only ('$1')" >&2; exit 2; }; out="$1"; shift ;;
  esac
done
out="${out:-$root/build/screenshots}"
[ -x "$bin" ] || { echo "take.sh: no game binary at $bin (run ./dev build)" >&2; exit 2; }
if [ "$shrink" = 1 ]; then
  command -v pngquant >/dev/null && command -v optipng >/dev/null ||
    { echo "take.sh: --shrink needs pngquant and optipng (apt-get install pngquant optipng)" >&2; exit 2; }
fi
[[ "$window" =~ ^[0-9]+x[0-9]+$ ]] || { echo "take.sh: --window wants WxH, not '$window'" >&2; exit 2; }
mkdir -p "$out"
out="$(cd "$out" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

shots=(splash menu level_select hangar wheel wheel_prize reward briefing flight_day level_complete flight_dusk flight_storm flight_night flight_snow)
for png in "${shots[@]}"; do rm -f "$out/$png.png"; done

export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null LP_NUM_THREADS="${LP_NUM_THREADS:-$(nproc)}"
failed=0

# run NAME ARGS... < SCRIPT: one window run with a fresh data directory; its log goes to NAME.log.
run() {
  local name="$1"
  shift
  local data="$work/$name.data"
  mkdir -p "$data"
  cat > "$work/$name.script"
  if ! (cd "$out" && timeout 300 "$bin" --data-dir "$data" --window "$window" --seed 1 \
          --script "$work/$name.script" "$@" > "$work/$name.log" 2>&1); then
    echo "take.sh: the $name run failed; its last lines:" >&2
    tail -5 "$work/$name.log" >&2
    failed=1
  fi
}

# The splash, the main menu, then level selection and the hangar it opens.
run menu <<'SCRIPT'
wait 2
screenshot splash.png
wait 7
screenshot menu.png
click MenuCanvas/MainPanel/Play
wait 1.5
screenshot level_select.png
call LevelSelectionPanel/Panel/SwipeArea/Strip/Chapter0/Level0:LevelButton.OnButtonClick
wait 1.5
screenshot hangar.png
quit
SCRIPT

# The lucky wheel before a spin and with its prize row filled, then a rewarded video's reward.
run wheel <<'SCRIPT'
wait 9
click MenuCanvas/MainPanel/LuckySpin
wait 1
screenshot wheel.png
click MenuCanvas/WheelPanel/Spin
wait 9
screenshot wheel_prize.png
click MenuCanvas/WheelPanel/Back
wait 1
click MenuCanvas/MainPanel/FreeCash
wait 0.5
ads finish
wait 3.5
screenshot reward.png
quit
SCRIPT

# The first chapter (day): the briefing, flight, then the level-complete screen of First Flight.
run day --level 1:1 <<'SCRIPT'
wait 8
screenshot briefing.png
click HUD/Canvas/Briefing/ConfirmButton
wait 4
screenshot flight_day.png
# The course needs a pilot: the bot flies the rest.
autoplay
wait 30
screenshot level_complete.png
quit
SCRIPT

# The second (dusk) and third (storm) chapters' looks, ten seconds into their first levels: the
# dusk level opens with a race start that hides the HUD for its first seconds.
for look in "2:1 dusk" "3:1 storm"; do
  set -- $look
  run "$2" --level "$1" <<'SCRIPT'
wait 8
click HUD/Canvas/Briefing/ConfirmButton
wait 10
screenshot flight.png
quit
SCRIPT
  [ -f "$out/flight.png" ] && mv "$out/flight.png" "$out/flight_$2.png"
done

# The fourth (night) and fifth (snow) chapters' looks: the bot flies their first levels, which
# begin with a turn, so the first checkpoint is in view when the picture is taken.
for look in "4:1 night" "5:1 snow"; do
  set -- $look
  run "$2" --level "$1" <<'SCRIPT'
wait 8
autoplay
wait 9
screenshot flight.png
quit
SCRIPT
  [ -f "$out/flight.png" ] && mv "$out/flight.png" "$out/flight_$2.png"
done

for png in "${shots[@]}"; do
  if [ -f "$out/$png.png" ]; then
    if [ "$shrink" = 1 ]; then
      pngquant --quality=70-95 --speed 1 --strip -f -o "$out/$png.png" "$out/$png.png"
      optipng -quiet -o2 "$out/$png.png"
    fi
    echo "$out/$png.png"
  else
    echo "take.sh: $png.png was not written" >&2
    failed=1
  fi
done
exit "$failed"
