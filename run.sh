#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything into build/app, then
#   ./run.sh        starts Tessello
#   ./run.sh test   runs every test (ctest's summary ends the output)
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-run}

install_packages() {
  local wanted missing=()
  wanted=$(cat packages/*.txt | sed 's/#.*//' | tr -s ' \n' '\n' | sort -u)
  for p in $wanted; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The program and its tools; the tests and benchmarks only when the tests are asked for.
build() {
  local tests=OFF
  [ "$mode" = test ] && tests=ON
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTESSELLO_TESTS=$tests >/dev/null
  cmake --build build -j"$(nproc)"
}

install_packages
build

case "$mode" in
  test)
    export QT_QPA_PLATFORM=offscreen
    cd build
    ctest --output-on-failure -j"$(nproc)"
    ;;
  run)
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      echo "Tessello is built (build/app/tessello) but there is no display to open its window on." >&2
      echo "Start it from a desktop session, or try the converter: build/app/TOOLS/Horlex" >&2
      exit 1
    fi
    exec build/app/tessello "${@:2}"
    ;;
  *)
    echo "usage: ./run.sh [test]" >&2
    exit 2
    ;;
esac
