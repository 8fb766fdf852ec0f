#!/bin/sh
# What the progress records cost: mp4box's split by size, cat of two halves, raw H.264 + AAC import and raw
# extraction, and avc2avi and DtsEdit, on a large MP4, each timed with its records and with them switched off
# (TESSELLO_NO_PROGRESS=1). Best of three runs each way (RUNS=n for more), the two ways taking turns; prints the
# change in wall and processor time, and how many records the job wrote per second.
#
#   [RUNS=3] bench/tools/progress_bench.sh [tools folder, default build/app/TOOLS] [size in MB, default 850]
#
# The big file is made quickly: a short clip (about 8 Mbit/s, 25 fps, two B-frames, AAC audio) is encoded once and
# repeated with stream copy. Everything is written to a temporary folder (under $TMPDIR, default /tmp) that is
# removed at the end.
set -eu

TOOLS=${1:-$(dirname "$0")/../../build/app/TOOLS}
SIZE_MB=${2:-850}
RUNS=${RUNS:-3}   # runs each way; on a busy machine more give steadier figures
for tool in mp4box avc2avi DtsEdit; do
  [ -x "$TOOLS/$tool" ] || { echo "$tool not found in $TOOLS (build it first, or pass the tools folder)" >&2; exit 1; }
done
TOOLS=$(cd "$TOOLS" && pwd)
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian: apt-get install time)" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/progress-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
cd "$WORK"

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
smaller() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? 1 : 0 }'; }
# The progress records in a tool's standard error (each ends with a carriage return or a line feed).
records() { tr '\r' '\n' < "$1" | grep -c '^[A-Za-z][A-Za-z ]*: |[= ]*| ([0-9]*/100)$' || true; }

# measure <job> <outputs> <command...>: $RUNS runs with records and as many without, in turns. Before each run the
# outputs (a shell pattern) are removed and the page cache has written back what the run before left dirty. Wall
# time, and the processor time (user + system) that a busy machine disturbs less.
measure() {
  job=$1; outputs=$2; shift 2
  best_on=""; best_off=""; cpu_on=""; cpu_off=""; count=0
  run=0
  while [ $run -lt "$RUNS" ]; do
    run=$((run + 1))
    ways="on off"
    [ $((run % 2)) = 0 ] && ways="off on"   # neither way always goes first
    for way in $ways; do
      rm -f $outputs
      sync
      switch=""
      [ $way = off ] && switch="TESSELLO_NO_PROGRESS=1"
      start=$(now)
      env $switch /usr/bin/time -f "%U %S" -o "$WORK/cpu" "$@" >/dev/null 2>"$WORK/err" ||
        { echo "failed: $*" >&2; cat "$WORK/err" >&2; exit 1; }
      t=$(elapsed "$start" "$(now)")
      cpu=$(awk '{ printf "%.2f", $1 + $2 }' "$WORK/cpu")
      if [ $way = on ]; then
        if [ "$(smaller "$t" "$best_on")" = 1 ]; then best_on=$t; count=$(records "$WORK/err"); fi
        if [ "$(smaller "$cpu" "$cpu_on")" = 1 ]; then cpu_on=$cpu; fi
      else
        if [ -s "$WORK/err" ]; then echo "records written while switched off: $*" >&2; exit 1; fi
        if [ "$(smaller "$t" "$best_off")" = 1 ]; then best_off=$t; fi
        if [ "$(smaller "$cpu" "$cpu_off")" = 1 ]; then cpu_off=$cpu; fi
      fi
    done
  done
  rm -f $outputs
  awk -v job="$job" -v on="$best_on" -v off="$best_off" -v con="$cpu_on" -v coff="$cpu_off" -v n="$count" 'BEGIN {
    printf "%-10s %8.2fs %8.2fs %+7.1f%% %8.2fs %8.2fs %+7.1f%% %8d %10.1f\n", job, on, off, (on - off) / off * 100,
      con, coff, (con - coff) / coff * 100, n, n / on }'
}

echo "making a ${SIZE_MB} MB MP4 ..."
ffmpeg -v error -f lavfi -i "testsrc2=size=640x360:rate=25:duration=10" -f lavfi -i "sine=duration=10" \
  -vf "noise=alls=10:allf=t" -c:v libx264 -preset ultrafast -bf 2 -qp 26 -g 50 -c:a aac -b:a 128k clip.mp4
clip_bytes=$(stat -c %s clip.mp4)
repeats=$(( SIZE_MB * 1048576 / clip_bytes + 1 ))
halves=$(( (repeats + 1) / 2 ))
i=0; : > list.txt; : > half.txt
while [ $i -lt $repeats ]; do
  echo "file 'clip.mp4'" >> list.txt
  [ $i -lt $halves ] && echo "file 'clip.mp4'" >> half.txt
  i=$((i + 1))
done
ffmpeg -v error -f concat -safe 0 -i list.txt -map 0 -c copy big.mp4
ffmpeg -v error -f concat -safe 0 -i half.txt -map 0 -c copy first.mp4
cp first.mp4 second.mp4
ffmpeg -v error -i big.mp4 -map 0:v -c copy -bsf:v h264_mp4toannexb -f h264 in.h264
ffmpeg -v error -i big.mp4 -map 0:a -c copy in.aac
big_bytes=$(stat -c %s big.mp4)
echo "big.mp4: $((big_bytes / 1048576)) MB, $(ffprobe -v error -show_entries format=duration -of csv=p=0 big.mp4) s;" \
  "halves of $(( $(stat -c %s first.mp4) / 1048576 )) MB"
cat big.mp4 first.mp4 second.mp4 in.h264 in.aac > /dev/null   # every run starts from a warm page cache
piece_kb=$(( big_bytes / 1024 / 10 + 1024 ))   # about ten pieces

printf '\n%-10s %28s %28s\n' "" "------ wall time ------" "---- processor time ----"
printf '%-10s %9s %9s %8s %9s %9s %8s %8s %10s\n' job "with" "without" change "with" "without" change records "records/s"
measure "-splits" "big_*.mp4" "$TOOLS/mp4box" -splits "$piece_kb" big.mp4
measure "-cat" "cat.mp4" "$TOOLS/mp4box" -cat first.mp4 -cat second.mp4 cat.mp4
measure "-add raw" "mux.mp4" "$TOOLS/mp4box" -fps 25 -add in.h264 -add in.aac mux.mp4
measure "-raw" "big_track1.h264" "$TOOLS/mp4box" -raw 1 big.mp4
measure "avc2avi" "out.avi" "$TOOLS/avc2avi" -f 25 -i in.h264 -o out.avi
measure "DtsEdit" "times.txt" "$TOOLS/DtsEdit" -tv 2 big.mp4 -o times.txt
