#!/usr/bin/env bash
# Times a 1200-match balance run (every level, lead, bottle and water, 10 matches each, the
# perfect bot) with one worker process and with one per core, and prints matches per second and
# the speed-up as rows of scripts/bench.sh's table. Takes the build folder (default build-bench)
# holding a Release flipduel; scripts/bench.sh calls it at its end.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-bench}"
cores=$(nproc)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

rate() {  # jobs: matches per second of the sweep
  "$build/flipduel" --headless --sweep --autoplay=perfect --matches 10 --seed 1 --jobs "$1" --data-dir "$data" |
    awk '/^played [0-9]+ matches in/ { gsub(/[()]/, ""); print $2, $5, $7 }'
}
read -r matches seconds_one per_second_one <<<"$(rate 1)"
read -r _ seconds_all per_second_all <<<"$(rate "$cores")"
row() {
  printf '| %-46s | %-58s | %-9s | %-4s |\n' "$1" "$2" "$3" "$4"
}
row "balance sweep of $matches matches, 1 job" "$per_second_one matches/s ($seconds_one s)" "(ref.)" "-"
row "  same, $cores jobs (one per core)" "$per_second_all matches/s ($seconds_all s)" "(ref.)" "-"
row "  speed-up" "$(awk -v a="$per_second_all" -v b="$per_second_one" 'BEGIN { printf "%.2fx on %d cores", a / b, '"$cores"' }')" "(ref.)" "-"
