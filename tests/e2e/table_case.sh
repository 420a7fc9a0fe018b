# Sourced by the table-driven e2e scripts, once their `cases` rows ("NAME|...") are set: for `which`
# = --list it prints the case names and exits; otherwise it sets `row` to the named case, or exits 2.
if [ "$which" = "--list" ]; then
  for c in "${cases[@]}"; do echo "${c%%|*}"; done
  exit 0
fi
row=""
for c in "${cases[@]}"; do [ "${c%%|*}" = "$which" ] && row="$c"; done
if [ -z "$row" ]; then
  echo "$(basename "$0" .sh): no case $which" >&2
  exit 2
fi
