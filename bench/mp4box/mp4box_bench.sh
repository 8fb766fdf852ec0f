#!/bin/sh
# Times mp4box's -split, -splits, -splitx, -cat, -raw, -rem, -3gp and the raw H.264 + AAC import on a large
# MP4 against cp of the same bytes and against the ffmpeg command line doing the same job in the same run, and
# prints the ratios and each run's peak memory.
#
#   bench/mp4box/mp4box_bench.sh [path/to/mp4box] [size in MB, default 1024]
#
# The big file is made quickly: a short clip (about 8 Mbit/s, 25 fps, two B-frames, AAC audio) is encoded once and repeated
# with stream copy, so the file holds some 25 000 video and 45 000 audio samples per GB. Everything is
# written to a temporary folder (under $TMPDIR, default /tmp) that is removed at the end.
set -eu

MP4BOX=${1:-$(dirname "$0")/../../build/app/TOOLS/mp4box}
SIZE_MB=${2:-1024}
[ -x "$MP4BOX" ] || { echo "mp4box not found at $MP4BOX (build it first, or pass its path)" >&2; exit 1; }
MP4BOX=$(cd "$(dirname "$MP4BOX")" && pwd)/$(basename "$MP4BOX")

WORK=$(mktemp -d "${TMPDIR:-/tmp}/mp4box-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
cd "$WORK"

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
# timed <outputs> <command...>: the best wall time in seconds of three runs. Before each run the outputs
# (a shell pattern) are removed and the page cache has written back what the run before left dirty. The
# largest peak memory (kB) of the three runs is left in $WORK/rss.
timed() {
  outputs=$1; shift
  best=""
  peak=0
  for run in 1 2 3; do
    rm -f $outputs
    sync
    start=$(now)
    /usr/bin/time -f %M -o "$WORK/rss1" "$@" >/dev/null 2>"$WORK/err" || { echo "failed: $*" >&2; cat "$WORK/err" >&2; exit 1; }
    t=$(elapsed "$start" "$(now)")
    best=$(awk -v a="$t" -v b="${best:-$t}" 'BEGIN { print (a < b ? a : b) }')
    peak=$(awk -v a="$(tail -n 1 "$WORK/rss1")" -v b="$peak" 'BEGIN { print (a > b ? a : b) }')
  done
  rm -f $outputs
  echo "$peak" > "$WORK/rss"
  echo "$best"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "making a ${SIZE_MB} MB MP4 ..."
ffmpeg -v error -f lavfi -i "testsrc2=size=640x360:rate=25:duration=10" -f lavfi -i "sine=duration=10" \
  -vf "noise=alls=10:allf=t" -c:v libx264 -preset ultrafast -bf 2 -qp 26 -g 50 -c:a aac -b:a 128k clip.mp4
clip_bytes=$(stat -c %s clip.mp4)
repeats=$(( SIZE_MB * 1048576 / clip_bytes + 1 ))
i=0; : > list.txt
while [ $i -lt $repeats ]; do echo "file 'clip.mp4'" >> list.txt; i=$((i + 1)); done
ffmpeg -v error -f concat -safe 0 -i list.txt -map 0 -c copy big.mp4
big_bytes=$(stat -c %s big.mp4)
duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 big.mp4)
echo "big.mp4: $((big_bytes / 1048576)) MB, ${duration} s"
cat big.mp4 > /dev/null   # every run below starts from a warm page cache

piece_seconds=$(awk -v d="$duration" 'BEGIN { printf "%d", d / 10 + 1 }')   # about ten pieces
piece_kb=$(( big_bytes / 1024 / 10 + 1024 ))

printf '\n%-10s %10s %10s %10s %10s %10s %12s\n' job mp4box cp ffmpeg "vs cp" "vs ffmpeg" "mp4box peak"
report() {  # job mp4box cp ffmpeg (the mp4box run must be the last one timed)
  printf '%-10s %9.2fs %9.2fs %9.2fs %9sx %9sx %9d MB\n' "$1" "$2" "$3" "$4" "$(ratio "$2" "$3")" "$(ratio "$2" "$4")" \
    $(( $(cat "$WORK/rss") / 1024 ))
}

t_cp=$(timed "copy.mp4" cp big.mp4 copy.mp4)
t_cp2=$(timed "copy2.mp4" sh -c 'cat big.mp4 big.mp4 > copy2.mp4')

t_ff_seg=$(timed "ff_*.mp4" ffmpeg -v error -i big.mp4 -map 0 -c copy -f segment -segment_time "$piece_seconds" \
  -reset_timestamps 1 ff_%03d.mp4)

t=$(timed "big_*.mp4" "$MP4BOX" -split "$piece_seconds" big.mp4)
report "-split" "$t" "$t_cp" "$t_ff_seg"

t=$(timed "big_*.mp4" "$MP4BOX" -splits "$piece_kb" big.mp4)
report "-splits" "$t" "$t_cp" "$t_ff_seg"

printf "file 'big.mp4'\nfile 'big.mp4'\n" > cat.txt
t_ff=$(timed "ff_cat.mp4" ffmpeg -v error -f concat -safe 0 -i cat.txt -map 0 -c copy ff_cat.mp4)
t=$(timed "cat.mp4" "$MP4BOX" -cat big.mp4 -cat big.mp4 cat.mp4)
report "-cat" "$t" "$t_cp2" "$t_ff"

t_ff=$(timed "ff.h264" ffmpeg -v error -i big.mp4 -map 0:v -c copy -bsf:v h264_mp4toannexb -f h264 ff.h264)
t=$(timed "big_track1.h264" "$MP4BOX" -raw 1 big.mp4)
report "-raw" "$t" "$t_cp" "$t_ff"

# Ranges: the first minute, and a minute from the middle (the split tab's ranges and chapters). ffmpeg seeks
# to the keyframe before the start as well.
middle=$(awk -v d="$duration" 'BEGIN { printf "%d", d / 2 }')
for range in "0:60" "$middle:$((middle + 60))"; do
  start=${range%:*}
  t_ff=$(timed "ff_range.mp4" ffmpeg -v error -ss "$start" -i big.mp4 -t 60 -map 0 -c copy ff_range.mp4)
  t=$(timed "big_*_*.mp4" "$MP4BOX" -splitx "$range" big.mp4)
  report "-splitx" "$t" "$t_cp" "$t_ff"
done

t_ff=$(timed "ff_rem.mp4" ffmpeg -v error -i big.mp4 -map 0:v -c copy ff_rem.mp4)
t=$(timed "rem.mp4" "$MP4BOX" -rem 2 big.mp4 -out rem.mp4)
report "-rem" "$t" "$t_cp" "$t_ff"

t_ff=$(timed "ff.3gp" ffmpeg -v error -i big.mp4 -map 0 -c copy -f 3gp ff.3gp)
t=$(timed "out.3gp" "$MP4BOX" -3gp big.mp4 -out out.3gp)
report "-3gp" "$t" "$t_cp" "$t_ff"

# The mux and convert tabs' raw import: an H.264 elementary stream (with B-frames) and ADTS AAC.
ffmpeg -v error -i big.mp4 -map 0:v -c copy -bsf:v h264_mp4toannexb -f h264 big.h264
ffmpeg -v error -i big.mp4 -map 0:a -c copy big.aac
cat big.h264 big.aac > /dev/null
t_ff=$(timed "ff_mux.mp4" ffmpeg -v error -framerate 25 -i big.h264 -i big.aac -map 0 -map 1 -c copy ff_mux.mp4)
t=$(timed "mux.mp4" "$MP4BOX" -fps 25 -add big.h264 -add big.aac mux.mp4)
report "-add raw" "$t" "$t_cp" "$t_ff"
