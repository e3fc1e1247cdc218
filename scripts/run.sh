#!/usr/bin/env bash
# Sets up, builds and starts the app. Arguments are passed to the app.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DULVAR_TESTS=OFF -DULVAR_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)"

app=build/release/app/ulvar
if [ ! -x "$app" ]; then
  echo "Built. The app window comes with the display layer; until then there is nothing to run."
  exit 0
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  # No desktop: run offscreen and leave a screenshot instead of a window.
  export QT_QPA_PLATFORM=offscreen
  exec "$app" --screenshot build/ulvar-screenshot.png "$@"
fi
exec "$app" "$@"
