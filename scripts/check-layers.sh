#!/usr/bin/env bash
# Checks the layering of the libraries (one per folder of src/, plus app/):
#  - each includes only the libraries below it, and of its own layer only the
#    few siblings named below, and its CMake dependencies say the same;
#  - the libraries above the data side (and the app) never call a service's
#    instance() or an install function: wiring is the composition root's,
#    src/startup, alone.
# Exits non-zero and names every breach.
set -uo pipefail
cd "$(dirname "$0")/.."

# Bottom to top. Each library may use every library of the layers below it.
LAYERS=(
  "base"
  "core display"
  "nmea ais"
  "hub"
  "link logs derived polar"
  "shell alarms cloud"
  "ui instruments"
  "gauges"
  "startup"
  "app"
)
# The sibling edges inside one layer, "from:to", each with its reason:
#  link:logs        the link writes what it receives into the NMEA log
#  polar:derived    the performance calculator is one of the engine's calculators
#  shell:alarms     the menu's settings sections set the data sound
#  shell:cloud      the menu's sign-in and log sections use the cloud client
#  instruments:ui   the instrument framework builds on the UI kit (pages, fonts, lists)
SIBLINGS="link:logs polar:derived shell:alarms shell:cloud instruments:ui"
# Libraries that never depend on the display layer (nor on anything drawn on it).
NO_DISPLAY="shell alarms cloud"
# Libraries that never call instance() or an install function.
NO_WIRING="shell alarms cloud ui instruments gauges app"

declare -A LAYER_OF
for i in "${!LAYERS[@]}"; do
  for lib in ${LAYERS[$i]}; do LAYER_OF[$lib]=$i; done
done

failures=0
fail() {
  echo "layers: $*"
  failures=$((failures + 1))
}

# May `from` use `to`?
allowed() {
  local from=$1 to=$2
  [ "$from" = "$to" ] && return 0
  [ -n "${LAYER_OF[$to]:-}" ] || return 1
  case " $NO_DISPLAY " in
    *" $from "*) case " display ui instruments gauges " in *" $to "*) return 1 ;; esac ;;
  esac
  [ "${LAYER_OF[$to]}" -lt "${LAYER_OF[$from]}" ] && return 0
  case " $SIBLINGS " in *" $from:$to "*) return 0 ;; esac
  return 1
}

dir_of() {
  case $1 in
    app) echo app ;;
    *) echo "src/$1" ;;
  esac
}

for path in src/*/ app/; do
  lib=$(basename "$path")
  if [ -z "${LAYER_OF[$lib]:-}" ]; then
    fail "$path is not in the layer table of scripts/check-layers.sh"
    continue
  fi
  dir=$(dir_of "$lib")
  # Includes of other libraries: #include "lib/File.h".
  while IFS=: read -r file line text; do
    to=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
    [ -n "${LAYER_OF[$to]:-}" ] || continue
    allowed "$lib" "$to" || fail "$file:$line: $lib includes $to ($text)"
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$dir" \
             --include='*.h' --include='*.cpp')
  # CMake dependencies: every ulvar_<lib> named in the folder's CMakeLists.txt.
  if [ -f "$dir/CMakeLists.txt" ]; then
    for dep in $(sed 's/#.*//' "$dir/CMakeLists.txt" | grep -oE '\bulvar_[a-z]+\b' | sort -u); do
      to=${dep#ulvar_}
      [ "$to" = "$lib" ] && continue
      [ -n "${LAYER_OF[$to]:-}" ] || continue
      allowed "$lib" "$to" || fail "$dir/CMakeLists.txt: $lib depends on $to"
    done
  fi
  # Wiring: calls of instance()/getInstance() and of install functions, but
  # not the declarations and definitions of a library's own single instances.
  case " $NO_WIRING " in
    *" $lib "*)
      while IFS=: read -r file line text; do
        code=${text%%//*}
        grep -qE '\b(instance|getInstance)\(\)|\binstall[A-Za-z]*\(' <<<"$code" || continue
        # A declaration or definition names a type right before the name.
        calls=$(sed -E 's/(\bvoid|[A-Za-z_>][[:space:]]*[&*])[[:space:]]*([A-Za-z_]+::)?(instance|getInstance|install[A-Za-z]*)\(//g' <<<"$code")
        # Qt's own process-wide objects (QNetworkInformation::instance()) are
        # platform services, not ours to wire.
        calls=$(sed -E 's/\bQ[A-Za-z]+::instance\(\)//g' <<<"$calls")
        grep -qE '\b(instance|getInstance)\(\)|\binstall[A-Za-z]*\(' <<<"$calls" || continue
        fail "$file:$line: $lib reaches a service itself ($(sed -E 's/^[[:space:]]+//' <<<"$code"))"
      done < <(grep -rnE '\b(instance|getInstance)\(\)|\binstall[A-Za-z]*\(' "$dir" \
                 --include='*.h' --include='*.cpp')
      ;;
  esac
done

if [ "$failures" -ne 0 ]; then
  echo "layers: $failures breach(es)"
  exit 1
fi
echo "layers: every library keeps to its layer"
