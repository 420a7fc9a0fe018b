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
