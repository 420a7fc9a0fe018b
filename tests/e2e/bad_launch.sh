#!/usr/bin/env bash
# A start the game must refuse or survive, through the real binary: a flag out of range, a file or
# folder of the wrong kind (FIFOs included), a script line with no end, a save that is a FIFO.
#   bad_launch.sh SKYLARK CASE      (bad_launch.sh SKYLARK --list prints the cases)
# It passes when the run ends on its own within the time limit (a FIFO must not hang it), says
# exactly one error line holding the case's text, exits with the case's code, and, for a refused
# start, wrote nothing into the data folder nor into the default one.
set -uo pipefail
if [ $# -ne 2 ]; then
  echo "usage: bad_launch.sh SKYLARK CASE|--list" >&2
  exit 2
fi
bin="$1"
which="$2"

# The table: case | set-up (run in the work folder) | arguments | what the error says | exit code.
# @W is the work folder, @D the data folder the run is given.
cases=(
  "script_folder|mkdir dir|--script @W/dir|--script @W/dir: not a regular file|2"
  "script_missing|:|--script @W/none|--script @W/none: no such file|2"
  "script_fifo|mkfifo fifo|--script @W/fifo|--script @W/fifo: not a regular file|2"
  "script_device|:|--script /dev/zero|--script /dev/zero: not a regular file|2"
  "script_unreadable|printf 'quit\\n' >s && chmod 000 s|--script @W/s|--script @W/s: cannot be read|2"
  "replay_fifo|mkfifo fifo|--replay @W/fifo|--replay @W/fifo: not a regular file|2"
  "record_fifo|mkfifo fifo|--record @W/fifo --script @W/quit|--record @W/fifo: not a regular file|2"
  "content_file|touch c|--content @W/c --script @W/quit|--content @W/c: not a folder|2"
  "content_missing|:|--content @W/none --script @W/quit|--content @W/none: no such folder|2"
  "data_dir_file|touch d|--data-dir @W/d --script @W/quit|--data-dir @W/d: not a folder|2"
  "frame_dt_tiny|:|--frame-dt 1e-9 --script @W/quit|expected seconds from 1/1000 to 1/10|2"
  "frame_dt_long|:|--frame-dt 0.25 --script @W/quit|expected seconds from 1/1000 to 1/10|2"
  "window_huge|:|--window 16384x16384 --script @W/quit|expected WIDTHxHEIGHT from 160x120 to 7680x4320|2"
  "window_tiny|:|--window 100x100 --script @W/quit|expected WIDTHxHEIGHT from 160x120 to 7680x4320|2"
  # These start: the fault is met while running, one line, and the run goes on to its end.
  "script_endless_line|truncate -s 3000000 s && printf '\\nquit\\n' >>s|--script @W/s|@W/s:1: line longer than 65536 characters|1"
  "save_fifo|mkdir -p @D && mkfifo @D/GameData_1|--script @W/quit|GameData_1 is not a regular file|1"
)

# shellcheck source=table_case.sh
source "$(dirname "$0")/table_case.sh"
IFS='|' read -r _ setup arguments said want_code <<<"$row"
if [ "$which" = script_unreadable ] && [ "$(id -u)" = 0 ]; then
  echo "ok: $which: skipped, root reads every file"
  exit 0
fi

work="$(mktemp -d)"
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
data="$work/data"
export XDG_DATA_HOME="$work/xdg"  # the default data folder, which a refused start must not touch
printf 'wait 1\nquit\n' >"$work/quit"
sub() { local t="${1//@W/$work}"; printf '%s' "${t//@D/$data}"; }
(cd "$work" && eval "$(sub "$setup")") || {
  echo "bad_launch: could not set up $which" >&2
  exit 1
}
read -r -a args <<<"$(sub "$arguments")"
said="$(sub "$said")"
has_data=0
for a in "${args[@]}"; do [ "$a" = --data-dir ] && has_data=1; done
[ "$has_data" = 1 ] || args+=(--data-dir "$data")
before="$(cd "$work" && find . -path ./xdg -prune -o -newer quit -print | sort)"

# A run that hangs is cut off here, so a regression fails this test instead of stalling CI.
output="$(timeout 60 "$bin" --headless "${args[@]}" 2>&1 </dev/null)"
code=$?

problems=()
[ "$code" -ne 124 ] || problems+=("the run hung (cut off after 60 s)")
mapfile -t errors < <(grep '^\[error\]' <<<"$output")
if [ "${#errors[@]}" -ne 1 ]; then
  problems+=("expected one error line, got ${#errors[@]}")
elif [[ "${errors[0]}" != *"$said"* ]]; then
  problems+=("the error line does not say \"$said\"")
fi
[ "$code" -eq "$want_code" ] || problems+=("exit code $code, expected $want_code")
if [ "$want_code" = 2 ]; then
  [ ! -e "$work/xdg" ] || problems+=("the default data folder was touched: $(find "$work/xdg" | head -3)")
  after="$(cd "$work" && find . -path ./xdg -prune -o -newer quit -print | sort)"
  [ "$before" = "$after" ] || problems+=("files appeared: $(comm -13 <(echo "$before") <(echo "$after") | head -3)")
fi

if [ ${#problems[@]} -gt 0 ]; then
  echo "== skylark --headless ${args[*]}"
  echo "$output" | head -c 4000
  echo "== bad launch $which: ${#problems[@]} problem(s)"
  printf '  %s\n' "${problems[@]}"
  exit 1
fi
echo "ok: $which: ${errors[0]}"
