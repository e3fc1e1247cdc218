#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix elsewhere, and
# runs the installed app offscreen: it must start, find its app folder under
# the prefix (not the build tree's), and draw exactly what the build tree's app
# draws, fonts and generated pictures included.
# Usage: install_test.sh BUILD_DIR BUILD_TREE_APP
set -uo pipefail
build=$1
built_app=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 \
  || { cat "$work/install.log"; fail "cmake --install failed"; }
# Any prefix: the installed app finds its folder from where it is.
mv "$work/prefix" "$work/moved" || fail "cannot move the prefix"
app="$work/moved/bin/ulvar"
share="$work/moved/share/ulvar"
[ -x "$app" ] || fail "no executable at bin/ulvar"
for f in ulvar-app.xml configs/alarms.xml configs/sys.xml configs/demo.nmea \
  configs/demo_polar.csv stages/3_4 assets/fonts/B612-Regular.otf \
  assets/fonts/B612-Bold.otf assets/textures/launch.png assets/instruments assets/speech \
  assets/fxes; do
  [ -e "$share/$f" ] || fail "the installed app folder lacks $f"
done

export QT_QPA_PLATFORM=offscreen
script="frames 20; drag 300 240 20 240; drag 300 240 20 240; frames 10"
run() { # APP STORAGE PICTURE
  ULVAR_STORAGE_DIR="$work/$2" ULVAR_DOCUMENTS_DIR="$work/docs" \
    "$1" --script "$script" --screenshot "$work/$3" >"$work/$2.out" 2>"$work/$2.err"
}
run "$app" installed installed.png || { cat "$work/installed.err"; fail "the installed app failed"; }
# Warnings name files that could not be read; errors other than the start-up
# report of services still missing are faults.
if grep -E '^\[(WARN|FATAL)\]|^\[ERROR\]' "$work/installed.err" \
  | grep -vE 'service not installed: |service stand-in: '; then
  fail "the installed app logged the lines above"
fi
run "$built_app" built built.png || { cat "$work/built.err"; fail "the build tree's app failed"; }
cmp -s "$work/installed.png" "$work/built.png" \
  || fail "the installed app draws another picture than the build tree's"

# The pictures are read from the prefix: take them away and it says so there.
rm -rf "$share/assets/textures"
run "$app" stripped stripped.png
grep -qF "$share/assets/textures/launch.png" "$work/stripped.err" \
  || { cat "$work/stripped.err"; fail "the installed app did not read its pictures from the prefix"; }
echo "installed app ran from $work/moved and found its app folder"
