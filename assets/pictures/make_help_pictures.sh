#!/bin/sh
# Takes the help documents' pictures from the current window, in each language: the Chinese help's into
# assets/help/, the English help's into assets/help/en/. Run by hand after the window changes; the pictures it
# writes are committed and the build only copies them.
#   assets/pictures/make_help_pictures.sh [build folder]      (default: build)
# It builds the picture program (tessello_pictures) first. Under Xvfb when xvfb-run is there, else on Qt's
# offscreen platform, which draws the same widgets without a display.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$(dirname "$here")")
build=$(cd "${1:-$root/build}" && pwd)
cmake --build "$build" --target tessello_pictures tessello >/dev/null
program="$build/assets/tessello_pictures"
app="$build/app"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shoot() {  # language, folder
  if command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x800x24" "$program" "$app" "$work/$1" "$1" >/dev/null
  else
    QT_QPA_PLATFORM=offscreen "$program" "$app" "$work/$1" "$1" >/dev/null 2>&1
  fi
  mkdir -p "$2"
  for picture in split join extract mux convert tags opacity menu; do
    cp "$work/$1/$picture.png" "$2/$picture.png"
  done
  echo "$2"
}

shoot zh "$root/assets/help"
shoot en "$root/assets/help/en"
