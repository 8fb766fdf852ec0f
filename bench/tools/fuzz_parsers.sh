#!/bin/sh
# Fuzzes the timecode reader and mp4tags' box reader with clang's libFuzzer under AddressSanitizer and UBSan.
# Seeds are made on the spot (a v1 and a v2 file, an MP4 from ffmpeg); findings land in the work folder, which is
# kept when there are any.
# Usage: fuzz_parsers.sh [seconds per parser, default 60]
set -eu
seconds=${1:-60}
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-parsers-XXXXXX")

flags="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"
includes="-I$root/tools/common_media -I$root/converter -I$root/tools/mp4tags"

# The sources of one library as its CMakeLists.txt lists them, so that this script follows the build when files
# are renamed or split.
sources_of() {  # folder library
    list=$(awk -v lib="$2" '$0 ~ "add_library[(]" lib " " {on = 1} on {print} on && /[)]/ {on = 0}' \
        "$root/$1/CMakeLists.txt" | tr ' ()\t' '\n\n\n\n' | grep '[.]cpp$' | sed "s|^|$root/$1/|")
    if [ -z "$list" ]; then
        echo "fuzz_parsers.sh: no sources of $2 found in $1/CMakeLists.txt" >&2
        exit 2
    fi
    echo "$list"
}
common=$(sources_of tools/common_media tools_common)
timecode=$(sources_of converter timecode)
mp4tags=$(sources_of tools/mp4tags mp4tags_core)

# libFuzzer comes with clang's runtime libraries (Debian: apt-get install libclang-rt-14-dev).
clang++ $flags $includes -DFUZZ_TIMECODES -o "$work/fuzz_timecodes" "$root/bench/tools/fuzz_parsers.cpp" $common \
    "$root/tools/common_media/timecode_io.cpp" $timecode
clang++ $flags $includes -DFUZZ_MP4TAGS -o "$work/fuzz_mp4tags" "$root/bench/tools/fuzz_parsers.cpp" $common $mp4tags

# Seeds: the first byte is the parser's choice byte, the rest the file.
mkdir -p "$work/timecodes" "$work/mp4tags" "$work/findings"
printf '\004# timecode format v2\r\n0\r\n40\r\n80.5\r\n' > "$work/timecodes/v2"
printf '\025# timecode format v1\r\nAssume 25\r\n0,4,50\r\n' > "$work/timecodes/v1"
ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=64x64:rate=5:d=1 -c:v libx264 -preset ultrafast \
    -metadata artist=x "$work/clip.mp4"
{ printf '\201'; cat "$work/clip.mp4"; } > "$work/mp4tags/clip"

status=0
for parser in timecodes mp4tags; do
    echo "== $parser, $seconds s"
    "$work/fuzz_$parser" -max_total_time="$seconds" -timeout=10 -artifact_prefix="$work/findings/" \
        "$work/$parser" 2>&1 | grep -E '^Done [0-9]+ runs|ERROR|SUMMARY' || true
done
if [ -n "$(ls -A "$work/findings")" ]; then
    echo "findings kept in $work/findings"
    status=1
else
    rm -rf "$work"
    echo "no findings"
fi
exit $status
