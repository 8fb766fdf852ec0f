#!/bin/sh
# Times mp4tags on a ~1 GB MP4, once with the movie box at the end and once in front of the media data.
# The big file is made by stream-copying a short clip many times; everything is deleted afterwards.
# Usage: mp4tags_bench.sh <TOOLS folder> [size in MB, default 1024]
set -eu
tools=${1:?usage: mp4tags_bench.sh <TOOLS folder> [size in MB]}
size_mb=${2:-1024}
work=$(mktemp -d "${TMPDIR:-/tmp}/mp4tags-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

now_ms() { date +%s%3N; }

# A 10 s clip with audio at a high bit rate, then a list that repeats it up to the wanted size.
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=640x360:rate=25:d=10 -f lavfi -i sine=d=10 \
    -c:v libx264 -preset ultrafast -crf 8 -pix_fmt yuv420p -c:a aac "$work/clip.mp4"
clip_bytes=$(stat -c %s "$work/clip.mp4")
repeats=$(( size_mb * 1024 * 1024 / clip_bytes + 1 ))
i=0
while [ $i -lt $repeats ]; do echo "file 'clip.mp4'"; i=$((i + 1)); done > "$work/list.txt"
start=$(now_ms)
ffmpeg -nostdin -v error -y -f concat -safe 0 -i "$work/list.txt" -c copy "$work/big.mp4"
sync "$work/big.mp4"  # the timings below are mp4tags', not the flushing of the fresh file
echo "made $(($(stat -c %s "$work/big.mp4") / 1048576)) MB ($repeats copies) in $(( $(now_ms) - start )) ms"
ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=600x600 -frames:v 1 "$work/cover.jpg"

run_tags() {
    file=$1
    for args in "-y 2009" "-g 流行" "-w 作者" "-A 专辑" "-G 分组" "-a 艺术家" "-c 第一行" "-P $work/cover.jpg" \
                "-r AabcdDgGPstTwy"; do
        option=${args%% *}
        value=${args#* }
        start=$(now_ms)
        "$tools/mp4tags" "$option" "$value" "$file"
        echo "  mp4tags $option: $(( $(now_ms) - start )) ms"
    done
}

echo "movie box at the end:"
run_tags "$work/big.mp4"
ffmpeg -nostdin -v error -y -i "$work/big.mp4" -c copy -movflags +faststart "$work/front.mp4"
rm -f "$work/big.mp4"
sync "$work/front.mp4"
echo "movie box in front of the media data:"
run_tags "$work/front.mp4"
