#!/usr/bin/env bash
# Runs the skylark binary and checks its output against an .expect file.
#   run_script.sh SKYLARK EXPECT [ARG...]
# Every @DATA among the arguments becomes one fresh, empty data directory, removed afterwards.
# The .expect file, one entry a line:
#   TEXT       a line of the output (stdout and stderr) must contain TEXT; entries match in order
#   !TEXT      no line may contain TEXT
#   =~ LO HI   the next value line ("= ...") after the last match must be a number from LO to HI
#   @exit N    the exit code must be N (default 0)
#   # ...      a comment; blank lines are skipped
set -uo pipefail
if [ $# -lt 2 ]; then
  echo "usage: run_script.sh SKYLARK EXPECT [ARG...]" >&2
  exit 2
fi
bin="$1"
expect="$2"
shift 2

data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
args=()
for a in "$@"; do
  if [ "$a" = "@DATA" ]; then args+=("$data"); else args+=("$a"); fi
done

output="$("$bin" "${args[@]}" 2>&1 </dev/null)"
code=$?

want_code=0
failures=()
mapfile -t lines <<<"$output"
next=0
while IFS= read -r entry || [ -n "$entry" ]; do
  entry="${entry%$'\r'}"
  case "$entry" in
    "" | "#"*) continue ;;
    "@exit "*) want_code="${entry#@exit }" ;;
    "!"*)
      banned="${entry#!}"
      for l in "${lines[@]}"; do
        if [[ "$l" == *"$banned"* ]]; then failures+=("unwanted line: $l"); fi
      done
      ;;
    "=~ "*)
      read -r _ lo hi <<<"$entry"
      found=0
      while [ "$next" -lt "${#lines[@]}" ]; do
        l="${lines[$next]}"
        next=$((next + 1))
        [[ "$l" == "= "* ]] || continue
        if awk -v v="${l#= }" -v lo="$lo" -v hi="$hi" \
          'BEGIN { exit !(v ~ /^-?[0-9.]+([eE][-+]?[0-9]+)?$/ && v + 0 >= lo + 0 && v + 0 <= hi + 0) }'; then
          found=1
        else
          failures+=("value out of range $lo..$hi: $l")
          found=2
        fi
        break
      done
      if [ "$found" -eq 0 ]; then failures+=("missing (in this order): a value from $lo to $hi"); fi
      ;;
    *)
      found=0
      while [ "$next" -lt "${#lines[@]}" ]; do
        l="${lines[$next]}"
        next=$((next + 1))
        if [[ "$l" == *"$entry"* ]]; then
          found=1
          break
        fi
      done
      if [ "$found" -eq 0 ]; then
        failures+=("missing (in this order): $entry")
        next=0
      fi
      ;;
  esac
done <"$expect"

if [ "$code" != "$want_code" ]; then failures+=("exit code $code, expected $want_code"); fi
if [ ${#failures[@]} -gt 0 ]; then
  echo "== skylark ${args[*]}"
  echo "$output"
  echo "== $(basename "$expect"): ${#failures[@]} problem(s)"
  printf '  %s\n' "${failures[@]}"
  exit 1
fi
echo "ok: $(basename "$expect")"
