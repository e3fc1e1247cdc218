#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time, seeded
# with sentences from the shared test data (NMEA) and made-up server bytes
# (WebSocket), the time split between the targets. Exits non-zero on any finding.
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
TARGETS=(nmea_fuzz websocket_fuzz store_fuzz polar_fuzz)
cmake --build "$BUILD" --target "${TARGETS[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/seeds" "$BUILD/artifacts"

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
# The exclusive-or of a text's characters, as two hex digits.
xor_hex() {
  local s=$1 sum=0 i c
  for ((i = 0; i < ${#s}; i++)); do
    printf -v c '%d' "'${s:i:1}"
    sum=$((sum ^ c))
  done
  printf '%02X' "$sum"
}
# Tag-block seeds: case sentences behind IEC 61162-450 tag blocks, good and broken.
t=0
for f in "$work"/seeds/case-*; do
  [ -f "$f" ] || continue
  t=$((t + 1))
  [ $((t % 4)) -eq 0 ] || continue
  tag="s:ulvar$t,c:$((1671620000 + t))"
  printf '\\%s*%s\\%s\n' "$tag" "$(xor_hex "$tag")" "$(cat "$f")" >"$work/seeds/tag-$t"
done
tag="g:1-2-73874,n:157036,s:r003669945,c:1241544035"
printf '\\%s*%s\\$IIMWV,145,R,03.8,N,A*18\r\n' "$tag" "$(xor_hex "$tag")" >"$work/seeds/tag-good"
printf '\\%s*00\\$IIMWV,145,R,03.8,N,A*18\r\n' "$tag" >"$work/seeds/tag-bad-checksum"
printf '\\%s$IIMWV,145,R,03.8,N,A*18\r\n' "$tag" >"$work/seeds/tag-unclosed"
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

echo "fuzz: $(ls "$work/seeds" | wc -l) NMEA seed inputs"

# WebSocket seeds: a server's 101 answer for the fuzzer's fixed key followed by
# frames, and frames alone (text, fragments around a ping, close, 16/64-bit lengths).
ws="$work/seeds-websocket"
mkdir -p "$ws"
accept='HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: keep-alive, Upgrade\r\nSec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\nSec-WebSocket-Protocol: chat\r\n\r\n'
frames='\x81\x05hello\x01\x02He\x89\x01p\x80\x03llo\x88\x02\x03\xe8'
printf "$accept$frames" >"$ws/open-and-frames"
printf 'HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n' >"$ws/refused"
printf "$frames" >"$ws/frames"
printf '\x82\x7e\x00\x80%0128d\x82\x7f\x00\x00\x00\x00\x00\x00\x00\x02ab' 0 >"$ws/lengths"
printf 'wss://cloud.example.com/websocket?x=1\n' >"$ws/uri"

# Polar seeds: the shipped polar files and a small Deckman one; the store
# target writes sound store files of its own into its seed folder.
mkdir -p "$work/seeds-polar_fuzz" "$work/seeds-store_fuzz"
cp data/configs/*.csv "$work/seeds-polar_fuzz/"
printf 'twa 6 8\n6 6 4.1 45 5.0 90 4.6 150\n8 8 5.0 42 6.1 90 5.8 150\n' >"$work/seeds-polar_fuzz/small.d"

# The time budget is shared between the targets.
per_target=$((TOTAL_SECONDS / ${#TARGETS[@]}))
status=0
for t in "${TARGETS[@]}"; do
  case "$t" in
    nmea_fuzz) seeds="$work/seeds" ;;
    websocket_fuzz) seeds="$ws" ;;
    *) seeds="$work/seeds-$t" ;;
  esac
  mkdir -p "$work/corpus-$t"
  echo "=== fuzz: $t for ${per_target}s"
  export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  ULVAR_FUZZ_WRITE_SEEDS="$work/seeds-store_fuzz" \
    "$BUILD/tests/fuzz/$t" -max_total_time="$per_target" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="$BUILD/artifacts/$t-" \
    "$work/corpus-$t" "$seeds" || status=1
done
if [ "$status" -ne 0 ]; then
  echo "fuzz: FINDINGS (inputs under $BUILD/artifacts)"
fi
exit "$status"
