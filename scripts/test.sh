#!/usr/bin/env bash
# Sets up, builds and runs every test: the source checks (clang-format on the
# changed files, the layering of the libraries), a Release build with -Werror,
# then a Debug build with AddressSanitizer + UndefinedBehaviorSanitizer, then
# the fuzz targets for a bounded time. Exits non-zero on any failure.
# ULVAR_PRUNE_BUILDS=1 removes each build folder once its tests have run.
set -uo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh || exit 1

export QT_QPA_PLATFORM=offscreen
JOBS=${JOBS:-$(nproc)}
status=0

build_and_test() {
  local dir=$1
  shift
  echo "=== ${dir}: configure and build"
  cmake -S . -B "build/${dir}" -G Ninja "$@" >"build-${dir}.log" 2>&1 \
    || { cat "build-${dir}.log"; return 1; }
  rm -f "build-${dir}.log"
  local rc=0
  cmake --build "build/${dir}" -j"${JOBS}" || rc=1
  if [ "$rc" -eq 0 ]; then
    echo "=== ${dir}: tests"
    (cd "build/${dir}" && ctest -j"${JOBS}" --output-on-failure --timeout 600) || rc=1
  fi
  # A sanitizer build with debug info takes gigabytes; a CI machine with a
  # small disk keeps only the build it is working on.
  if [ "${ULVAR_PRUNE_BUILDS:-0}" = 1 ]; then rm -rf "build/${dir}"; fi
  return "$rc"
}

echo "=== source checks"
bash scripts/check-format.sh || status=1
bash scripts/check-layers.sh || status=1

mkdir -p build
build_and_test release -DCMAKE_BUILD_TYPE=Release -DULVAR_WERROR=ON || status=1

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$(pwd)/tests/lsan.supp:print_suppressions=0"
build_and_test asan -DCMAKE_BUILD_TYPE=Debug -DULVAR_SANITIZE=ON -DULVAR_BENCH=OFF || status=1

if [ -d tests/fuzz ]; then
  bash scripts/fuzz.sh || status=1
fi

if [ "$status" -ne 0 ]; then
  echo "TESTS FAILED"
else
  echo "ALL TESTS PASSED"
fi
exit "$status"
