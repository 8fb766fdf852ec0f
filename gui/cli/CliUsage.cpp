/*
 * Builds the help texts: the program's overview for an empty topic, else the task's own text
 * followed by the options every task shares. Each text goes through CliText::tr, so the Chinese
 * source string is the translation key: editing a string stops an existing translation of it from
 * matching.
 */
#include "cli/CliUsage.h"

#include "cli/CliText.h"

namespace tessello {

namespace {

// Appended to every task's help by UsageText, never to the program's.
QString Common() {
  return CliText::tr(
      "通用选项：\n"
      "  -q, --quiet          只报告失败和拒绝\n"
      "  -n, --dry-run        不运行工具，只列出任务会运行的命令行\n"
      "      --windows-texts  与 --dry-run 同用：列出 Windows 上的命令行（程序文件夹 C:\\app）\n"
      "  -k, --keep-going     一个文件失败后继续处理其余的文件\n"
      "  -h, --help           显示这个任务的帮助\n");
}

// Lists every task on one line, then the exit codes 0, 1 and 2 and the stop-at-first-failure rule
// that --keep-going lifts.
QString Program() {
  return CliText::tr(
      "用法：tessello <任务> [选项] 文件...\n"
      "      tessello [文件]            （不带任务：打开窗口，文件作为源文件）\n"
      "\n"
      "任务：\n"
      "  split     分割 MP4：按容量、时长、章节或时间段\n"
      "  join      合并多个 MP4 为一个文件\n"
      "  extract   抽出字幕、章节、音频、视频、时间码，或删除视频/音频\n"
      "  mux       把视频、音频、字幕、章节、时间码封装为 MP4\n"
      "  convert   AVI→MP4、H264→AVI、像素宽高比、hint 轨、3GP\n"
      "  tags      写入标签和封面\n"
      "  timecode  时间码 v1 与 v2 互换（Horlex）\n"
      "  info      显示文件的 MediaInfo 信息\n"
      "\n"
      "  tessello <任务> --help 显示任务的选项；tessello --version 显示版本。\n"
      "\n"
      "退出码：0 全部完成；1 有任务失败；2 用法错误或任务被拒绝（没有运行任何工具）。\n"
      "多个源文件时逐个处理；默认在第一个失败后停止，--keep-going 则继续。\n");
}

// Matches the topic by exact task name, one branch per task; a name none of them matches falls
// through to an empty text.
QString Task(const QString& topic) {
  // Parenthesised alternatives mean one way of splitting per run: size, duration, one chapter,
  // every chapter or a time range.
  if (topic == QLatin1String("split"))
    return CliText::tr(
        "用法：tessello split (--size KB | --duration 时:分:秒 | --chapter N | --chapters-all |\n"
        "                      --range 起 止) [-o 文件夹] 文件...\n"
        "  -s, --size KB          每段最大容量（KB）\n"
        "  -d, --duration T       每段时长，时:分:秒、分:秒 或 秒\n"
        "  -c, --chapter N        截取第 N 章\n"
        "      --chapters-all     每章一段\n"
        "  -r, --range 起 止      截取一段时间（时:分:秒）\n"
        "  -o, --output 文件夹    分段存放的文件夹（默认：源文件所在的文件夹），命名为 <n>FG*.mp4\n"
        "例：tessello split --size 200000 -o out/ *.mp4\n");
  // Two usage lines: the files to join named one by one, or read from a list file.
  if (topic == QLatin1String("join"))
    return CliText::tr(
        "用法：tessello join [--force] -o 输出.mp4 文件1 文件2 ...\n"
        "      tessello join [--force] -o 输出.mp4 --list 列表.sys\n"
        "  -f, --force            强制合并不一致的档案（不同的帧率、宽高比等）\n"
        "  -l, --list 列表.sys    从合并列表文件读出要合并的文件（每行一个）\n"
        "  -o, --output 文件      合并结果\n"
        "例：tessello join -o 全片.mp4 --list 列表.sys\n");
  // Removing video or audio, or any number of extract switches, with a default output folder
  // beside the source.
  if (topic == QLatin1String("extract"))
    return CliText::tr(
        "用法：tessello extract [--remove-video | --remove-audio] [抽出选项...] [-o 文件夹] 文件...\n"
        "      --remove-video     删除视频，保存其余部分为 MP4\n"
        "      --remove-audio     删除音频，保存其余部分为 MP4\n"
        "      --srt, --ttxt      抽出字幕（SRT、TTXT）\n"
        "      --chapters         抽出章节（TXT）\n"
        "      --audio-mp4        抽出音频为 MP4\n"
        "      --audio-raw        抽出音频原始流\n"
        "      --timecodes        抽出视频时间码（v1 与 v2）\n"
        "      --video-mp4        抽出视频为 MP4\n"
        "      --video-avi        抽出视频为 AVI\n"
        "      --video-raw        抽出视频原始流（H264）\n"
        "  -o, --output 文件夹    结果存放的文件夹（默认：源文件所在的文件夹），名字以序号开头\n"
        "例：tessello extract --audio-mp4 --chapters -o 抽出/ 片.mp4\n");
  // Only --video and -o appear outside brackets; every other input is optional.
  if (topic == QLatin1String("mux"))
    return CliText::tr(
        "用法：tessello mux --video 视频 [--fps 帧率] [--audio 音频] [--audio2 音频] [--delay 秒]\n"
        "                   [--subtitles 字幕] [--chapters 章节] [--timecodes 时间码] -o 输出.mp4\n"
        "  -v, --video 文件       视频（MP4、H264、AVI ...）\n"
        "      --fps 帧率         原始 H264 的帧率（默认：视频自身的帧率）\n"
        "  -a, --audio 文件       音频\n"
        "      --audio2 文件      第二条音频\n"
        "      --delay 秒         音频延迟（整秒）\n"
        "      --subtitles 文件   字幕\n"
        "      --chapters 文件    章节列表\n"
        "      --timecodes 文件   时间码文件（v1 或 v2）\n"
        "  -o, --output 文件      封装结果\n"
        "例：tessello mux --video v.h264 --fps 25 --audio a.aac -o 片.mp4\n");
  // The -o text covers both cases: a file for one source, a folder for several, and a default name
  // that never replaces an existing file.
  if (topic == QLatin1String("convert"))
    return CliText::tr(
        "用法：tessello convert (--avi-to-mp4 [--fps 帧率] | --to-avi | --par 宽:高 | --hint | --unhint | --3gp)\n"
        "                       [-o 输出] 文件...\n"
        "      --avi-to-mp4       AVI → MP4（--fps 重设帧率）\n"
        "      --to-avi           H264 → AVI\n"
        "      --par 宽:高        MP4 → MP4，设定像素宽高比（SAR）\n"
        "      --hint, --unhint   MP4 → MP4，加入或删除 hint 轨\n"
        "      --3gp              MP4 → 3GP\n"
        "  -o, --output 输出      输出文件；多个源文件时为文件夹。默认：源文件旁，名字由源文件名和转换决定\n"
        "                         （不会覆盖已有的文件）\n"
        "例：tessello convert --avi-to-mp4 --fps 25 *.avi\n");
  // States that the tags are written on a copy, so the source file stays unchanged.
  if (topic == QLatin1String("tags"))
    return CliText::tr(
        "用法：tessello tags [--year Y] [--genre G] [--writer W] [--album A] [--grouping G] [--artist A]\n"
        "                    [--comment C] [--cover 图片] [--erase] -o 输出 文件...\n"
        "  --year, --genre, --writer, --album, --grouping, -a/--artist, --comment   标签的值\n"
        "  --cover 图片           封面（JPEG、PNG；其他格式先转换为 PNG）\n"
        "  --erase                先删除原有的标签\n"
        "  -o, --output 输出      输出文件；多个源文件时为已有的文件夹（同名文件，不会覆盖已有的文件）\n"
        "源文件不会改变：标签写在它的副本上。\n"
        "例：tessello tags --artist 甲 -o tagged/片.mp4 片.mp4\n");
  // The input and output are positional here, unlike the other tasks' -o, and the input's first
  // line picks the direction.
  if (topic == QLatin1String("timecode"))
    return CliText::tr(
        "用法：tessello timecode 输入 输出 (--frames N | --fps 帧率 [--tolerance T])\n"
        "  --frames N             v1 → v2：视频的帧数\n"
        "  --fps 帧率             v2 → v1：假定的帧率（25、23.976 或 30000/1001）\n"
        "  --tolerance T          v2 → v1：最大误差（默认 0.1）\n"
        "方向由输入文件的第一行（# timecode format v1 / v2）决定。\n"
        "例：tessello timecode timecodes_v2.txt v1.txt --fps 25\n");
  // The report goes to standard output, so it can be piped or saved.
  if (topic == QLatin1String("info"))
    return CliText::tr(
        "用法：tessello info 文件...\n"
        "在标准输出上显示文件的 MediaInfo 信息（与窗口侧栏的“文件属性”相同）。\n"
        "例：tessello info 片.mp4\n");
  return {};
}

}  // namespace

QString UsageText(const QString& topic) {
  // The program's help carries no common-options block.
  if (topic.isEmpty()) return Program();
  // An unknown topic gets an empty task part, so only a blank line and the common options print.
  return Task(topic) + QLatin1Char('\n') + Common();
}

}  // namespace tessello
