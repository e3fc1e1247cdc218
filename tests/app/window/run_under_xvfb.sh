#!/usr/bin/env bash
# Runs the real-window acceptance test on a private Xvfb screen large enough
# for the tablet at full size. Without an X server to start it is skipped
# (exit 77), saying why.
set -uo pipefail
binary=$1
shift
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIPPED: no X server: xvfb-run or Xvfb is not installed (scripts/install-deps.sh installs them)"
  exit 77
fi
# Can a server start at all here? (no /tmp/.X11-unix, no sockets...)
if ! xvfb-run -a -s "-screen 0 64x64x24" true >/dev/null 2>&1; then
  echo "SKIPPED: no X server: Xvfb cannot start on this machine"
  exit 77
fi
# The X keyboard library reads its names with strndup over buffers that
# are not NUL-terminated, which is sound but what strict string checks flag.
if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS="${ASAN_OPTIONS}:strict_string_checks=0"; fi
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 2400x2400x24 -nolisten tcp" "$binary" "$@"
