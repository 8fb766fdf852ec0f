#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks what a machine would install from it:
# the program folder with every tool, the launcher, the menu entry, the icons, the metadata, the MIME
# type; nothing the program writes at run time; and the run-time dependencies.
#   package_test.sh <build folder>
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log" >&2
  exit 1
}
deb=$(ls "$out"/tessello_*_amd64.deb)
contents=$(dpkg-deb -c "$deb" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }')
depends=$(dpkg-deb -f "$deb" Depends)
status=0
for entry in \
  "./usr/bin/tessello -> ../lib/tessello/tessello" \
  ./usr/lib/tessello/tessello \
  ./usr/lib/tessello/TOOLS/mp4box ./usr/lib/tessello/TOOLS/xcopy ./usr/lib/tessello/TOOLS/Horlex \
  ./usr/lib/tessello/TOOLS/DtsEdit ./usr/lib/tessello/TOOLS/DTSRepair ./usr/lib/tessello/TOOLS/avc2avi \
  ./usr/lib/tessello/TOOLS/mp4tags ./usr/lib/tessello/TOOLS/SubResync/SubResync \
  "./usr/lib/tessello/TOOLS/MediaInfo -> /usr/bin/mediainfo" "./usr/lib/tessello/TOOLS/sed -> /usr/bin/sed" \
  ./usr/lib/tessello/SKIN/back.gif ./usr/lib/tessello/SKIN/back@2x.png ./usr/lib/tessello/AUDIO/JS.WAV \
  ./usr/lib/tessello/帮助.html \
  ./usr/lib/tessello/help_en.html ./usr/lib/tessello/help/join.png ./usr/lib/tessello/help/en/join.png \
  ./usr/share/applications/org.tessello.Tessello.desktop ./usr/share/metainfo/org.tessello.Tessello.metainfo.xml \
  ./usr/share/mime/packages/tessello-h264.xml \
  ./usr/share/man/man1/tessello.1.gz ./usr/share/bash-completion/completions/tessello \
  ./usr/share/icons/hicolor/16x16/apps/org.tessello.Tessello.png \
  ./usr/share/icons/hicolor/48x48/apps/org.tessello.Tessello.png \
  ./usr/share/icons/hicolor/256x256/apps/org.tessello.Tessello.png; do
  grep -qxF -- "$entry" <<<"$contents" || {
    echo "missing from the package: $entry" >&2
    status=1
  }
done
for written in Setting.ini Info.txt chapterB.txt raw.txt file.bat add.mp4 test.mp4; do
  if grep -q "/$written\$" <<<"$contents"; then
    echo "the package carries a file the program writes: $written" >&2
    status=1
  fi
done
for package in mediainfo libqt6widgets6 libqt6multimedia6 libopencc1.1 libavformat59; do
  grep -q "\b$package\b" <<<"$depends" || {
    echo "the package does not depend on $package: $depends" >&2
    status=1
  }
done
exit $status
