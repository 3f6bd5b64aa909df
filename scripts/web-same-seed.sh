#!/usr/bin/env bash
# Checks that a seeded match is the same in the browser as on the desktop: builds both (the
# desktop's game and scripts/web.sh's page), plays `--autoplay=random --seed SEED --matches N`
# (default seed 7, 5 matches) headless and in Debian's headless Chromium, each with
# --hash-every 60, and compares their match lines and state hashes. It fails naming the first
# line that differs. The page plays in real time: 5 matches take some 4 to 5 minutes.
#
#   bash scripts/web-same-seed.sh [SEED [MATCHES]]
# FLIPDUEL_WEB_DEPS is passed on to scripts/web.sh; FLIPDUEL_SAME_SEED_PORT picks the server's
# port (default 8104).
set -euo pipefail
cd "$(dirname "$0")/.."
seed=${1:-7}
matches=${2:-5}
port=${FLIPDUEL_SAME_SEED_PORT:-8104}

jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6  # the machine is shared
bash scripts/install-deps.sh chromium nodejs
# Debian's npm, unless the node installed already brings its own.
command -v npm >/dev/null || bash scripts/install-deps.sh npm
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFLIPDUEL_WERROR=ON >/dev/null
cmake --build build --parallel "$jobs" --target flipduel
bash scripts/web.sh >/dev/null
(cd bench/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)

work=$(mktemp -d)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# The lines both runs write alike: the match lines and the trace.
keep() { grep -E '^(match [0-9]+:|tick [0-9]+ hash )' "$1" || true; }

./build/flipduel --headless --autoplay=random --seed "$seed" --matches "$matches" --hash-every 60 \
  --data-dir "$work" >"$work/desktop.txt"
(cd build-web/site && exec /usr/bin/python3 -m http.server --bind 127.0.0.1 "$port" >/dev/null 2>&1) &
server=$!
sleep 1
node bench/web/page-output.mjs \
  "http://127.0.0.1:$port/?autoplay=random&seed=$seed&matches=$matches&hash-every=60" "ran " >"$work/browser.txt"

keep "$work/desktop.txt" >"$work/desktop.kept"
keep "$work/browser.txt" >"$work/browser.kept"
if ! [ -s "$work/desktop.kept" ]; then
  echo "web-same-seed: the desktop run wrote no match or hash lines" >&2
  exit 1
fi
if ! cmp -s "$work/desktop.kept" "$work/browser.kept"; then
  echo "web-same-seed: seed $seed, $matches matches: the browser's run differs from the desktop's:" >&2
  diff "$work/desktop.kept" "$work/browser.kept" | head -6 >&2
  exit 1
fi
echo "web-same-seed: seed $seed, $matches matches: the same $(grep -c '^match' "$work/desktop.kept") match lines" \
  "and $(grep -c '^tick' "$work/desktop.kept") state hashes in the browser as on the desktop"
