#!/usr/bin/env bash
# Each tab's job, run through the command line (the same records, steps and runner as the window), against
# the same tools alone: the command texts that the job's dry run prints, run one after another by
# job_bench_texts. Interleaved, best of three (or RUNS); prints each job's time, its tools' time, the
# ratio job/tools and how many tools the job starts.
#
#   bench/jobs/job_bench.sh [build folder, default build] [size of the big file in MB, default 850]
#
# Media (made once with ffmpeg, in $TMPDIR/tessello-job-bench, removed at the end): an MP4 of the given size
# with H.264, AAC, a subtitle track and chapters; three parts of 3/8 of it and ten of 1/10 of those for the
# joins; its raw H.264 and AAC streams for the mux; an AVI of one part for the conversion.
set -euo pipefail

BUILD=$(cd "${1:-build}" && pwd)
SIZE_MB=${2:-850}
RUNS=${RUNS:-3}
TESSELLO=$BUILD/app/tessello
TEXTS=$BUILD/bench/jobs/job_bench_texts
for program in "$TESSELLO" "$TEXTS"; do
  [ -x "$program" ] || { echo "$program is missing: build the targets tessello and job_bench_texts" >&2; exit 1; }
done
export -n DISPLAY WAYLAND_DISPLAY 2>/dev/null || true
unset DISPLAY WAYLAND_DISPLAY
export TESSELLO_NO_PROGRESS=  # the tools write their progress records in both runs alike

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tessello-job-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
cd "$WORK"
mkdir out

echo "making the media (${SIZE_MB} MB) ..."
# About 8 Mbit/s at 25 fps with two B-frames: some 25 000 video and 45 000 audio samples per GB, as in a recording.
ffmpeg -v error -f lavfi -i "testsrc2=size=640x360:rate=25:duration=10" -f lavfi -i "sine=duration=10" \
  -vf "noise=alls=10:allf=t" -c:v libx264 -preset ultrafast -bf 2 -qp 26 -g 50 -c:a aac -b:a 128k clip.mp4
repeats=$(( SIZE_MB * 1048576 / $(stat -c %s clip.mp4) + 1 ))
seconds=$(( repeats * 10 ))
: > list.txt; : > subs.srt
printf ';FFMETADATA1\n' > chapters.txt
for ((i = 0; i < repeats; i++)); do
  echo "file 'clip.mp4'" >> list.txt
  printf '%d\n%02d:%02d:%02d,000 --> %02d:%02d:%02d,500\nline %d\n\n' $((i + 1)) $((i * 10 / 3600)) $((i * 10 / 60 % 60)) \
    $((i * 10 % 60)) $((i * 10 / 3600)) $((i * 10 / 60 % 60)) $((i * 10 % 60 + 2)) $((i + 1)) >> subs.srt
done
for ((c = 0; c < 8; c++)); do
  printf '[CHAPTER]\nTIMEBASE=1/1000\nSTART=%d\nEND=%d\ntitle=Chapter %d\n' $((c * seconds * 125)) \
    $(((c + 1) * seconds * 125)) $((c + 1)) >> chapters.txt
done
ffmpeg -v error -f concat -safe 0 -i list.txt -i subs.srt -i chapters.txt -map 0 -map 1 -map_chapters 2 \
  -c copy -c:s mov_text big.mp4
part=$(( seconds * 3 / 8 ))
for i in 0 1 2; do ffmpeg -v error -ss $((i * part)) -t $part -i big.mp4 -map 0:v -map 0:a -c copy p$i.mp4; done
small=$(( part / 10 ))
for i in $(seq 0 9); do ffmpeg -v error -ss $((i * small)) -t $small -i p0.mp4 -c copy q$i.mp4; done
ffmpeg -v error -i big.mp4 -map 0:v -c copy -bsf:v h264_mp4toannexb -f h264 video.h264
ffmpeg -v error -i big.mp4 -map 0:a -c copy audio.aac
ffmpeg -v error -i p1.mp4 -map 0:v -c copy -bsf:v h264_mp4toannexb c.avi
echo "big.mp4: $(( $(stat -c %s big.mp4) / 1048576 )) MB, ${seconds} s; parts of $(( $(stat -c %s p0.mp4) / 1048576 )) MB and $(( $(stat -c %s q0.mp4) / 1048576 )) MB"
cat ./*.mp4 ./*.h264 ./*.aac ./*.avi > /dev/null  # a warm page cache for every run

piece_kb=$(( $(stat -c %s big.mp4) / 1024 / 10 + 1024 ))
clock() { printf '%02d:%02d:%02d' $(($1 / 3600)) $(($1 / 60 % 60)) $(($1 % 60)); }
piece_time=$(clock $((seconds / 10 + 1)))
ten_parts=$(printf 'q%d.mp4 ' $(seq 0 9))

# name | arguments of tessello (the job's output goes into out/)
cases=(
  "split by size|split --size $piece_kb -o out big.mp4"
  "split by duration|split --duration $piece_time -o out big.mp4"
  "split a range|split --range $(clock $((seconds / 10))) $(clock $((seconds / 2))) -o out big.mp4"
  "join 3 files|join -o out/j3.mp4 p0.mp4 p1.mp4 p2.mp4"
  "join 10 files|join -o out/j10.mp4 $ten_parts"
  "extract all|extract --srt --ttxt --chapters --audio-mp4 --audio-raw --timecodes --video-mp4 --video-avi --video-raw -o out big.mp4"
  "remove audio|extract --remove-audio -o out big.mp4"
  "mux raw + AAC|mux --video video.h264 --audio audio.aac -o out/m.mp4"
  "tags|tags --artist Bench --album Jobs -o out/t.mp4 big.mp4"
  "convert AVI to MP4|convert --avi-to-mp4 -o out/c.mp4 c.avi"
  "convert pixel ratio|convert --par 4:3 -o out/par.mp4 big.mp4"
)

now() { date +%s.%N; }
clean() {
  rm -rf out && mkdir out
  rm -f ./*_[0-9][0-9][0-9].mp4 ./*_track* ./*.~ts-* ./.~ts-*
  sync
}
seconds_since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }'; }
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b ? a : b) }'; }

printf '\n%-22s %9s %9s %7s %6s\n' "job" "job s" "tools s" "ratio" "tools"
for entry in "${cases[@]}"; do
  name=${entry%%|*}
  read -r -a arguments <<< "${entry#*|}"
  clean
  "$TESSELLO" "${arguments[0]}" --dry-run "${arguments[@]:1}" > texts.txt
  job_best="" tools_best=""
  for ((run = 0; run < RUNS; run++)); do
    clean
    start=$(now)
    "$TESSELLO" "${arguments[0]}" --quiet "${arguments[@]:1}" 2> err.txt || { echo "$name: the job failed" >&2; cat err.txt >&2; exit 1; }
    job_best=$(least "$(seconds_since "$start")" "$job_best")
    clean
    start=$(now)
    "$TEXTS" < texts.txt || { echo "$name: a tool failed" >&2; exit 1; }
    tools_best=$(least "$(seconds_since "$start")" "$tools_best")
  done
  printf '%-22s %9.3f %9.3f %7.2f %6d\n' "$name" "$job_best" "$tools_best" \
    "$(awk -v a="$job_best" -v b="$tools_best" 'BEGIN { print a / b }')" "$(grep -c . texts.txt)"
done
