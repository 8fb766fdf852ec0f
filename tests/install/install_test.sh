#!/usr/bin/env bash
# Installs the build into a temporary prefix, as a package would, and uses it as a user who cannot
# write the program folder: the installed program starts and keeps its files in the user's folders,
# the window test (copied into the program folder) keeps a preference over a restart and joins three
# files with the real tools, and the program folder is byte for byte what was installed.
#   install_test.sh <build folder> <installed_program_test>
set -euo pipefail
build=$1
scenario=$2

root=$(mktemp -d)
cleanup() {
  chmod -R u+w "$root" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
chmod 755 "$root"
prefix=$root/usr
cmake --install "$build" --prefix "$prefix" >/dev/null
app=$prefix/lib/tessello
if ! [ -x "$app/tessello" ] || ! [ -x "$app/TOOLS/mp4box" ] || ! [ -L "$app/TOOLS/MediaInfo" ]; then
  echo "the program folder is incomplete:" >&2
  find "$app" >&2
  exit 1
fi
cp "$scenario" "$app/installed_program_test"

home=$root/home
mkdir -p "$home"
# Root may write anywhere: the user is then nobody, who does not own the program folder.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$home"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
chmod -R a-w "$app"
snapshot() { (cd "$app" && find . -printf '%p %y %s %m %l %T@\n' | sort && find . -type f -exec sha1sum {} + | sort); }
before=$(snapshot)

user_env=(env -i PATH=/usr/bin:/bin HOME="$home" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8)

# The installed program, started through its launcher: it runs until stopped, and writes its settings
# and its (empty) report into the user's folders as it starts.
"${as_user[@]}" "${user_env[@]}" "$prefix/bin/tessello" >"$root/program.log" 2>&1 &
program=$!
written() { [ -f "$home/.config/tessello/Setting.ini" ] && [ -f "$home/.local/state/tessello/Info.txt" ]; }
for _ in $(seq 300); do
  written || ! kill -0 "$program" 2>/dev/null && break
  sleep 0.1
done
if ! kill -0 "$program" 2>/dev/null; then
  status=0
  wait "$program" || status=$?
  echo "the installed program ended by itself (status $status):" >&2
  cat "$root/program.log" >&2
  exit 1
fi
kill "$program"
wait "$program" 2>/dev/null || true
written || {
  echo "the installed program did not write ~/.config/tessello/Setting.ini and ~/.local/state/tessello/Info.txt" >&2
  exit 1
}

"${as_user[@]}" "${user_env[@]}" "$app/installed_program_test"

# The command line as that user with no display at all: Horlex through the launcher, the output in the
# user's own folder; the manual page and the bash completion are where man and bash look.
cp "$(dirname "$0")/../../converter/sample/timecodes_v2.txt" "$home/v2.txt"
chown nobody "$home/v2.txt" 2>/dev/null || true
"${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 \
  "$prefix/bin/tessello" timecode "$home/v2.txt" "$home/v1.txt" --fps 25 -q || {
  echo "tessello timecode failed as an installed program" >&2
  exit 1
}
head -1 "$home/v1.txt" | grep -q '^# timecode format v1' || {
  echo "tessello timecode wrote no v1 file" >&2
  exit 1
}
for file in share/man/man1/tessello.1.gz share/bash-completion/completions/tessello; do
  [ -s "$prefix/$file" ] || {
    echo "not installed: $file" >&2
    exit 1
  }
done

after=$(snapshot)
if [ "$before" != "$after" ]; then
  echo "the program folder changed:" >&2
  diff <(echo "$before") <(echo "$after") >&2 || true
  exit 1
fi
echo "installed program folder unchanged; user files:"
(cd "$home" && find . -type f | sort)
