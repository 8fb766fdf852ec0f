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
common="$root/tools/common_media/tool_failure.cpp $root/tools/common_media/atomic_output.cpp
        $root/tools/common_media/special_files.cpp"
includes="-I$root/tools/common_media -I$root/converter -I$root/tools/mp4tags"

clang++ $flags $includes -DFUZZ_TIMECODES -o "$work/fuzz_timecodes" "$root/bench/tools/fuzz_parsers.cpp" $common \
    "$root/tools/common_media/timecode_io.cpp" "$root/converter/timecode_format.cpp" \
    "$root/converter/timecode_numbers.cpp" "$root/converter/line_io.cpp" "$root/converter/v2_to_v1.cpp" \
    "$root/converter/v1_to_v2.cpp"
clang++ $flags $includes -DFUZZ_MP4TAGS -o "$work/fuzz_mp4tags" "$root/bench/tools/fuzz_parsers.cpp" $common \
    "$root/tools/mp4tags/mp4_box.cpp" "$root/tools/mp4tags/moov_editor.cpp" "$root/tools/mp4tags/tag_request.cpp" \
    "$root/tools/mp4tags/layout_plan.cpp" "$root/tools/mp4tags/journaled_patch.cpp"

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
