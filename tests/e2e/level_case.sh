# Sourced by the e2e scripts that run one level of the catalogue per case (SCRIPT SKYLARK CASE|--list):
# checks the arguments, sets `bin`, `here`, `chapter` and `level`, and makes a scratch folder `work`
# with an empty data folder in it, removed on exit.
if [ $# -ne 2 ]; then
  echo "usage: $(basename "$0") SKYLARK CASE|--list" >&2
  exit 2
fi
bin="$1"
which="$2"
here="$(cd "$(dirname "$0")" && pwd)"

source "$here/catalogue_levels.sh"
source "$here/table_case.sh"
chapter="${row%%_*}"
level="${row#*_}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/data"

# Runs "$work/script" on the case's level at frames of 1/10 s. Sets `output`, `code`, the `values` the
# script printed ("= ..." lines) and `failures`, started with the run's own faults: an exit code, an
# error line, or a number of values other than the one given.
run_level_script() {
  local count="$1"
  output="$("$bin" --headless --data-dir "$work/data" --frame-dt 0.1 --level "$chapter:$level" \
    --script "$work/script" 2>&1 </dev/null)"
  code=$?
  mapfile -t values < <(grep '^= ' <<<"$output" | cut -c3-)
  failures=()
  [ "$code" -eq 0 ] || failures+=("exit code $code")
  grep -q '\[error\]' <<<"$output" && failures+=("an error line")
  [ "${#values[@]}" -eq "$count" ] || failures+=("expected $count values, got ${#values[@]}")
}
