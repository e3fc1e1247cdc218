#!/usr/bin/env bash
# Counts the instructions per frame of the busiest page (page 3 on the 3:4
# tablet) while the real sailing log flows (bench/startup/FrameBench.cpp) with
# callgrind: 600 frames, only the frames themselves counted (the inclusive
# cost of the function that runs them), not the start-up before them.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/startup-bench.sh

QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$out/frames.cg" \
  "$bench" --benchmark_filter='^once/page3_frames' >"$out/report" 2>&1 || { cat "$out/report"; exit 1; }
ir=$(callgrind_annotate --inclusive=yes "$out/frames.cg" 2>/dev/null |
  grep -E "framesOnce\(" | head -1 | awk '{ gsub(",", "", $1); print $1 }')
frames=$(grep -oE 'frames=[0-9]+' "$out/report" | head -1 | grep -oE '[0-9]+')
awk -v ir="$ir" -v f="$frames" \
  'BEGIN { printf "page 3 on the tablet: %.0f instructions per frame (%d frames)\n", ir / f, f }'
