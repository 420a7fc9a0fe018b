# Sourced by the e2e scripts that run every level: sets `cases` to one row per level of every chapter
# of the catalogue, "C_L" (1-based), so chapters added to the catalogue are covered as they come.
catalogue="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/../../content/resources/RuntimeResources.json"
mapfile -t cases < <(jq -r '.chapters | to_entries[] | .key as $c | .value.chapterLevels
  | to_entries[] | "\($c + 1)_\(.key + 1)"' "$catalogue")
