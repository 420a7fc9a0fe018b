#!/usr/bin/env bash
# A long headless run on one save, through the menus, level starts, restarts, completions (the bot),
# crashes, countdowns running out, hangar purchases, wheel spins and rewarded videos, with a scene
# load in nearly every cycle. It checks that resident memory stays flat after warm-up, that no error
# line appears, and that the save on disk reads back after every cycle.
#
#   soak.sh [GAME_MINUTES] [--bin SKYLARK] [--seed N] [--margin PERCENT] [--samples N]
#           [--log FILE] [--allow REGEX] [--no-rss-check]
#
# GAME_MINUTES (default 60) is unscaled game time. The RSS curve is sampled about N times (default 40)
# from /proc/PID/status; the run fails when the RSS at the end is more than PERCENT (default 5) above
# the RSS at the 25% mark. The game is driven through its console on standard input: after every step
# the driver waits for the game to answer, so the game is idle (blocked on its input) whenever the RSS
# is read or the save is checked. --log keeps the game's whole output; error lines matching --allow
# (a known gap in the content) are counted apart and do not fail the run. --no-rss-check prints the
# curve without judging it (a sanitizer's allocator holds freed memory back, so RSS says little there).
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
minutes=60
bin="$here/../../build/default/app/skylark"
seed=7
margin=5
samples=40
keep_log=""
allow=""    # an extended regex: error lines it matches are a known gap, counted but not a failure
allowed=0
rss_check=1
while [ $# -gt 0 ]; do
  case "$1" in
    --bin) bin="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --margin) margin="$2"; shift 2 ;;
    --samples) samples="$2"; shift 2 ;;
    --log) keep_log="$2"; shift 2 ;;
    --allow) allow="$2"; shift 2 ;;
    --no-rss-check) rss_check=0; shift ;;
    -h | --help) sed -n 2,16p "$0"; exit 0 ;;
    *) minutes="$1"; shift ;;
  esac
done
if ! [[ "$minutes" =~ ^[0-9]+([.][0-9]+)?$ ]] || [ ! -x "$bin" ]; then
  echo "usage: soak.sh [GAME_MINUTES] [--bin SKYLARK] [--seed N] [--margin PERCENT] [--samples N]" \
    "[--log FILE] [--allow REGEX] [--no-rss-check]" >&2
  echo "       (skylark binary: $bin)" >&2
  exit 2
fi

data="$(mktemp -d)"
log="$data/soak.log"
trap '[ -n "$keep_log" ] && cp "$log" "$keep_log"; rm -rf "$data"' EXIT

coproc GAME { exec "$bin" --headless --seed "$seed" --data-dir "$data" --script - 2>&1; }
pid=$GAME_PID
in=${GAME[1]}
outfd=${GAME[0]}

target=$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 }')
game=0        # unscaled game seconds run so far (the sum of the waits)
marks=0
errors=0
cycles=0
loads=0
checks=0
purchases=0
bad_saves=0
failures=()
curve_t=()
curve_kib=()
next_sample=0
sample_every=$(awk -v t="$target" -v n="$samples" 'BEGIN { s = t / n; printf "%.3f", s < 1 ? 1 : s }')
start_ns=$(date +%s%N)

# The first problem ends the run: later steps would only fail for its sake.
fail() {
  failures+=("$*")
  echo "soak: $*" >&2
  [ -n "${stopping:-}" ] && return
  stopping=1
  printf '%s\n' "quit" >&"$in" 2>/dev/null
  echo "== the game's last lines" >&2
  grep -v '^= "soak-' "$log" | tail -n 25 >&2
  report
  echo "== soak FAILED: $*"
  exit 1
}

# Ends the run with a report when the game has gone (crashed, quit, or stopped answering).
lost() {
  fail "the game stopped answering ($1) after $game game seconds, cycle $cycles"
}

send() {
  printf '%s\n' "$1" >&"$in" || lost "write"
  case "$1" in
    "wait "*) game=$(awk -v a="$game" -v b="${1#wait }" 'BEGIN { printf "%.3f", a + b }') ;;
  esac
}

# Waits for everything sent so far to be done; its output lines land in OUT. Error lines are counted.
OUT=()
sync_game() {
  marks=$((marks + 1))
  local mark="soak-$marks"
  send "set CustomSceneManager.hintText.text $mark"
  send "get CustomSceneManager.hintText.text"
  OUT=()
  local line
  while true; do
    if ! IFS= read -r -t 300 line <&"$outfd"; then lost "read"; fi
    printf '%s\n' "$line" >>"$log"
    [ "$line" = "= \"$mark\"" ] && break
    OUT+=("$line")
    if [[ "$line" == "[error]"* ]]; then
      if [ -n "$allow" ] && [[ "$line" =~ $allow ]]; then
        allowed=$((allowed + 1))
        continue
      fi
      errors=$((errors + 1))
      fail "game time $game s, cycle $cycles: $line"
    fi
  done
  sample_if_due
}

# Runs one command and puts the last value it printed ("= ...") in VALUE. No subshell: the counters
# and the game's pipes live in this one.
VALUE=""
ask() {
  send "$1"
  sync_game
  VALUE=""
  local l
  for l in "${OUT[@]}"; do [[ "$l" == "= "* ]] && VALUE="${l#= }"; done
}

rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null; }

sample_if_due() {
  if awk -v g="$game" -v n="$next_sample" 'BEGIN { exit !(g >= n) }'; then
    curve_t+=("$game")
    curve_kib+=("$(rss_kib)")
    next_sample=$(awk -v g="$game" -v s="$sample_every" 'BEGIN { printf "%.3f", g + s }')
  fi
}

check_save() {
  local save="" f
  for f in "$data"/GameData_*; do
    case "$(basename "$f")" in *.*) ;; *) [ -f "$f" ] && save="$f" ;; esac
  done
  checks=$((checks + 1))
  if [ -z "$save" ]; then
    bad_saves=$((bad_saves + 1))
    fail "cycle $cycles: no save file in the data directory"
    return
  fi
  local said
  if ! said="$("$bin" save check "$save" 2>&1)"; then
    bad_saves=$((bad_saves + 1))
    fail "cycle $cycles: the save does not read: $said"
  fi
}

# Runs frames in steps of `step` seconds until `get EXPR` prints WANT, at most `limit` seconds.
wait_for() {
  local expr="$1" want="$2" limit="$3" step="${4:-0.5}" spent=0
  while true; do
    ask "get $expr"; [ "$VALUE" = "$want" ] && return 0
    if awk -v s="$spent" -v l="$limit" 'BEGIN { exit !(s >= l) }'; then
      fail "cycle $cycles: $expr never became $want within $limit s"
      return 1
    fi
    send "wait $step"
    spent=$(awk -v a="$spent" -v b="$step" 'BEGIN { print a + b }')
  done
}

# A scene load asked for by the last command: wait until it is done and the scene is in SESSION.
loaded() {
  loads=$((loads + 1))
  send "wait 0.5"
  wait_for CustomSceneManager.IsLoading false 60 && wait_for DataHandler.currentSession "\"$1\"" 30
}

# Every exit of a level runs an ad break: close whatever full-screen ad it put up.
close_ads() {
  local i
  for i in 1 2 3 4 5 6; do
    ask "ads status"
    if [[ "$VALUE" != *'"showing":null'* ]]; then
      send "ads close"
      send "wait 1"
      return
    fi
    send "wait 0.5"
  done
}

# From the main menu: pick a level on the level pages and keep the Sparrow in the hangar.
pick_level() {
  local chapter="$1" level="$2"
  send "click MenuCanvas/MainPanel/Play"
  send "wait 1"
  send "call LevelSelectionPanel/Panel/SwipeArea/Strip/Chapter$((chapter - 1))/Level$((level - 1)):LevelButton.OnButtonClick"
  send "wait 1"
  send "click HangarPanel/Panel/List/Viewport/Content/Sparrow"
  send "wait 0.5"
}

# From the main menu: pick a level, then play it.
start_level() {
  pick_level "$1" "$2"
  send "click HangarPanel/Panel/PlayButton"
  loaded Story
}

# Lets the bot fly the level on screen (or select and load CHAPTER:LEVEL first) until it reports.
bot_flies() {
  send "autoplay${1:+ $1}"
  [ -n "${1:-}" ] && loads=$((loads + 1))
  local spent=0
  while true; do
    send "wait 2"
    sync_game
    for l in "${OUT[@]}"; do
      [[ "$l" == *"autoplay "*" complete"* ]] && return 0
      [[ "$l" == *"autoplay "*" failed"* ]] && return 1
    done
    spent=$((spent + 2))
    if [ "$spent" -ge 400 ]; then
      fail "cycle $cycles: the bot never finished its level"
      return 1
    fi
  done
}

# Leaves a finished level for the main menu by the HUD's button OP.
leave_level() {
  if ask "get DataHandler.currentSession"; [ "$VALUE" = '"Story"' ]; then
    send "call UI_Manager.$1"
    loaded MainMenu
  else
    wait_for CustomSceneManager.IsLoading false 60
  fi
  close_ads
}

keep_fuel() {
  local fuel
  ask "get MenueManager.currentFuleAmmount.text"
  fuel="${VALUE#\"}"
  fuel="${fuel%%/*}"
  if [ "${fuel:-0}" -lt 4 ] 2>/dev/null; then
    send "call MenueManager.ShowRewardedAdFule"
    send "wait 1"
    send "ads finish"
    send "wait 4"
  fi
}

# --- the cycles -------------------------------------------------------------------------------------

# Levels of any jet type that the bot completes with the first jet.
bot_levels=(1:1 1:2 1:3 1:4 1:5 1:6 2:1 2:2 2:3 2:5 2:6 3:1 3:2 3:4 3:5 3:6)
next_bot=0

cycle_complete() {
  local pick="${bot_levels[$next_bot]}"
  next_bot=$(((next_bot + 1) % ${#bot_levels[@]}))
  if [ "${pick%:*}" -le 2 ]; then
    start_level "${pick%:*}" "${pick#*:}" || return
    bot_flies || return
  else
    # The third page's level buttons carry the second chapter's index (a content fault), so its
    # levels are started the way --autoplay starts them.
    bot_flies "$pick" || return
  fi
  send "wait 2"
  leave_level OnContinueButton
}

cycle_restart() {
  start_level 1 2 || return
  send "wait 8"
  send "click HUD/Canvas/Briefing/ConfirmButton"
  send "wait 4"
  send "call UI_Manager.RestartMission"
  loaded Story || return
  close_ads
  bot_flies || return
  send "wait 2"
  leave_level OnHomeButton
}

cycle_crash() {
  start_level 1 1 || return
  send "wait 8"
  send "click HUD/Canvas/Briefing/ConfirmButton"
  send "wait 2"
  send "input axis Vertical 1"
  wait_for GameManager.IsLevelFailed true 20 1
  send "input axis Vertical 0"
  send "wait 3"
  leave_level OnHomeButton
}

# A level the save may still have locked: selected on its page, then loaded past the menu's Play,
# which starts only unlocked levels.
start_locked_level() {
  pick_level "$1" "$2"
  send "call CustomSceneManager.LoadSceneAsync Envoirnment_a Story"
  loaded Story
}

cycle_countdown() {
  start_locked_level 2 5 || return
  send "wait 3"
  send "click HUD/Canvas/Briefing/ConfirmButton"
  send "wait 1"
  send "input axis Vertical -1"
  send "wait 1.5"
  send "input axis Vertical 0"
  wait_for GameManager.IsLevelFailed true 45 1
  send "wait 3"
  leave_level OnHomeButton
}

# Buys the next jet not yet bought (from a level for every jet type, so the hangar lists them all),
# then keeps the Sparrow selected for the bot. Once all are bought it only looks through them.
jets=(Sparrow Kestrel Albatross Pelican Falcon Phoenix)
cycle_hangar() {
  local j buy=""
  for ((j = 1; j < ${#jets[@]}; j++)); do
    ask "get DataHandler.data.jets.$j.bought"
    if [ "$VALUE" = false ]; then
      buy=$j
      break
    fi
  done
  send "click MenuCanvas/MainPanel/Play"
  send "wait 1"
  send "call LevelSelectionPanel/Panel/SwipeArea/Strip/Chapter0/Level0:LevelButton.OnButtonClick"
  send "wait 1"
  if [ -n "$buy" ]; then
    send "call DataHandler.IncreamentData cash 30000"
    send "click HangarPanel/Panel/List/Viewport/Content/${jets[$buy]}"
    send "wait 0.5"
    send "click HangarPanel/Panel/BuyButton"
    send "wait 1"
    ask "get DataHandler.data.jets.$buy.bought"
    [ "$VALUE" = true ] || fail "cycle $cycles: the ${jets[$buy]} was not bought"
    purchases=$((purchases + 1))
  else
    for ((j = 1; j < ${#jets[@]}; j++)); do
      send "click HangarPanel/Panel/List/Viewport/Content/${jets[$j]}"
      send "wait 0.5"
    done
  fi
  send "click HangarPanel/Panel/List/Viewport/Content/Sparrow"
  send "wait 0.5"
  send "click HangarPanel/Panel/BackButton"
  send "wait 1"
  send "click LevelSelectionPanel/Panel/BackButton"
  send "wait 1"
}

# One paid spin, the prize claimed and shown; then a free spin from a rewarded video.
cycle_wheel() {
  send "call DataHandler.IncreamentData spins 1"
  send "click MenuCanvas/MainPanel/LuckySpin"
  send "wait 1"
  send "click MenuCanvas/WheelPanel/Spin"
  send "wait 9"
  if ask "get MenuCanvas/WheelPanel/FreeSpin:Button.interactable"; [ "$VALUE" = true ]; then
    send "click MenuCanvas/WheelPanel/FreeSpin"
    send "wait 1"
    send "ads finish"
    send "wait 3"
    send "wait 9"
  fi
  send "click MenuCanvas/WheelPanel/Claim"
  send "wait 4"
  send "call RewardPanel.EndPanel"
  send "wait 1"
  send "click MenuCanvas/WheelPanel/Back"
  send "wait 1"
}

# The menu's reward videos: free cash and gold while their buttons take them, and fuel.
cycle_videos() {
  local b
  for b in FreeCash FreeGold; do
    if ask "get MenuCanvas/MainPanel/$b:Button.interactable"; [ "$VALUE" = true ]; then
      send "click MenuCanvas/MainPanel/$b"
      send "wait 1"
      send "ads finish"
      send "wait 4"
      send "call RewardPanel.EndPanel"
      send "wait 1"
    fi
  done
  send "call MenueManager.ShowRewardedAdFule"
  send "wait 1"
  send "ads finish"
  send "wait 5"
}

cycle_kinds=(complete wheel crash complete videos restart complete hangar countdown complete)

report() {
  local end_ns wall n quarter_i=0 i
  end_ns=$(date +%s%N)
  wall=$(awk -v a="$start_ns" -v b="$end_ns" 'BEGIN { printf "%.1f", (b - a) / 1e9 }')
  n=${#curve_t[@]}
  echo "== RSS curve (game seconds, KiB)"
  for ((i = 0; i < n; i++)); do
    printf '  %8.0f s  %8s KiB\n' "${curve_t[$i]}" "${curve_kib[$i]}"
  done
  for ((i = 0; i < n; i++)); do
    if awk -v t="${curve_t[$i]}" -v g="$game" 'BEGIN { exit !(t >= g / 4) }'; then
      quarter_i=$i
      break
    fi
  done
  echo "== figures"
  echo "  wall time      $wall s"
  echo "  game time      $game s"
  echo "  cycles         $cycles"
  echo "  scene loads    $loads"
  echo "  save checks    $checks ($bad_saves failed)"
  echo "  purchases      $purchases"
  echo "  error lines    $errors (and $allowed allowed by --allow)"
  if [ "$n" -gt 0 ]; then
    echo "  RSS start      ${curve_kib[0]} KiB"
    echo "  RSS warm (25%) ${curve_kib[$quarter_i]} KiB at ${curve_t[$quarter_i]} s"
    echo "  RSS end        ${curve_kib[$((n - 1))]} KiB"
    if [ -z "${stopping:-}" ] && [ "$rss_check" -eq 1 ] && ! awk -v w="${curve_kib[$quarter_i]}" -v e="${curve_kib[$((n - 1))]}" \
      -v m="$margin" 'BEGIN { exit !(e <= w * (1 + m / 100)) }'; then
      failures+=("RSS grew from ${curve_kib[$quarter_i]} KiB at the 25% mark to ${curve_kib[$((n - 1))]} KiB (margin $margin%)")
    fi
  fi
}

send "ads fill on"
send "wait 9"
wait_for DataHandler.currentSession '"MainMenu"' 30 || lost "no main menu"
loads=1
check_save
while awk -v g="$game" -v t="$target" 'BEGIN { exit !(g < t) }'; do
  kind="${cycle_kinds[$((cycles % ${#cycle_kinds[@]}))]}"
  cycles=$((cycles + 1))
  keep_fuel
  "cycle_$kind"
  sync_game
  check_save
  kill -0 "$pid" 2>/dev/null || lost "gone"
done
next_sample=0
sample_if_due
send "quit"
exec {in}>&-
wait "$pid"
code=$?
# An allowed error line still makes the game exit with 1.
if [ "$code" -ne 0 ] && ! { [ "$code" -eq 1 ] && [ "$allowed" -gt 0 ]; }; then
  fail "the game exited with $code"
fi
report
if [ ${#failures[@]} -gt 0 ]; then
  echo "== soak FAILED: ${#failures[@]} problem(s)"
  printf '  %s\n' "${failures[@]:0:20}"
  exit 1
fi
echo "== soak ok"
