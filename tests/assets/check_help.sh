#!/bin/sh
# The help documents (Chinese and English) are in the program folder, every picture they show is there
# too, and each has the tabs' sections; the English one has no Chinese left in it, neither in its text nor in
# its name, and shows pictures of its own (the English window), never the Chinese help's.
# Usage: check_help.sh <app folder>
app=${1:?usage: check_help.sh <app folder>}
status=0
pictures() { grep -o 'src="[^"]*"' "$1" | sed 's/src="\(.*\)"/\1/'; }
# document name, a tab's section it must have
for entry in '帮助.html <h2>封装</h2>' 'help_en.html <h2>Mux</h2>'; do
  name=${entry%% *}
  section=${entry#* }
  help="$app/$name"
  [ -f "$help" ] || { echo "missing: $help" >&2; status=1; continue; }
  for picture in $(pictures "$help"); do
    [ -s "$app/$picture" ] || { echo "$name shows $picture, which is not in $app" >&2; status=1; }
  done
  grep -qF "$section" "$help" || { echo "$name lacks a tab's section" >&2; status=1; }
done
if LC_ALL=C.UTF-8 grep -nP '\p{Han}' "$app/help_en.html" >&2; then
  echo "help_en.html has Chinese text left" >&2
  status=1
fi
for picture in $(pictures "$app/help_en.html"); do
  for chinese in $(pictures "$app/帮助.html"); do
    if [ "$picture" = "$chinese" ] || cmp -s "$app/$picture" "$app/$chinese"; then
      echo "help_en.html shows $picture, a picture of the Chinese help ($chinese)" >&2
      status=1
    fi
  done
done
exit $status
