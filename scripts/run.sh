#!/usr/bin/env bash
# Sets up, builds and starts the app. Arguments are passed to the app, which
# runs in the folder the command was given in, so a relative path (such as
# that of --screenshot) is the user's own.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)

bash "$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$ROOT/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DULVAR_TESTS=OFF -DULVAR_BENCH=OFF >/dev/null
cmake --build "$ROOT/build/release" -j"$(nproc)"

app="$ROOT/build/release/app/ulvar"
if [ ! -x "$app" ]; then
  echo "Built. The app window comes with the display layer; until then there is nothing to run."
  exit 0
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  # No desktop: run offscreen and leave a screenshot instead of a window.
  export QT_QPA_PLATFORM=offscreen
  exec "$app" --screenshot "$ROOT/build/ulvar-screenshot.png" "$@"
fi
exec "$app" "$@"
