#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time, seeded
# with sentences from the shared test data. Exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=build/fuzz
TOTAL_SECONDS=${FUZZ_SECONDS:-60}
TESTDATA="${ULVAR_TESTDATA_DIR:-$ROOT/../shared/testdata}"

mkdir -p build
echo "=== fuzz: configure and build"
cmake -S . -B "$BUILD" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DULVAR_FUZZ=ON -DULVAR_TESTS=ON -DULVAR_BENCH=OFF -UCMAKE_PROJECT_Ulvar_INCLUDE >"$BUILD.log" 2>&1 \
  || { cat "$BUILD.log"; exit 1; }
rm -f "$BUILD.log"
TARGETS=(nmea_fuzz)
cmake --build "$BUILD" --target "${TARGETS[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/seeds" "$work/corpus" "$BUILD/artifacts"

# Seeds: every sentence of the case sets, and runs of lines from the sailing log.
n=0
for cases in "$TESTDATA/nmea/nmea_cases.jsonl" "$TESTDATA/nmea/ais_cases.jsonl"; do
  [ -f "$cases" ] || continue
  while IFS= read -r line; do
    n=$((n + 1))
    printf '%s\r\n' "$line" >"$work/seeds/case-$n"
  done < <(grep -o '"sentences\{0,1\}": *\(\[[^]]*\]\|"[^"]*"\)' "$cases" \
             | grep -o '[$!][^"]*' | sed 's/\\\\/\\/g')
done
log="$TESTDATA/nmea/irene-geneva-race-2014-06-29.nmea"
if [ -f "$log" ]; then
  for start in 1 2001 40001 90001; do
    sed -n "${start},$((start + 29))p" "$log" >"$work/seeds/log-$start"
  done
fi
if [ "$n" -eq 0 ]; then
  echo "fuzz: no shared test data under $TESTDATA; seeding with a single sentence"
  printf '$IIMWV,145,R,03.8,N,A*18\r\n' >"$work/seeds/min"
fi

echo "fuzz: $(ls "$work/seeds" | wc -l) seed inputs"
per_target=$((TOTAL_SECONDS / ${#TARGETS[@]}))
status=0
for t in "${TARGETS[@]}"; do
  echo "=== fuzz: $t for ${per_target}s"
  export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  "$BUILD/tests/fuzz/$t" -max_total_time="$per_target" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="$BUILD/artifacts/$t-" \
    "$work/corpus" "$work/seeds" || status=1
done
if [ "$status" -ne 0 ]; then
  echo "fuzz: FINDINGS (inputs under $BUILD/artifacts)"
fi
exit "$status"
