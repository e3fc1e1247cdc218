#!/usr/bin/env bash
# Long-run soak of the app (not run by CI): the demo and a real sailing log,
# each in its own app on a private screen, with the clock at 20x and the next
# page shown every 5 s of app time, for MINUTES (default 30: ten hours of
# sailing). Checks that the resident memory grows by less than 5 MB after the
# first minute (the highest reading of the last minute against that of the
# second), that no log line is above warning level and, with --asan (the
# build in build/asan, whose memory is shown but not judged), that the
# sanitizers report nothing.
#
#   bash scripts/soak.sh [MINUTES] [--asan]
set -uo pipefail
cd "$(dirname "$0")/.."

minutes=30
build=build/release
for arg in "$@"; do
  case "$arg" in
    --asan) build=build/asan ;;
    *[!0-9]* | '') echo "usage: soak.sh [MINUTES] [--asan]"; exit 2 ;;
    *) minutes=$arg ;;
  esac
done
app=$build/app/ulvar
log=${ULVAR_TESTDATA_DIR:-../shared/testdata}/nmea/irene-geneva-race-2014-06-29.nmea
[ -x "$app" ] || { echo "no $app: build it first"; exit 2; }
[ -f "$log" ] || { echo "no sailing log at $log"; exit 2; }
seconds=$((minutes * 60))
scale=20
out=$(mktemp -d /tmp/ulvar-soak.XXXXXX)
echo "soak: ${minutes} min at ${scale}x ($((minutes * scale / 60)) h of sailing), results in $out"

if command -v xvfb-run >/dev/null && xvfb-run -a -s "-screen 0 64x64x24" true 2>/dev/null; then
  wrap=(xvfb-run -a -s "-screen 0 1600x1600x24 -nolisten tcp")
  export QT_QPA_PLATFORM=xcb
else
  echo "no X server: the windows are offscreen"
  wrap=()
  export QT_QPA_PLATFORM=offscreen
fi
export ASAN_OPTIONS="halt_on_error=0:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$(pwd)/tests/lsan.supp:print_suppressions=0"

python3 scripts/nmea-replay.py "$log" --speed "$scale" --seconds $((seconds + 60)) \
  >"$out/port" 2>"$out/server.log" &
server=$!
for _ in $(seq 50); do [ -s "$out/port" ] && break; sleep 0.1; done
port=$(cat "$out/port")
[ -n "$port" ] || { echo "the replay server did not start"; kill "$server"; exit 1; }

# One app: NAME, then its own arguments. Writes NAME.log and NAME.rss
# (seconds and kB, every 10 s).
run_app() {
  local name=$1
  shift
  mkdir -p "$out/$name"
  ULVAR_STORAGE_DIR="$out/$name/storage" ULVAR_DOCUMENTS_DIR="$out/$name/documents" \
    "${wrap[@]}" "$app" --device tablet --time-scale "$scale" --cycle-pages 5 \
    --quit-after "$seconds" --cloud-server http://127.0.0.1:9 "$@" >"$out/$name.log" 2>&1 &
  local wrapper=$!
  # Under xvfb-run the app is the wrapper's child.
  local pid=$wrapper
  if [ ${#wrap[@]} -gt 0 ]; then
    pid=""
    for _ in $(seq 100); do
      pid=$(pgrep -P "$wrapper" -x ulvar) && break
      sleep 0.1
    done
  fi
  local t=0
  while kill -0 "$wrapper" 2>/dev/null; do
    if [ -n "$pid" ] && [ -r "/proc/$pid/status" ]; then
      echo "$t $(awk '/VmRSS/ {print $2}' "/proc/$pid/status")" >>"$out/$name.rss"
    fi
    sleep 10
    t=$((t + 10))
  done
  wait "$wrapper"
  echo $? >"$out/$name.exit"
}

status=0
run_app demo --demo &
demo=$!
run_app replay --connect "127.0.0.1:$port" &
replay=$!
wait "$demo" "$replay"
sleep 1
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
sent=$(grep -oE 'sent [0-9]+' "$out/server.log" | head -1 | grep -oE '[0-9]+')
echo "replay server: ${sent:-no} lines sent to the app ($(( ${sent:-0} * 100 / 99550 ))% of the log)"
[ "${sent:-0}" -gt 0 ] || status=1

for name in demo replay; do
  rc=$(cat "$out/$name.exit" 2>/dev/null || echo "?")
  # The allocator hands memory back now and then, so each side of the
  # comparison is the highest reading of a minute: the second minute of the
  # run, and the last.
  end=$(tail -1 "$out/$name.rss" | awk '{print $1}')
  first=$(awk '$1 >= 60 && $1 < 120 && $2 > m {m = $2} END {print m}' "$out/$name.rss")
  last=$(awk -v e="${end:-0}" '$1 > e - 60 && $2 > m {m = $2} END {print m}' "$out/$name.rss")
  peak=$(awk '$1 >= 60 && $2 > m {m = $2} END {print m}' "$out/$name.rss")
  growth=$(( ${last:-0} - ${first:-0} ))
  bad=$(grep -cE '^\[(ERROR|FATAL)\]' "$out/$name.log")
  san=$(grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$out/$name.log")
  echo "$name: exit $rc; RSS highest in the 2nd minute ${first:-?} kB, in the last ${last:-?} kB (growth ${growth} kB, peak ${peak:-?} kB); error lines $bad; sanitizer reports $san"
  [ "$rc" = 0 ] || status=1
  # A sanitizer build keeps freed memory in quarantine (256 MB) and grows
  # until that is full: its memory is shown, not judged.
  if [ "$build" != build/asan ]; then
    [ -n "$first" ] && [ "$growth" -lt 5120 ] || status=1
  fi
  [ "$bad" -eq 0 ] && [ "$san" -eq 0 ] || status=1
  grep -E '^\[(ERROR|FATAL)\]|Sanitizer|runtime error:' "$out/$name.log" | head -5
done
[ "$status" -eq 0 ] && echo "SOAK PASSED" || echo "SOAK FAILED"
exit "$status"
