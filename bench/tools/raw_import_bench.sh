#!/bin/sh
# mp4box's import of a raw H.264 stream (`mp4box -add x.h264 out.mp4`) against `ffmpeg -i x.h264 -c copy
# out.mp4` on the same stream: best wall and processor time of three runs each (RUNS=n for more), the two
# taking turns, the ratio mp4box/ffmpeg, and each one's peak memory. One stream per size given.
#
#   [RUNS=3] bench/tools/raw_import_bench.sh [tools folder, default build/app/TOOLS] [size in MB ...]
#
# Sizes default to 200; `... build/app/TOOLS 200 1024` adds a 1 GB stream. The stream is made quickly: a short
# clip (about 8 Mbit/s, 25 fps, two B-frames, an IDR picture every 2 s) is encoded once and repeated, so it holds
# some 25 000 pictures per GB. Everything is written to a temporary folder (under $TMPDIR, default /tmp) that
# is removed at the end.
set -eu

TOOLS=${1:-$(dirname "$0")/../../build/app/TOOLS}
[ $# -gt 0 ] && shift
SIZES=${*:-200}
RUNS=${RUNS:-3}
[ -x "$TOOLS/mp4box" ] || { echo "mp4box not found in $TOOLS (build it first, or pass the tools folder)" >&2; exit 1; }
TOOLS=$(cd "$TOOLS" && pwd)
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian: apt-get install time)" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/raw-import-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
cd "$WORK"

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
smaller() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? 1 : 0 }'; }
larger() { awk -v a="$1" -v b="$2" 'BEGIN { print (a > b) ? a : b }'; }

# run <who> <command...>: one timed run; the output out.mp4 is removed before it and the page cache has written
# back what the run before left dirty. Keeps the best wall and processor time and the largest peak memory (kB)
# in best_<who>, cpu_<who> and rss_<who>.
run() {
  who=$1; shift
  rm -f out.mp4
  sync
  start=$(now)
  /usr/bin/time -f "%U %S %M" -o time.txt "$@" >/dev/null 2>err.txt || { echo "failed: $*" >&2; cat err.txt >&2; exit 1; }
  t=$(elapsed "$start" "$(now)")
  cpu=$(awk '{ printf "%.2f", $1 + $2 }' time.txt)
  rss=$(awk '{ print $3 }' time.txt)
  eval "best=\${best_$who:-}; least=\${cpu_$who:-}; peak=\${rss_$who:-0}"
  [ "$(smaller "$t" "$best")" = 1 ] && eval "best_$who=$t"
  [ "$(smaller "$cpu" "$least")" = 1 ] && eval "cpu_$who=$cpu"
  eval "rss_$who=$(larger "$rss" "$peak")"
}

echo "making the clip ..."
ffmpeg -v error -f lavfi -i "testsrc2=size=640x360:rate=25:duration=10" -vf "noise=alls=10:allf=t" \
  -c:v libx264 -preset ultrafast -bf 2 -qp 26 -g 50 -f h264 clip.h264
clip_bytes=$(stat -c %s clip.h264)

printf '\n%6s %8s %9s %9s %7s %9s %9s %7s %11s %11s\n' MB pictures mp4box ffmpeg ratio "cpu mp4box" "cpu ffmpeg" ratio \
  "mp4box peak" "ffmpeg peak"
for size in $SIZES; do
  repeats=$(( size * 1048576 / clip_bytes + 1 ))
  i=0; : > x.h264
  while [ $i -lt $repeats ]; do cat clip.h264 >> x.h264; i=$((i + 1)); done
  cat x.h264 > /dev/null   # every run starts from a warm page cache
  pictures=$(( repeats * 250 ))
  best_box=""; best_ff=""; cpu_box=""; cpu_ff=""; rss_box=0; rss_ff=0
  n=0
  while [ $n -lt "$RUNS" ]; do
    n=$((n + 1))
    if [ $((n % 2)) = 1 ]; then   # neither goes first every time
      run box "$TOOLS/mp4box" -add x.h264 out.mp4
      run ff ffmpeg -v error -i x.h264 -c copy out.mp4
    else
      run ff ffmpeg -v error -i x.h264 -c copy out.mp4
      run box "$TOOLS/mp4box" -add x.h264 out.mp4
    fi
  done
  awk -v mb=$(( $(stat -c %s x.h264) / 1048576 )) -v p=$pictures -v b="$best_box" -v f="$best_ff" -v cb="$cpu_box" \
    -v cf="$cpu_ff" -v rb="$rss_box" -v rf="$rss_ff" 'BEGIN {
    printf "%6d %8d %8.2fs %8.2fs %6.2fx %9.2fs %9.2fs %6.2fx %8d MB %8d MB\n", mb, p, b, f, b / f, cb, cf, cb / cf,
      rb / 1024, rf / 1024 }'
  rm -f x.h264 out.mp4
done
