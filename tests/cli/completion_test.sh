#!/usr/bin/env bash
# The bash completion offers the tasks, and for each task every long option its --help lists (so the two
# cannot drift apart), with bash-completion's helpers stood in for by plain ones.
#   completion_test.sh <completion file> <tessello program>
set -uo pipefail
completion=$1
program=$2

_init_completion() {
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD - 1]:-}
  words=("${COMP_WORDS[@]}")
  cword=$COMP_CWORD
}
_filedir() { :; }
complete() { :; }
# shellcheck source=/dev/null
source "$completion"

offers() {  # offers <word>... : what completing the last word gives
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _tessello
  printf '%s\n' "${COMPREPLY[@]}" | sort -u
}

status=0
[ "$(offers tessello sp)" = split ] || { echo "tessello sp<TAB> does not give split" >&2; status=1; }
[ "$(offers tessello tags --cov)" = --cover ] || { echo "tags --cov<TAB> does not give --cover" >&2; status=1; }
[ -z "$(offers tessello split --size '')" ] || { echo "a size value is completed" >&2; status=1; }
for task in split join extract mux convert tags timecode info; do
  listed=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$task" --help | grep -oE -- '--[a-z0-9][a-z0-9-]*' | sort -u)
  offered=$(offers tessello "$task" --)
  missing=$(comm -23 <(echo "$listed") <(echo "$offered"))
  if [ -n "$missing" ]; then
    echo "tessello $task: --help lists options the completion does not offer:" $missing >&2
    status=1
  fi
done
exit $status
