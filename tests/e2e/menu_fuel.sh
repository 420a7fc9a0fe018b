#!/usr/bin/env bash
# Fuel across two launches on one data directory: the first launch fills an empty tank once, what is
# spent stays spent, the time the game was closed refills it, and an empty tank stops Play. Between the runs the stored clock of
# the fuel is moved 90 s back, as if the game had been closed that long.
#   menu_fuel.sh SKYLARK
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
run() {
  bash "$here/run_script.sh" "$bin" "$here/$1.expect" --headless --data-dir "$data" --script "$here/$1.script"
}

printf '{"fule": {"amount": 0, "since": %s}}\n' "$(date +%s)" >"$data/regen.json"
run menu_fuel_first
amount="$(tr -d ' \n' <"$data/regen.json" | sed -n 's/.*"fule":{"amount":\([0-9]*\),"since":\([0-9.eE+-]*\)}.*/\1/p')"
[ "$amount" = 8 ] || { echo "after the first run the tank should hold 8: $(cat "$data/regen.json")"; exit 1; }

printf '{"fule": {"amount": %s, "since": %s}}\n' "$amount" "$(($(date +%s) - 90))" >"$data/regen.json"
run menu_fuel_again

# A third launch with the tank just emptied: Play raises the not-enough-fuel pop-up.
printf '{"fule": {"amount": 0, "since": %s}}\n' "$(date +%s)" >"$data/regen.json"
run menu_fuel_empty
echo "ok: menu_fuel"
