#!/usr/bin/env bash
# Two users and one program folder that both may write (a copy of the built one, group-writable, as a folder
# shared with a group is). One user (root here) plants links under the names of the program's own files
# (Setting.ini, Folders.ini, Info.txt, chapterB.txt, jobs.log) pointing at the other user's files. The other user
# (nobody) then runs `tessello info` and starts the window: both keep their files in that user's own folders, say
# that the folder's tools could be replaced by another user, and no file behind a planted link changes.
#   shared_program_folder_test.sh <built program folder>
set -euo pipefail
built=$1
if [ "$(id -u)" -ne 0 ]; then
  echo "acting as a second user needs root: skipped"
  exit 77
fi

root=$(mktemp -d)
program=
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
chmod 755 "$root"
app=$root/shared
cp -a "$built" "$app"
chgrp -R nogroup "$app"
chmod -R g+w "$app"

home=$root/home
mkdir -p "$home"
names=(Setting.ini Folders.ini Info.txt chapterB.txt jobs.log)
for name in "${names[@]}"; do
  printf '[Setting]\r\nPlayercPath=/bin/false\r\nwords of %s that only their owner may change\r\n' "$name" \
    >"$home/precious-$name"
  rm -rf "${app:?}/$name"  # what runs in the build tree left
  ln -s "$home/precious-$name" "$app/$name"
done
ffmpeg -v error -f lavfi -i testsrc=size=160x120:rate=25:d=1 -c:v libx264 -preset ultrafast -pix_fmt yuv420p \
  "$home/clip.mp4"
chown -R nobody:nogroup "$home"
snapshot() {
  for name in "${names[@]}"; do
    printf '%s -> %s %s\n' "$name" "$(readlink "$app/$name")" "$(sha1sum <"$home/precious-$name")"
  done
}
before=$(snapshot)

as_nobody=(runuser -u nobody -- env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8)
fail() {
  echo "$*" >&2
  exit 1
}

# The command line: a report on standard output, the warning on standard error.
"${as_nobody[@]}" "$app/tessello" info "$home/clip.mp4" >"$root/info.out" 2>"$root/info.err" ||
  fail "tessello info failed: $(cat "$root/info.err")"
grep -q 'Format' "$root/info.out" || fail "tessello info printed no report"
grep -q "other users can write to the folder \"$app\"" "$root/info.err" ||
  fail "tessello info did not warn of the shared folder: $(cat "$root/info.err")"
[ -d "$home/.local/state/tessello" ] || fail "the command line made no folder of the user's own"

# The window: it writes its settings and empties its report file as it starts, then shows the warning.
"${as_nobody[@]}" QT_QPA_PLATFORM=offscreen "$app/tessello" >"$root/window.log" 2>&1 &
program=$!
written() { [ -f "$home/.config/tessello/Setting.ini" ] && [ -f "$home/.local/state/tessello/Info.txt" ]; }
for _ in $(seq 300); do
  written || ! kill -0 "$program" 2>/dev/null && break
  sleep 0.1
done
kill -0 "$program" 2>/dev/null || fail "the window ended by itself: $(cat "$root/window.log")"
kill "$program"
wait "$program" 2>/dev/null || true
program=
written || fail "the window did not keep Setting.ini and Info.txt in the user's own folders"
grep -q PlayercPath "$home/.config/tessello/Setting.ini" && fail "the window read a planted Setting.ini"

after=$(snapshot)
if [ "$before" != "$after" ]; then
  diff <(echo "$before") <(echo "$after") >&2 || true
  fail "a file behind a planted link changed"
fi
echo "the user's files behind ${#names[@]} planted links unchanged; per-user folders used by the command line and the window"
