#!/bin/sh
# The help document is in the program folder and every picture it shows is there too.
# Usage: check_help.sh <app folder>
app=${1:?usage: check_help.sh <app folder>}
help="$app/帮助.html"
[ -f "$help" ] || { echo "missing: $help" >&2; exit 1; }
status=0
for picture in $(grep -o 'src="[^"]*"' "$help" | sed 's/src="\(.*\)"/\1/'); do
  [ -s "$app/$picture" ] || { echo "帮助.html shows $picture, which is not in $app" >&2; status=1; }
done
grep -q '<h2>封装</h2>' "$help" || { echo "帮助.html lacks a tab's section" >&2; status=1; }
exit $status
