/*
 * Helpers for the mp4box tests: running the tool under test, building synthetic clips with ffmpeg
 * and reading mediainfo answers. makeClip turns one Clip into a single ffmpeg command, where the
 * order in which inputs are added decides the index each one gets in -map. videoEncoder is probed
 * once, and its answer decides the encoder options makeClip adds. mediaNumber, lineCount and
 * testName only reshape text.
 */
#include "media_kit.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>

// argv[0] is the MP4BOX_PROGRAM path; a limit of 0 or less leaves RunOptions at its default, so
// there is no cap.
RunResult mp4box(const std::vector<std::string>& args, long fileSizeLimit) {
  std::vector<std::string> argv{MP4BOX_PROGRAM};
  argv.insert(argv.end(), args.begin(), args.end());
  RunOptions options;
  if (fileSizeLimit > 0) options.file_size_limit = fileSizeLimit;
  return RunProgram(argv, options);
}

const std::string& videoEncoder() {
  // The function-local static is initialised once, so ffmpeg -encoders runs at most once per test
  // binary; the whole listing is searched for the text "libx264".
  static const std::string encoder =
      RunProgram({"ffmpeg", "-hide_banner", "-encoders"}).out.find("libx264") != std::string::npos ? "libx264"
                                                                                                   : "mpeg4";
  return encoder;
}

void makeClip(const std::string& path, const Clip& clip) {
  std::string seconds = std::to_string(clip.seconds);
  std::vector<std::string> args{
      "ffmpeg", "-v",
      "error",  "-y",
      "-f",     "lavfi",
      "-i",     "testsrc=size=" + clip.size + ":rate=" + std::to_string(clip.fps) + ":duration=" + seconds};
  // Counts ffmpeg inputs so each optional input knows its index. Example: audio, subtitles and
  // chapters give testsrc 0, sine 1, SRT 2 and metadata 3.
  int inputs = 1;
  if (clip.audio) {
    args.insert(args.end(), {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=" + seconds});
    ++inputs;
  }
  int subtitleInput = -1, chapterInput = -1;
  if (clip.subtitles) {
    // The SRT is written beside the clip as path + ".cues.srt" and stays in that directory
    // afterwards.
    std::string srt = path + ".cues.srt";
    WriteFile(srt, !clip.cues.empty() ? clip.cues
                                      : "1\r\n00:00:00,500 --> 00:00:01,500\r\nHello\r\n\r\n2\r\n"
                                        "00:00:02,000 --> 00:00:02,800\r\nWorld\r\n\r\n");
    args.insert(args.end(), {"-i", srt});
    subtitleInput = inputs++;
  }
  if (clip.chapters) {
    std::string meta = path + ".chapters.txt";
    WriteFile(meta,
              ";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1500\ntitle=Intro\n"
              "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1500\nEND=3000\ntitle=Main\n");
    args.insert(args.end(), {"-i", meta});
    chapterInput = inputs++;
  }
  // The metadata input carries only chapters, so it is skipped here and taken through
  // -map_chapters instead.
  for (int i = 0; i < inputs; ++i) {
    if (i == chapterInput) continue;
    args.insert(args.end(), {"-map", std::to_string(i)});
  }
  if (chapterInput >= 0) args.insert(args.end(), {"-map_chapters", std::to_string(chapterInput)});
  args.insert(args.end(), {"-c:v", videoEncoder(), "-pix_fmt", "yuv420p", "-g", std::to_string(clip.gop)});
  // With libx264 the clip gets 2 B-frames, so decode order differs from display order.
  if (videoEncoder() == "libx264") args.insert(args.end(), {"-preset", "ultrafast", "-bf", "2"});
  if (clip.audio) args.insert(args.end(), {"-c:a", clip.audioCodec});
  if (subtitleInput >= 0) args.insert(args.end(), {"-c:s", "mov_text"});
  std::istringstream tags(clip.metadata);
  // Tags are split on whitespace, so a value cannot contain a space.
  for (std::string tag; tags >> tag;) args.insert(args.end(), {"-metadata", tag});
  std::istringstream extra(clip.extraArgs);
  for (std::string word; extra >> word;) args.push_back(word);
  // extraArgs come before the path, so they act as output options (e.g. -vn drops the generated
  // video).
  args.push_back(path);
  RunResult made = RunProgram(args);
  ASSERT_EQ(made.exit_code, 0) << made.err;
}

double mediaNumber(const std::string& file, const std::string& inform) {
  std::string text = MediaInfo(inform, file);
  // An empty answer becomes -1; non-numeric text gives atof's 0.
  return text.empty() ? -1 : std::atof(text.c_str());
}

// Counts '\n' only, so a last line without a line end is not counted.
int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

std::string testName(const std::string& text) {
  std::string name;
  // The cast to unsigned char keeps isalnum defined for bytes above 127. Example: "25.000\r\n"
  // becomes "25_000__".
  for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}
