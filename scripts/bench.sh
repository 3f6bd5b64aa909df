#!/usr/bin/env bash
# Installs what is missing, builds the game and its benchmarks (Release, in build-bench), runs
# every benchmark (under a virtual X server when there is no display) and ends with one table:
# each target, its figure, the limit, and whether it is met. Arguments go to the benchmark
# program (e.g. --benchmark_filter=Startup); FLIPDUEL_BENCH_BUILD picks another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${FLIPDUEL_BENCH_BUILD:-build-bench}"

bash scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFLIPDUEL_WERROR=ON -DFLIPDUEL_SANITIZE=OFF \
  -DFLIPDUEL_APP=ON -DFLIPDUEL_BENCH=ON -DFLIPDUEL_PACKAGE=ON >/dev/null
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target flipduel flipduel_bench flipduel_bare_window

results="$build/bench-results.json"
# The rendered frames again with one llvmpipe rasteriser thread, which Mesa reads at start.
results_1thread="$build/bench-results-1thread.json"
bench=("$build/bench/flipduel_bench")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  bench=(xvfb-run -a -s "-screen 0 720x1280x24" "${bench[@]}")
fi
"${bench[@]}" --benchmark_out="$results" --benchmark_out_format=json "$@"
LP_NUM_THREADS=1 "${bench[@]}" --benchmark_filter='BM_(MatchFrame|BareQuadFrame)' \
  --benchmark_out="$results_1thread" --benchmark_out_format=json

# What a player downloads: the program without its symbols, the parameter assets, and every
# shared library the program itself names that the system does not provide: the desktop's own
# stack (X11, Wayland, GL, audio, font rendering) is not counted, whether the program names it or
# a library it uses does. A second figure counts font rendering too (freetype, harfbuzz and every
# library they load that is not counted already) and the font files the program names (read from
# the program itself, so a build without the tuning panel does not count its Japanese font), for a
# system that lacks them.
stripped="$(mktemp)"
trap 'rm -f "$stripped"' EXIT
strip -o "$stripped" "$build/flipduel"
binary_bytes=$(stat -c %s "$stripped")
# The files' bytes: what an archive of them holds (du would add each folder's own entry).
asset_bytes=$(find assets -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
system_libs='^(linux-vdso|ld-linux.*|libc|libm|libstdc\+\+|libgcc_s|libpthread|libdl|librt|libGL.*|libEGL|libOpenGL|libgbm|libdrm|libX.*|libxcb.*|libwayland.*|libxkbcommon|libdecor.*|libasound|libpulse.*|libsamplerate|libfreetype|libharfbuzz)\.so'
library_bytes=0
libraries=""
for needed in $(readelf -d "$build/flipduel" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
  grep -qE "$system_libs" <<<"$needed" && continue
  path=$(ldd "$build/flipduel" | awk -v lib="$needed" '$1 == lib { print $3 }')
  [ -n "$path" ] || continue
  library_bytes=$((library_bytes + $(stat -L -c %s "$path")))
  libraries="$libraries ${needed%%.so*}"
done
font_bytes=0
font_libraries=""
declare -A seen=()
for needed in $(readelf -d "$build/flipduel" | sed -n 's/.*Shared library: \[\(lib\(freetype\|harfbuzz\).*\)\]/\1/p'); do
  path=$(ldd "$build/flipduel" | awk -v lib="$needed" '$1 == lib { print $3 }')
  for dependency in "$needed $path" $(ldd "$path" | awk 'NF == 4 { print $1 "@" $3 }'); do
    name=${dependency%%[ @]*}
    file=${dependency##*[ @]}
    [ -n "${seen[$name]:-}" ] && continue
    seen[$name]=1
    grep -qE "$system_libs" <<<"$name" && ! grep -qE '^lib(freetype|harfbuzz)' <<<"$name" && continue
    font_bytes=$((font_bytes + $(stat -L -c %s "$file")))
    font_libraries="$font_libraries ${name%%.so*}"
  done
done
for font in $(strings -n 8 "$build/flipduel" | grep -oE '/usr/share/fonts/[^"]+\.(ttf|otf|ttc)' | sort -u); do
  font_bytes=$((font_bytes + $(stat -L -c %s "$font")))
  font_libraries="$font_libraries $(basename "$font")"
done

# Every counter of JSON results as "benchmark key value" lines; the format puts one key per line.
read_counters() {  # results-file
  awk '
    /"name":/ { name = $2; gsub(/[",]/, "", name) }
    /"error_message":/ { sub(/^[^:]*: /, ""); print name, "error", $0 }
    /"time_unit":/ { unit = $2; gsub(/[",]/, "", unit); print name, "time_unit", unit }
    /^ *"[a-z_]+": [-0-9.e+]+,?$/ { key = $1; value = $2; gsub(/[":]/, "", key); gsub(/,/, "", value); print name, key, value }
  ' "$1"
}
counters=$(read_counters "$results")
counters_1thread=""
[ -f "$results_1thread" ] && counters_1thread=$(read_counters "$results_1thread")
counter() {  # benchmark-name-prefix key [counters]
  awk -v prefix="$1" -v key="$2" 'index($1, prefix) == 1 && $2 == key { print $3; exit }' <<<"${3-$counters}"
}
skipped() {  # benchmark-name-prefix [counters]: why it did not run, if it did not
  awk -v prefix="$1" 'index($1, prefix) == 1 && $2 == "error" { $1 = $2 = ""; print; exit }' <<<"${2-$counters}"
}
row() {  # target figure limit met
  printf '| %-46s | %-58s | %-9s | %-4s |\n' "$1" "$2" "$3" "$4"
}
time_ms() {  # benchmark-name-prefix [counters]: its real time per iteration in milliseconds
  local t unit
  t=$(counter "$1" real_time "${2-$counters}")
  unit=$(counter "$1" time_unit "${2-$counters}")
  [ -n "$t" ] || return 0
  awk -v t="$t" -v u="$unit" 'BEGIN { f = (u == "ns") ? 1e-6 : (u == "us") ? 1e-3 : (u == "s") ? 1e3 : 1; printf "%.4g", t * f }'
}
met() {  # value comparison limit
  awk -v v="$1" -v l="$3" -v op="$2" 'BEGIN { ok = (op == "<=") ? (v <= l) : (op == ">=") ? (v >= l) : (v == l); print ok ? "yes" : "no" }'
}

echo
echo "Targets (Release build in $build; MB = 10^6 bytes)"
row "target" "figure" "limit" "met"
row "----" "----" "----" "----"

battle=$(time_ms BM_BattleFrame)
[ -n "$battle" ] && row "game + physics CPU of one battle frame" "$battle ms" "<= 0.1 ms" "$(met "$battle" "<=" 0.1)"
speed=$(counter BM_HeadlessMatch x_realtime)
[ -n "$speed" ] && row "headless match vs real time" "$(printf '%.0fx' "$speed")" ">= 1000x" "$(met "$speed" ">=" 1000)"
startup=$(time_ms BM_HeadlessStartup)
[ -n "$startup" ] && row "headless start-up to the setting screen" "$startup ms" "<= 20 ms" "$(met "$startup" "<=" 20)"
# A real match's frames against the bare program's full-screen picture, both shown at 540x960.
# The ratio is of the CPU time of all the process's threads (llvmpipe's rasterisers included)
# per frame, which a busy machine disturbs far less than the wall time shown beside it.
match_frame_rows() {  # label counters
  local bare bare_cpu moment frame cpu ratio why
  bare=$(time_ms BM_BareQuadFrame "$2")
  bare_cpu=$(counter BM_BareQuadFrame process_cpu_ms "$2")
  for moment in BottleInFlight Landing; do
    frame=$(time_ms "BM_MatchFrame/$moment" "$2")
    cpu=$(counter "BM_MatchFrame/$moment" process_cpu_ms "$2")
    if [ -n "$frame" ] && [ -n "$bare" ]; then
      ratio=$(awk -v f="$cpu" -v b="$bare_cpu" 'BEGIN { printf "%.2f", f / b }')
      row "match frame, $moment, $1" \
        "$(printf '%.2fx (CPU %.2f vs %.2f ms; wall %.2f vs %.2f ms)' "$ratio" "$cpu" "$bare_cpu" "$frame" "$bare")" \
        "<= 2x" "$(met "$ratio" "<=" 2)"
    else
      why=$(skipped "BM_MatchFrame/$moment" "$2")
      row "match frame, $moment, $1" "not run${why:+:$why}" "<= 2x" "no"
    fi
  done
}
match_frame_rows "llvmpipe default threads" "$counters"
match_frame_rows "LP_NUM_THREADS=1" "$counters_1thread"

ratio=$(counter BM_StartupVsBareWindow ratio)
if [ -n "$ratio" ]; then
  row "start-up to first interactive frame vs bare GL" \
    "$(printf '%.2fx (game %.0f ms, bare %.0f ms; %.0f pairs)' "$ratio" "$(counter BM_StartupVsBareWindow game_ms)" \
      "$(counter BM_StartupVsBareWindow bare_ms)" "$(counter BM_StartupVsBareWindow pairs)")" "<= 1.10x" \
    "$(met "$ratio" "<=" 1.10)"
  # For reference: a bare program that compiles no shader at all.
  row "  same, bare program only clearing its frame" \
    "$(printf '%.2fx (bare %.0f ms)' "$(counter BM_StartupVsBareWindow ratio_clear)" \
      "$(counter BM_StartupVsBareWindow bare_clear_ms)")" "(ref.)" "-"
else
  why=$(skipped BM_StartupVsBareWindow)
  row "start-up to first interactive frame vs bare GL" "not run${why:+:$why}" "<= 1.10x" "no"
fi

total_mb=$(awk -v b="$binary_bytes" -v a="$asset_bytes" -v l="$library_bytes" 'BEGIN { printf "%.2f", (b + a + l) / 1e6 }')
row "package: stripped binary + assets + own libraries" \
  "$(awk -v t="$total_mb" -v b="$binary_bytes" -v a="$asset_bytes" -v l="$library_bytes" \
    'BEGIN { printf "%.2f MB (binary %.2f, assets %.3f, libraries %.2f)", t, b / 1e6, a / 1e6, l / 1e6 }')" \
  "<= 5 MB" "$(met "$total_mb" "<=" 5)"
row "  libraries counted" "${libraries:- none}" "" ""
strict_mb=$(awk -v t="$total_mb" -v f="$font_bytes" 'BEGIN { printf "%.2f", t + f / 1e6 }')
row "  same, with font rendering and the fonts" \
  "$(awk -v s="$strict_mb" -v f="$font_bytes" 'BEGIN { printf "%.2f MB (font rendering and fonts %.2f)", s, f / 1e6 }')" \
  "<= 5 MB" "$(met "$strict_mb" "<=" 5)"
row "  counted besides" "${font_libraries:- none}" "" ""

peak=$(counter BM_WindowedMatchMemory peak_rss_mb)
if [ -n "$peak" ]; then
  row "peak RSS of a windowed match" \
    "$(printf '%.1f MB (bare GL program alone: %.1f MB)' "$peak" "$(counter BM_WindowedMatchMemory bare_rss_mb)")" \
    "<= 40 MB" "$(met "$peak" "<=" 40)"
  own=$(counter BM_WindowedMatchMemory own_rss_mb)
  row "  same, above the bare GL program" "$(printf '%.1f MB' "$own")" "<= 40 MB" "$(met "$own" "<=" 40)"
else
  why=$(skipped BM_WindowedMatchMemory)
  row "peak RSS of a windowed match" "not run${why:+:$why}" "<= 40 MB" "no"
fi

allocs=$(counter BM_SteadyMatchAllocations allocs_per_battle_frame)
if [ -n "$allocs" ]; then
  row "heap allocations per battle frame, all counted" \
    "$(printf '%g (Bullet %g; frees %g)' "$allocs" "$(counter BM_SteadyMatchAllocations bullet_allocs_per_battle_frame)" \
      "$(counter BM_SteadyMatchAllocations frees_per_battle_frame)")" "0" "$(met "$allocs" "==" 0)"
fi

bash scripts/bench-balance.sh "$build"
