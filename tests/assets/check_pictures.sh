#!/bin/sh
# The picture program draws every picture of the current window in each language, so that the help's pictures
# can always be taken again (assets/pictures/make_help_pictures.sh). Usage: check_pictures.sh <program> <app folder>
program=${1:?usage: check_pictures.sh <program> <app folder>}
app=${2:?usage: check_pictures.sh <program> <app folder>}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for language in en zh zh_TW; do
  "$program" "$app" "$work/$language" "$language" >/dev/null 2>"$work/$language.log" || {
    cat "$work/$language.log" >&2
    echo "$language: the picture program failed" >&2
    status=1
  }
  for picture in split join extract mux convert tags opacity menu progress finish console converter chapters; do
    [ -s "$work/$language/$picture.png" ] || { echo "$language: no $picture.png" >&2; status=1; }
  done
done
# The two languages' windows differ: the English pictures are not copies of the Chinese ones.
cmp -s "$work/en/split.png" "$work/zh/split.png" && { echo "English and Chinese pictures are the same" >&2; status=1; }
exit $status
