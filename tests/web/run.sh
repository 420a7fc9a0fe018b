#!/usr/bin/env bash
# Plays the browser build through in headless Chromium: tests/web/run.sh [SITE_DIR]. Skips (exit 77,
# one line) when the browser build is absent. puppeteer-core comes from npm into a cache folder
# outside the repository; the browser is Debian's chromium.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
site="${1:-$here/../../build/web/site}"
if [ ! -f "$site/game.js" ] || [ ! -f "$site/index.html" ]; then
  echo "web test: skipped, no browser build in $site (build it with ./dev web)"
  exit 77
fi
for tool in chromium node npm python3; do
  command -v "$tool" >/dev/null || { echo "web test: $tool is missing (./dev web installs it)" >&2; exit 1; }
done

node_dir="${XDG_CACHE_HOME:-$HOME/.cache}/skylark-web/node"
if [ ! -d "$node_dir/node_modules/puppeteer-core" ]; then
  echo "web test: installing puppeteer-core into $node_dir"
  mkdir -p "$node_dir"
  [ -f "$node_dir/package.json" ] || echo '{"name":"skylark-web-test","private":true}' >"$node_dir/package.json"
  (cd "$node_dir" && npm install --no-audit --no-fund --silent puppeteer-core@22)
fi

# The server picks a free port and prints its address; it is stopped by its own id when the run ends.
log=$(mktemp)
profile=$(mktemp -d)
python3 -u "$here/../../packaging/web/serve.py" "$site" 0 >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$log" "$profile"' EXIT
url=""
for _ in $(seq 1 50); do
  url=$(grep -o 'http://127.0.0.1:[0-9]*/' "$log" || true)
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || { echo "web test: the server did not start: $(cat "$log")" >&2; exit 1; }
SKYLARK_WEB_NODE="$node_dir/node_modules" SKYLARK_WEB_PROFILE="$profile" node "$here/play_through.mjs" "$url"
