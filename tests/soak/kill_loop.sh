#!/usr/bin/env bash
# Kills the game at random moments while it earns and saves, and checks after every kill that the
# save is there, reads (`skylark save check`), and holds every change the game had reported.
#
#   kill_loop.sh [KILLS] [--bin SKYLARK] [--seed N]
#
# Each round starts the game headless on one data folder with a script that keeps adding cash (each
# change is a save and a reload) and asks for the balance after each; the driver reads a random
# number of answers, then SIGKILLs the game wherever it is. The next round's start also proves that
# a killed game leaves the folder free. Prints "kills N, failures F" at the end; exits 1 on a failure.
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
kills=200
bin="$here/../../build/default/app/skylark"
seed=11
while [ $# -gt 0 ]; do
  case "$1" in
    --bin) bin="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    -h | --help) sed -n 2,11p "$0"; exit 0 ;;
    *) kills="$1"; shift ;;
  esac
done
if ! [[ "$kills" =~ ^[0-9]+$ ]] || [ ! -x "$bin" ]; then
  echo "usage: kill_loop.sh [KILLS] [--bin SKYLARK] [--seed N]   (skylark binary: $bin)" >&2
  exit 2
fi

data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
RANDOM=$seed
failures=0
fail() {
  echo "kill $1: $2" >&2
  failures=$((failures + 1))
}

# The save's cash, or nothing when it does not read.
cash_in_save() {
  "$bin" save dump "$1" 2>/dev/null | grep -o '"cash": *-\?[0-9]*' | head -n 1 | tr -dc '0-9-'
}

earn() {
  while :; do
    printf 'call DataHandler.IncreamentData cash 1\ncall DataHandler.GetData cash\n' || return
  done
}

last=0 # the highest balance the game has reported
for ((k = 1; k <= kills; k++)); do
  answers=$((1 + RANDOM % 60))
  # The coproc is the game itself; its endless earning script ends when the pipe breaks.
  coproc GAME { exec "$bin" --headless --data-dir "$data" --script - 2>&1 < <(earn); }
  game_pid=$GAME_PID
  seen=0
  while [ $seen -lt $answers ] && IFS= read -r line <&"${GAME[0]}"; do
    case "$line" in
      "= "*) last="${line#= }"; seen=$((seen + 1)) ;;
      "[error]"*) fail "$k" "the game said: $line" ;;
    esac
  done
  kill -KILL "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
  [ $seen -lt $answers ] && fail "$k" "the game stopped after $seen of $answers answers"

  save="$(find "$data" -maxdepth 1 -name 'GameData_*' ! -name '*.*' -print -quit)"
  if [ -z "$save" ]; then
    fail "$k" "no save file after the kill"
    continue
  fi
  if ! check="$("$bin" save check "$save" 2>&1)"; then
    fail "$k" "the save does not read: $check"
    continue
  fi
  cash="$(cash_in_save "$save")"
  if [ -z "$cash" ] || [ "$cash" -lt "$last" ]; then
    fail "$k" "the save holds cash ${cash:-none}, the game had reported $last"
  fi
done
leftovers=$(find "$data" -maxdepth 1 -name '*.tmp-*' | wc -l)
[ "$leftovers" -gt 1 ] && fail end "$leftovers temporary files piled up"
echo "kills $kills, failures $failures, last balance $last"
[ $failures -eq 0 ]
