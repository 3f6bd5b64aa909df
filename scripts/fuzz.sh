#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) when needed and runs each for a while.
#   bash scripts/fuzz.sh [-j PARALLEL] [SECONDS]     default: 2 targets at a time, 10 s each
#   bash scripts/fuzz.sh -j 6 600                    the long run
# FUZZ_BUILD_DIR (default build-fuzz) is the build tree, built with FUZZ_BUILD_JOBS (default
# nproc) jobs; FUZZ_WORK_DIR (default ${TMPDIR:-/tmp}/flipduel-fuzz) keeps each target's growing
# corpus, dictionary, log and findings across runs. Exits non-zero when any target finds a crash,
# a leak, undefined behaviour, a timeout or a broken loader rule.
set -euo pipefail
cd "$(dirname "$0")/.."

parallel=2
while getopts "j:" option; do
  case $option in
    j) parallel=$OPTARG ;;
    *) echo "usage: $0 [-j PARALLEL] [SECONDS]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
seconds=${1:-10}
build=${FUZZ_BUILD_DIR:-build-fuzz}
work=${FUZZ_WORK_DIR:-${TMPDIR:-/tmp}/flipduel-fuzz}

if ! grep -qs '^FLIPDUEL_FUZZ:BOOL=ON' "$build/CMakeCache.txt"; then
  bash scripts/install-deps.sh
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DFLIPDUEL_WERROR=ON -DFLIPDUEL_SANITIZE=ON -DFLIPDUEL_FUZZ=ON >/dev/null
fi
cmake --build "$build" --target flipduel_fuzz --parallel "${FUZZ_BUILD_JOBS:-$(nproc)}"

# Seeds: the shipped asset for each asset loader, the committed save files for the save loader.
seeds_of() {
  if [ -d "fuzz/corpus/$1" ]; then
    echo "fuzz/corpus/$1"/*
  else
    echo "assets/$1.json"
  fi
}

run_target() {
  local loader=$1 dir="$work/$1"
  local seeds
  read -r -a seeds <<<"$(seeds_of "$loader")"
  mkdir -p "$dir/corpus"
  rm -f "$dir"/crash-* "$dir"/leak-* "$dir"/timeout-* "$dir"/oom-* "$dir"/slow-unit-*
  cp -n "${seeds[@]}" "$dir/corpus/"
  write_dictionary "$dir" "${seeds[@]}"
  # Room to grow well past the largest seed, without wasting runs on inputs far larger.
  local largest
  largest=$(wc -c "${seeds[@]}" | awk '$2 != "total" && $1 > m { m = $1 } END { print m + 0 }')
  local max_len=$((largest * 2 > 1024 ? largest * 2 : 1024))
  local status=0
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/flipduel_fuzz_$loader" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
    -rss_limit_mb=2048 -dict="$dir/keys.dict" -artifact_prefix="$dir/" -print_final_stats=1 \
    "$dir/corpus" >"$dir/log" 2>&1 || status=$?
  echo "$status" >"$dir/status"
}

# Every quoted string of the seeds (keys, enum members, clip and template names) plus JSON's own
# tokens, so that mutations speak the assets' language.
write_dictionary() {
  local dir=$1
  shift
  {
    printf '%s\n' '"{"' '"}"' '"["' '"]"' '":"' '","' '"true"' '"false"' '"null"' '"-0"' '"1e39"' '"1e400"' \
      '"2147483648"' '"18446744073709551615"' '"\\u0000"'
    grep -aoh '"[A-Za-z0-9_$./ -]*"' "$@" | sort -u | sed 's/"/\\"/g; s/.*/"&"/' || true
  } >"$dir/keys.dict"
}

loaders=()
for source in fuzz/*Fuzz.cpp; do
  name=$(basename "$source" .cpp)
  loaders+=("${name%Fuzz}")
done

echo "== fuzzing ${#loaders[@]} loaders for ${seconds} s each, ${parallel} at a time (work: $work)"
mkdir -p "$work"
running=0
for loader in "${loaders[@]}"; do
  if [ "$running" -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
  run_target "$loader" &
  running=$((running + 1))
done
wait

failed=0
printf '%-22s %12s %9s %8s  %s\n' loader executions exec/s corpus result
for loader in "${loaders[@]}"; do
  dir="$work/$loader"
  runs=$(grep -a 'stat::number_of_executed_units' "$dir/log" | awk '{ print $2 }' | tail -1)
  rate=$(grep -a 'stat::average_exec_per_sec' "$dir/log" | awk '{ print $2 }' | tail -1)
  corpus=$(find "$dir/corpus" -type f | wc -l)
  findings=$(find "$dir" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' \) | wc -l)
  result=ok
  if [ "$(cat "$dir/status")" != 0 ] || [ "$findings" -gt 0 ]; then
    result="FINDING (see $dir/log)"
    failed=1
  fi
  printf '%-22s %12s %9s %8s  %s\n' "$loader" "${runs:-?}" "${rate:-?}" "$corpus" "$result"
done
exit "$failed"
