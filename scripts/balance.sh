#!/usr/bin/env bash
# Turns a balance run's report into a PNG chart: the player's win rate per opponent level, one
# bar per bot strategy, with its 95 % Wilson interval. Answers "how often does a player who aims
# like this strategy beat each level?", so a level that perfect play cannot win or that a miss
# still wins stands out.
#   flipduel --headless --sweep --autoplay=all --matches 10 --report balance.csv
#   bash scripts/balance.sh balance.csv [chart.png]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ] || [ ! -f "$1" ]; then
  echo "usage: bash scripts/balance.sh REPORT.csv [CHART.png] (a report written by flipduel --report)" >&2
  exit 2
fi
report=$1
chart=${2:-${report%.csv}.png}
bash scripts/install-deps.sh gnuplot-nox

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One line per level, in the report's order: the level, then per strategy the win rate and its
# interval in per cent. The report's fields hold no commas but the quoted ones, which are names.
awk -F, -v strategiesFile="$work/strategies" '
  NR == 1 {
    for (i = 1; i <= NF; i++) column[$i] = i
    if (!("level" in column) || !("strategy" in column) || !("winner" in column)) {
      print "balance.sh: " FILENAME " has no level, strategy and winner columns" > "/dev/stderr"; exit 2
    }
    next
  }
  {
    level = $column["level"]; strategy = $column["strategy"]
    if (!(level in seenLevel)) { seenLevel[level] = 1; levels[++levelCount] = level }
    if (!(strategy in seenStrategy)) { seenStrategy[strategy] = 1; strategies[++strategyCount] = strategy }
    matches[level, strategy]++
    if ($column["winner"] == "player") wins[level, strategy]++
  }
  END {
    if (levelCount == 0) { print "balance.sh: " FILENAME " holds no matches" > "/dev/stderr"; exit 2 }
    z = 1.959963984540054
    for (s = 1; s <= strategyCount; s++) printf "%s%s", (s > 1 ? " " : ""), strategies[s] > strategiesFile
    for (l = 1; l <= levelCount; l++) {
      line = "\"" levels[l] "\""
      for (s = 1; s <= strategyCount; s++) {
        n = matches[levels[l], strategies[s]] + 0; w = wins[levels[l], strategies[s]] + 0
        if (n == 0) { line = line " NaN NaN NaN"; continue }
        p = w / n
        centre = (p + z * z / (2 * n)) / (1 + z * z / n)
        half = z / (1 + z * z / n) * sqrt(p * (1 - p) / n + z * z / (4 * n * n))
        low = centre - half; if (low < 0) low = 0
        high = centre + half; if (high > 1) high = 1
        line = line sprintf(" %.2f %.2f %.2f", 100 * p, 100 * low, 100 * high)
      }
      print line
    }
  }' "$report" >"$work/rates"

gnuplot <<PLOT
set terminal pngcairo size 900,560 font "DejaVu Sans,11"
set output "$chart"
set title "Player win rate per opponent level and bot strategy ($(($(wc -l <"$report") - 1)) matches, 95 % intervals)"
set ylabel "player win rate (%)"
set xlabel "opponent level"
set yrange [0:105]
set ytics 10
set grid ytics
set key outside right top title "strategy"
set style data histogram
set style histogram errorbars gap 2 lw 1.5
set style fill solid 0.8 border -1
set boxwidth 0.9
strategies = "$(cat "$work/strategies")"
plot for [i = 1:words(strategies)] "$work/rates" using (column(3 * i - 1)):(column(3 * i)):(column(3 * i + 1)):xtic(1) \
  title word(strategies, i)
PLOT
echo "chart: $chart"
