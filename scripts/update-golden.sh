#!/usr/bin/env bash
# Rewrites the golden summaries of the data road (tests/golden/*.txt) from the
# current code: run it when a change is meant to move the data, then read the
# diff of tests/golden before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DULVAR_WERROR=ON >/dev/null
cmake --build build/release -j"${JOBS:-4}" --target startup_tests
QT_QPA_PLATFORM=offscreen ULVAR_UPDATE_GOLDEN=1 \
  ULVAR_TESTDATA_DIR="${ULVAR_TESTDATA_DIR:-$(pwd)/../shared/testdata}" \
  build/release/tests/startup/startup_tests --gtest_filter='GoldenRun.*'
git --no-pager diff --stat -- tests/golden || true
