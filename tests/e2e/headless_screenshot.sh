#!/usr/bin/env bash
# A headless scripted run saves a screenshot: run_script.sh checks the output, then the PNG must have
# the run's picture size and hold a picture rather than one flat colour.
#   headless_screenshot.sh SKYLARK SCRIPT EXPECT WIDTH HEIGHT
set -euo pipefail
bin="$1" script="$2" expect="$3" width="$4" height="$5"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
bash "$here/run_script.sh" "$bin" "$expect" --headless --data-dir @DATA --scene FlightTest \
  --window "${width}x${height}" --script "$script"
png=headless_shot.png
[ -f "$png" ] || { echo "no $png written"; exit 1; }
# PNG signature, then the IHDR chunk: width and height as big-endian 32-bit numbers at bytes 16..23.
sig="$(od -An -tx1 -N8 "$png" | tr -d ' \n')"
[ "$sig" = "89504e470d0a1a0a" ] || { echo "$png is not a PNG ($sig)"; exit 1; }
w=$((16#$(od -An -tx1 -j16 -N4 "$png" | tr -d ' \n')))
h=$((16#$(od -An -tx1 -j20 -N4 "$png" | tr -d ' \n')))
[ "$w" -eq "$width" ] && [ "$h" -eq "$height" ] || { echo "$png is ${w}x${h}, expected ${width}x${height}"; exit 1; }
# A flat picture compresses to a few hundred bytes; terrain, sky and HUD take tens of kilobytes.
bytes=$(stat -c %s "$png")
[ "$bytes" -gt 20000 ] || { echo "$png is only $bytes bytes: no scene in it"; exit 1; }
echo "ok: $png ${w}x${h}, $bytes bytes"
