#!/usr/bin/env bash
# Counts the instructions per sentence of the data road through the app's
# wiring (bench/startup/RoadBench.cpp) with callgrind: parse only, parse only
# with 56 AIS targets in the store, and the full road. Each is one pass over
# the real sailing log; only the pass itself is counted (the inclusive cost of
# the function that runs it), not the set-up.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/startup-bench.sh

for case in parse_only:parseOnce parse_only_56_targets:parseOnce full_road:fullRoadOnce; do
  name=${case%%:*}
  fn=${case#*:}
  report=$(QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind \
    --callgrind-out-file="$out/$name.cg" "$bench" --benchmark_filter="^once/${name}/" 2>&1)
  ir=$(callgrind_annotate --inclusive=yes "$out/$name.cg" 2>/dev/null |
    grep -E "::${fn}\(" | head -1 | awk '{ gsub(",", "", $1); print $1 }')
  sentences=$(grep -oE 'sentences=[0-9.]+k' <<<"$report" | head -1 | grep -oE '[0-9.]+')
  awk -v n="$name" -v ir="$ir" -v s="$sentences" \
    'BEGIN { printf "%-24s %8.0f instructions per sentence (%d sentences)\n", n, ir / (s * 1000), s * 1000 }'
done
