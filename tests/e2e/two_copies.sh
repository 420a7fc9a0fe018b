#!/usr/bin/env bash
# Two games on one data folder: the second refuses before it touches a file, and the first one's
# progress is complete.
#   two_copies.sh SKYLARK [INCREMENTS]   (each one a save; default 300 before the second game, 300 after)
set -uo pipefail
bin="$1"
n="${2:-300}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# Sends N gold increments to the first game, then asks for the balance and returns the answer.
earn() {
  for ((i = 0; i < $1; i++)); do echo "call DataHandler.IncreamentData gold 1" >&"${FIRST[1]}"; done
  echo "call DataHandler.GetData gold" >&"${FIRST[1]}"
  local line
  while IFS= read -r line <&"${FIRST[0]}"; do
    case "$line" in
      "= "*) echo "${line#= }"; return ;;
      "[error]"*) fail "the first game said: $line" ;;
    esac
  done
}
snapshot() { (cd "$data" && find . -printf '%p %s %T@ %m\n' | sort && cat ./* 2>/dev/null | md5sum); }

coproc FIRST { exec "$bin" --headless --data-dir "$data" --script - 2>&1; }
first_pid=$FIRST_PID
[ "$(earn "$n")" = $((10 + n)) ] || fail "the first game did not earn its first $n"

before="$(snapshot)"
second="$(printf 'call DataHandler.IncreamentData gold 500\nquit\n' |
  "$bin" --headless --data-dir "$data" --script - 2>&1)"
code=$?
[ $code -ne 0 ] || fail "the second game exited 0"
[ "$second" = "[error] another Skylark is using $data" ] || fail "the second game said: $second"
[ "$(snapshot)" = "$before" ] || fail "the second game touched the data folder"
# A window run is refused the same way (its message box finds no display here and is skipped).
second="$(SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "$bin" --data-dir "$data" --script - 2>&1 </dev/null)"
[ $? -ne 0 ] || fail "the second game in a window exited 0"
[ "$second" = "[error] another Skylark is using $data" ] || fail "the second game in a window said: $second"
[ "$(snapshot)" = "$before" ] || fail "the second game in a window touched the data folder"

[ "$(earn "$n")" = $((10 + 2 * n)) ] || fail "the first game did not earn its second $n"
echo quit >&"${FIRST[1]}"
wait "$first_pid"
code=$?
[ $code -eq 0 ] || fail "the first game exited $code"

save="$(find "$data" -maxdepth 1 -name 'GameData_*' ! -name '*.*' -print -quit)"
dump="$("$bin" save dump "$save")"
grep -q "\"gold\": $((10 + 2 * n))," <<<"$dump" || fail "the save holds $(grep -o '"gold": *[0-9]*' <<<"$dump")"
third="$(printf 'call DataHandler.GetData gold\nquit\n' | "$bin" --headless --data-dir "$data" --script - 2>&1)"
[ "$third" = "= $((10 + 2 * n))" ] || fail "a game started after the first ended said: $third"

[ $failures -eq 0 ] && echo "ok: the second game refused; the first saved all $((2 * n)) increments"
[ $failures -eq 0 ]
