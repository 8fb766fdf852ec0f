#!/bin/sh
# Checks that every include in gui/ points down the layers that gui/LAYERS lists, that the job sources
# (records and steps) include no widget header, and that the command line includes no page.
# Usage: check_layers.sh <gui folder>
gui=${1:?usage: check_layers.sh <gui folder>}
status=0

# The folders a folder may include from: its line in gui/LAYERS ("folder: itself and those below it").
allowed() { sed -n "s/^$1: *//p" "$gui/LAYERS"; }

for folder in $(find "$gui" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort); do
  [ -n "$(allowed "$folder")" ] || { echo "gui/$folder/ has no line in gui/LAYERS" >&2; status=1; }
done

for file in $(find "$gui" -name '*.h' -o -name '*.cpp' | sort); do
  relative=${file#"$gui"/}
  layer=${relative%%/*}
  ok=$(allowed "$layer")
  for target in $(sed -n 's/^#include "\([a-z]*\)\/.*"/\1/p' "$file" | sort -u); do
    case " $ok " in
      *" $target "*) ;;
      *) echo "$relative includes from $target/, which lies above $layer/" >&2; status=1 ;;
    esac
  done
done

# The jobs library links Qt Core only; its sources are the ones listed for tessello_jobs.
jobs=$(sed -n '/add_library(tessello_jobs/,/)/p' "$gui/operations/CMakeLists.txt" | tr ' ' '\n' | grep -E '\.(h|cpp)$')
for source in $jobs; do
  if grep -nE '#include <(Qt(Widgets|Gui)/)?Q(Widget|Label|LineEdit|Pixmap|Image|MessageBox|Dialog|Application|Painter)' \
      "$gui/operations/$source"; then
    echo "operations/$source: a job source includes a widget or GUI header" >&2
    status=1
  fi
done
# The command line runs without a display: no page, no widget.
for file in $(find "$gui/cli" -name '*.h' -o -name '*.cpp' 2>/dev/null | sort); do
  if grep -nE '#include ("operations/[a-z]+/[A-Za-z]*Page\.h"|"operations/(TabPages|common/(TabPage|PageLayout))\.h"|<(QtWidgets/)?Q(Widget|Application|MessageBox|Dialog)>)' "$file"; then
    echo "${file#"$gui"/}: the command line includes a page or a widget header" >&2
    status=1
  fi
done
exit $status
