#!/bin/sh
# The help documents (Chinese and English) are in the program folder, every picture they show is there
# too, and each has the tabs' sections; the English one has no Chinese left in it.
# Usage: check_help.sh <app folder>
app=${1:?usage: check_help.sh <app folder>}
status=0
# document name, a tab's section it must have
for entry in '帮助.html <h2>封装</h2>' '帮助_en.html <h2>Mux</h2>'; do
  name=${entry%% *}
  section=${entry#* }
  help="$app/$name"
  [ -f "$help" ] || { echo "missing: $help" >&2; status=1; continue; }
  for picture in $(grep -o 'src="[^"]*"' "$help" | sed 's/src="\(.*\)"/\1/'); do
    [ -s "$app/$picture" ] || { echo "$name shows $picture, which is not in $app" >&2; status=1; }
  done
  grep -qF "$section" "$help" || { echo "$name lacks a tab's section" >&2; status=1; }
done
if LC_ALL=C.UTF-8 grep -nP '\p{Han}' "$app/帮助_en.html" >&2; then
  echo "帮助_en.html has Chinese text left" >&2
  status=1
fi
exit $status
