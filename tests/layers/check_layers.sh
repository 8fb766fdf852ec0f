#!/bin/sh
# Checks that every include in gui/ points down the layers:
#   services, runner -> commands -> controls -> operations -> cli -> dialogs -> appearance -> main
# that the job sources (records and steps) include no widget header, and that the command line includes
# no page.
# Usage: check_layers.sh <gui folder>
gui=${1:?usage: check_layers.sh <gui folder>}
status=0

allowed() {
  case $1 in
    services) echo "services" ;;
    runner) echo "runner" ;;
    commands) echo "commands runner" ;;
    controls) echo "controls" ;;
    operations) echo "operations commands runner services controls" ;;
    cli) echo "cli operations commands runner services" ;;
    dialogs) echo "dialogs operations commands runner services controls appearance" ;;
    appearance) echo "appearance services controls" ;;
    main) echo "main cli dialogs appearance operations commands runner services controls" ;;
    *) echo "" ;;
  esac
}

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
