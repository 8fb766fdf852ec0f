/*
 * Turns the program's arguments into a CliRequest. The first argument chooses a task, help or the
 * version, and ScanArguments splits the rest by that task's option rules. A Read function for each
 * task then checks the combination and appends jobs: one per source file, or one in all for join,
 * mux and timecode. Reader wraps the request and the scanned options, and its Fail keeps only the
 * first error. ReadCommandLine drops every job once an error is set, so a request carries either
 * jobs or an error.
 */
#include "cli/CliArguments.h"

#include "cli/CliScan.h"
#include "cli/CliText.h"
#include "operations/common/OutputNames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace tessello {

namespace {

struct TaskEntry {
  const char* name;
  CliTask task;
};
// TaskNamed and TaskName both search this table, so a task missing from it can be neither typed
// nor named.
constexpr TaskEntry kTasks[] = {
    {"split", CliTask::kSplit},       {"join", CliTask::kJoin},       {"extract", CliTask::kExtract},
    {"mux", CliTask::kMux},           {"convert", CliTask::kConvert}, {"tags", CliTask::kTags},
    {"timecode", CliTask::kTimecode}, {"info", CliTask::kInfo},
};

std::optional<CliTask> TaskNamed(const QString& name) {
  for (const TaskEntry& entry : kTasks) {
    if (name == QLatin1String(entry.name)) return entry.task;
  }
  return std::nullopt;
}

// The third number matches how the Read functions use each option: --range is read at value
// indices 0 and 1, and the zero-count options only through Has. Tasks without rules, such as help
// and version, get an empty list.
QList<OptionRule> OptionsOf(CliTask task) {
  switch (task) {
    case CliTask::kSplit:
      return {{"size", 's', 1},       {"duration", 'd', 1}, {"chapter", 'c', 1},
              {"chapters-all", 0, 0}, {"range", 'r', 2},    {"output", 'o', 1}};
    case CliTask::kJoin:
      return {{"force", 'f', 0}, {"output", 'o', 1}, {"list", 'l', 1}};
    case CliTask::kExtract:
      return {{"remove-video", 0, 0}, {"remove-audio", 0, 0}, {"srt", 0, 0},       {"ttxt", 0, 0},
              {"chapters", 0, 0},     {"audio-mp4", 0, 0},    {"audio-raw", 0, 0}, {"timecodes", 0, 0},
              {"video-mp4", 0, 0},    {"video-avi", 0, 0},    {"video-raw", 0, 0}, {"output", 'o', 1}};
    case CliTask::kMux:
      return {{"video", 'v', 1},   {"fps", 0, 1},      {"audio", 'a', 1},   {"audio2", 0, 1},  {"delay", 0, 1},
              {"subtitles", 0, 1}, {"chapters", 0, 1}, {"timecodes", 0, 1}, {"output", 'o', 1}};
    case CliTask::kConvert:
      return {{"avi-to-mp4", 0, 0}, {"to-avi", 0, 0}, {"par", 0, 1}, {"hint", 0, 0},
              {"unhint", 0, 0},     {"3gp", 0, 0},    {"fps", 0, 1}, {"output", 'o', 1}};
    case CliTask::kTags:
      return {{"year", 0, 1},     {"genre", 0, 1},   {"writer", 0, 1}, {"album", 0, 1}, {"grouping", 0, 1},
              {"artist", 'a', 1}, {"comment", 0, 1}, {"cover", 0, 1},  {"erase", 0, 0}, {"output", 'o', 1}};
    case CliTask::kTimecode:
      return {{"fps", 0, 1}, {"frames", 0, 1}, {"tolerance", 0, 1}};
    default:
      return {};
  }
}

// "HH:MM:SS", "MM:SS" or "SS" as the three time boxes of the split tab.
std::optional<std::array<QString, 3>> ClockBoxes(const QString& text) {
  // The pattern takes one to three colon-separated groups of up to 18 digits each. No group is
  // range-checked, so "0:75:99" passes.
  static const QRegularExpression form(QStringLiteral("^[0-9]{1,18}(:[0-9]{1,18}){0,2}$"));
  if (!form.match(text).hasMatch()) return std::nullopt;
  QStringList parts = text.split(QLatin1Char(':'));
  while (parts.size() < 3) parts.prepend(QStringLiteral("0"));
  // Missing leading groups become "0": "90" gives {"0","0","90"} and "5:30" gives {"0","5","30"}.
  return std::array<QString, 3>{parts[0], parts[1], parts[2]};
}

QString WithoutTrailingSeparator(QString folder) {
  while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
  return folder;
}

// absolutePath gives the current directory's absolute path for a relative source such as "a.mp4".
QString FolderOf(const QString& file) { return QFileInfo(file).absolutePath(); }

// An -o that names a folder: one that exists, or a name that ends in "/".
bool NamesFolder(const QString& output) { return output.endsWith(QLatin1Char('/')) || QFileInfo(output).isDir(); }

// Gives the Read functions the scanned options and files, and collects their jobs and first error
// into the request. It holds references, so it must not outlive either object.
class Reader {
 public:
  Reader(CliRequest& request, const ScannedArguments& scanned) : request_(request), s_(scanned) {}

  bool Has(const char* name) const { return s_.options.contains(QLatin1String(name)); }
  QString Value(const char* name, int index = 0) const {
    const QStringList values = s_.options.value(QLatin1String(name));
    // A missing option, or a value index past the end, gives an empty QString instead of failing.
    return index < values.size() ? values[index] : QString();
  }
  const QStringList& Files() const { return s_.files; }
  // At most one of the options, in the words of the usage error.
  bool AtMostOne(std::initializer_list<const char*> names) {
    QStringList given;
    for (const char* name : names) {
      if (Has(name)) given.append(QStringLiteral("--") + QLatin1String(name));
    }
    // The error names every option given, so --size together with --range reports both. The return
    // is true for zero or one option.
    if (given.size() > 1) Fail(CliText::tr("%1 只能选一个").arg(given.join(CliText::tr("、"))));
    return given.size() <= 1;
  }
  // most = -1 means there is no upper bound, and NeedFiles(0, 0) forbids positional files. Surplus
  // files are listed from index most on.
  bool NeedFiles(int least, int most = -1) {
    if (s_.files.size() < least)
      return Fail(least == 1 ? CliText::tr("缺少源文件") : CliText::tr("至少需要 %1 个文件").arg(least));
    if (most >= 0 && s_.files.size() > most)
      return Fail(CliText::tr("多余的参数：%1").arg(s_.files.mid(most).join(QLatin1Char(' '))));
    return true;
  }
  // Returns false so that callers can return r.Fail(...) as their own result. A later error never
  // replaces the first.
  bool Fail(const QString& error) {
    if (request_.error.isEmpty()) request_.error = error;
    return false;
  }
  // The task-specific fields already in extra are kept; only subject and record are overwritten.
  void Add(const QString& subject, CliRecord record, CliJob extra = {}) {
    extra.subject = subject;
    extra.record = std::move(record);
    request_.jobs.append(std::move(extra));
  }

 private:
  CliRequest& request_;
  const ScannedArguments& s_;
};

void ReadSplit(Reader& r) {
  // With ||, the file check runs only when the option check passes, so at most one of the two
  // messages is produced.
  if (!r.AtMostOne({"size", "duration", "chapter", "chapters-all", "range"}) || !r.NeedFiles(1)) return;
  SplitRecord base;
  if (r.Has("size")) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(r.Value("size")).hasMatch())
      return (void)r.Fail(CliText::tr("--size 的值“%1”不是整数（KB）").arg(r.Value("size")));
    base.choice = SplitChoice::kSize;
    // te3 holds the split tab's boxes: index 0 is the size, 1..3 the duration, and 4..6 and 7..9
    // the range's start and end.
    base.te3[0] = r.Value("size");
  } else if (r.Has("duration")) {
    const auto boxes = ClockBoxes(r.Value("duration"));
    if (!boxes) return (void)r.Fail(CliText::tr("--duration 的值“%1”不是 时:分:秒").arg(r.Value("duration")));
    base.choice = SplitChoice::kDuration;
    for (int i = 0; i < 3; ++i) base.te3[1 + i] = (*boxes)[i];
  } else if (r.Has("chapter") || r.Has("chapters-all")) {
    base.choice = SplitChoice::kChapter;
    base.chapterChoice = r.Has("chapters-all") ? QStringLiteral("all") : r.Value("chapter");
    // Accepts 1 to 999999 with no leading zero. --chapters-all skips the check because its value
    // is "all".
    static const QRegularExpression number(QStringLiteral("^[1-9][0-9]{0,5}$"));
    if (!r.Has("chapters-all") && !number.match(base.chapterChoice).hasMatch())
      return (void)r.Fail(CliText::tr("--chapter 的值“%1”不是章节号（从 1 起）").arg(base.chapterChoice));
  } else if (r.Has("range")) {
    const auto start = ClockBoxes(r.Value("range", 0)), end = ClockBoxes(r.Value("range", 1));
    if (!start || !end)
      return (void)r.Fail(
          CliText::tr("--range 的值“%1 %2”不是两个 时:分:秒").arg(r.Value("range", 0), r.Value("range", 1)));
    base.choice = SplitChoice::kRange;
    for (int i = 0; i < 3; ++i) {
      base.te3[4 + i] = (*start)[i];
      base.te3[7 + i] = (*end)[i];
    }
  } else {
    return (void)r.Fail(CliText::tr("请选择一种分割方式：--size、--duration、--chapter、--chapters-all 或 --range"));
  }
  for (const QString& file : r.Files()) {
    SplitRecord record = base;
    record.source = file;
    // Each job writes beside its own source unless -o names one folder for all of them.
    record.folder = WithoutTrailingSeparator(r.Has("output") ? r.Value("output") : FolderOf(file));
    r.Add(file, record);
  }
}

void ReadJoin(Reader& r) {
  if (!r.Has("output")) return (void)r.Fail(CliText::tr("join 需要 -o 输出文件"));
  // The record is built before the file check, so it holds the files as given. With --list no
  // positional file is allowed and the list's path goes in extra.joinList; without it at least two
  // files are needed.
  JoinRecord record{r.Files(), r.Value("output"), r.Has("force")};
  CliJob extra;
  if (r.Has("list")) {
    if (!r.NeedFiles(0, 0)) return;
    extra.joinList = r.Value("list");
  } else if (!r.NeedFiles(2)) {
    return;
  }
  // A join makes a single job, with its output file as the subject.
  r.Add(record.output, record, extra);
}

void ReadExtract(Reader& r) {
  if (!r.AtMostOne({"remove-video", "remove-audio"}) || !r.NeedFiles(1)) return;
  static const char* const kChecks[kExtractOptionCount] = {
      "srt", "ttxt", "chapters", "audio-mp4", "audio-raw", "timecodes", "video-mp4", "video-avi", "video-raw"};
  ExtractRecord base;
  base.remove = r.Has("remove-video")   ? RemoveChoice::kVideo
                : r.Has("remove-audio") ? RemoveChoice::kAudio
                                        : RemoveChoice::kNone;
  bool any = base.remove != RemoveChoice::kNone;
  // The assignment stores each option's flag, and that value is OR-ed into any. The order of
  // kChecks gives each option its index in extract.
  for (int k = 0; k < kExtractOptionCount; ++k) any |= base.extract[static_cast<size_t>(k)] = r.Has(kChecks[k]);
  if (!any) return (void)r.Fail(CliText::tr("请至少选择一项要抽取或删除的内容（见 tessello extract --help）"));
  for (const QString& file : r.Files()) {
    ExtractRecord record = base;
    record.source = file;
    record.outputFolder = WithoutTrailingSeparator(r.Has("output") ? r.Value("output") : FolderOf(file));
    r.Add(file, record);
  }
}

void ReadMux(Reader& r) {
  // Every mux input arrives as an option, so positional files are refused. Options that are not
  // given become empty strings.
  if (!r.NeedFiles(0, 0)) return;
  if (!r.Has("video")) return (void)r.Fail(CliText::tr("mux 需要 --video 视频文件"));
  if (!r.Has("output")) return (void)r.Fail(CliText::tr("mux 需要 -o 输出文件"));
  if (r.Has("audio2") && !r.Has("audio")) return (void)r.Fail(CliText::tr("--audio2 需要先有 --audio"));
  MuxRecord record;
  record.video = r.Value("video");
  record.frameRate = r.Value("fps").trimmed();
  record.audio = r.Value("audio");
  record.audio2 = r.Value("audio2");
  record.delay = r.Value("delay");
  record.subtitles = r.Value("subtitles");
  record.chapters = r.Value("chapters");
  record.timecodes = r.Value("timecodes");
  record.output = r.Value("output");
  r.Add(record.output, record);
}

struct ConvertMode {
  const char* option;
  Conversion conversion;
  const char* suffix;  // of a derived output name
};
constexpr ConvertMode kConvertModes[] = {
    {"avi-to-mp4", Conversion::kAviToMp4, ".mp4"},      {"to-avi", Conversion::kH264ToAvi, ".avi"},
    {"par", Conversion::kPixelAspect, "_par.mp4"},      {"hint", Conversion::kAddHint, "_hint.mp4"},
    {"unhint", Conversion::kRemoveHint, "_unhint.mp4"}, {"3gp", Conversion::kThreeGpp, ".3gp"},
};

void ReadConvert(Reader& r) {
  if (!r.AtMostOne({"avi-to-mp4", "to-avi", "par", "hint", "unhint", "3gp"}) || !r.NeedFiles(1)) return;
  const ConvertMode* mode = nullptr;
  // AtMostOne has already passed, so at most one candidate matches and the loop needs no break.
  for (const ConvertMode& candidate : kConvertModes) {
    if (r.Has(candidate.option)) mode = &candidate;
  }
  if (mode == nullptr)
    return (void)r.Fail(CliText::tr("请选择一种转换：--avi-to-mp4、--to-avi、--par、--hint、--unhint 或 --3gp"));
  if (r.Has("fps") && mode->conversion != Conversion::kAviToMp4)
    return (void)r.Fail(CliText::tr("--fps 只用于 --avi-to-mp4"));
  ConvertRecord base;
  base.frameRate = r.Value("fps");
  if (mode->conversion == Conversion::kPixelAspect) {
    // "16:15" gives "16" and "15", while "16:", ":15" and "1:2:3" are refused. The sides are not
    // checked to be numbers.
    const QStringList sides = r.Value("par").split(QLatin1Char(':'));
    if (sides.size() != 2 || sides[0].isEmpty() || sides[1].isEmpty())
      return (void)r.Fail(CliText::tr("--par 的值“%1”应写成 宽:高，例如 16:15").arg(r.Value("par")));
    base.sarWidth = sides[0];
    base.sarHeight = sides[1];
  }
  base.addHint = mode->conversion == Conversion::kAddHint;
  base.removeHint = mode->conversion == Conversion::kRemoveHint;
  base.threeGpp = mode->conversion == Conversion::kThreeGpp;
  const QString output = r.Value("output");
  // With several sources, an -o that names a plain file is refused before any job is added.
  if (r.Files().size() > 1 && r.Has("output") && !NamesFolder(output))
    return (void)r.Fail(CliText::tr("有多个源文件时 -o 必须是文件夹：%1").arg(output));
  for (const QString& file : r.Files()) {
    ConvertRecord record = base;
    record.source = file;
    CliJob extra;
    extra.conversion = mode->conversion;
    if (r.Has("output") && !NamesFolder(output)) {
      record.output = output;
    } else {
      const QString folder = r.Has("output") ? WithoutTrailingSeparator(output) : FolderOf(file);
      // A derived name joins the folder, the file name of StemOf(file) and the mode's suffix, and
      // the job is marked derivedOutput.
      record.output = folder + QLatin1Char('/') + QFileInfo(StemOf(file)).fileName() + QLatin1String(mode->suffix);
      extra.derivedOutput = true;
    }
    // Extensions that do not fit the chosen option do not fail the request. The job is still
    // added, carrying a refusal text, so the other sources keep their jobs. A kNone result from
    // ChooseConversion passes.
    const Conversion chosen = ChooseConversion(record);
    if (chosen != Conversion::kNone && chosen != mode->conversion)
      extra.refusal =
          CliText::tr("“%1”和“%2”的扩展名不适合 --%3").arg(file, record.output, QLatin1String(mode->option));
    r.Add(file, record, extra);
  }
}

void ReadTags(Reader& r) {
  if (!r.NeedFiles(1)) return;
  if (!r.Has("output")) return (void)r.Fail(CliText::tr("tags 需要 -o 输出文件（多个源文件时为文件夹）"));
  static const char* const kBoxes[kTagBoxes] = {"year", "genre", "writer", "album", "grouping", "artist", "comment"};
  TagsRecord base;
  // The order of kBoxes gives each option its index in values; --cover is kept apart in
  // extra.cover.
  for (int i = 0; i < kTagBoxes; ++i) base.values[static_cast<size_t>(i)] = r.Value(kBoxes[i]);
  base.erase = r.Has("erase");
  const QString output = r.Value("output");
  // A trailing "/" or an existing folder sends each output into that folder under its source's
  // file name.
  const bool intoFolder = NamesFolder(output);
  if (r.Files().size() > 1 && !intoFolder)
    return (void)r.Fail(CliText::tr("有多个源文件时 -o 必须是已有的文件夹：%1").arg(output));
  for (const QString& file : r.Files()) {
    TagsRecord record = base;
    record.source = file;
    CliJob extra;
    extra.cover = r.Value("cover");
    record.output =
        intoFolder ? WithoutTrailingSeparator(output) + QLatin1Char('/') + QFileInfo(file).fileName() : output;
    extra.derivedOutput = intoFolder;
    r.Add(file, record, extra);
  }
}

void ReadTimecode(Reader& r) {
  // Exactly two files are needed: the first is the input and the second the output.
  if (!r.NeedFiles(2, 2) || !r.AtMostOne({"fps", "frames"})) return;
  if (!r.Has("fps") && !r.Has("frames"))
    return (void)r.Fail(CliText::tr("timecode 需要 --frames 帧数（v1 → v2）或 --fps 帧率（v2 → v1）"));
  // Without --tolerance, the record's tolerance text defaults to "0.1" below.
  if (r.Has("tolerance") && !r.Has("fps")) return (void)r.Fail(CliText::tr("--tolerance 只用于 --fps（v2 → v1）"));
  TimecodeRecord record{r.Files()[0],
                        r.Files()[1],
                        r.Value("fps"),
                        r.Value("frames"),
                        r.Has("tolerance") ? r.Value("tolerance") : QStringLiteral("0.1"),
                        {}};
  r.Add(record.input, record);
}

void ReadInfo(Reader& r) {
  if (!r.NeedFiles(1)) return;
  for (const QString& file : r.Files()) r.Add(file, InfoRecord{file});
}

}  // namespace

// Looks the task up in kTasks the other way round. Help and version are not in the table, so they
// give an empty name.
QString TaskName(CliTask task) {
  for (const TaskEntry& entry : kTasks) {
    if (entry.task == task) return QLatin1String(entry.name);
  }
  return {};
}

bool IsCommandLineTask(const QString& first) {
  if (TaskNamed(first).has_value() || first == QLatin1String("--help") || first == QLatin1String("-h") ||
      first == QLatin1String("help") || first == QLatin1String("--version"))
    return true;
  // A mistyped task ("spilt"): a bare word that names no file. A file to open has a folder or an
  // extension, or is there; options starting with "-" are the window's (Qt's -platform and the like).
  static const QRegularExpression kWord(QStringLiteral("^[A-Za-z][A-Za-z0-9_-]*$"));
  // "spilt" is taken as a task here, so it can be reported as unknown. "movie.mp4" fails the
  // pattern, and "-platform" does not start with a letter. exists follows symbolic links, so
  // isSymLink also keeps a dangling link of that name out.
  return kWord.match(first).hasMatch() && !QFileInfo::exists(first) && !QFileInfo(first).isSymLink();
}

CliRequest ReadCommandLine(const QStringList& arguments) {
  CliRequest request;
  const QString first = arguments.value(0);
  // --version counts only as the first argument; anything after it is ignored.
  if (first == QLatin1String("--version")) {
    request.task = CliTask::kVersion;
    return request;
  }
  // An empty argument list also gives the help.
  if (first.isEmpty() || first == QLatin1String("--help") || first == QLatin1String("-h") ||
      first == QLatin1String("help")) {
    request.task = CliTask::kHelp;
    const QString topic = arguments.value(1);
    // An unknown topic sets the error but keeps helpTopic, so the request carries both.
    if (first == QLatin1String("help") && !topic.isEmpty()) {
      if (!TaskNamed(topic))
        request.error =
            CliText::tr("未知的任务“%1”。可用的任务：split join extract mux convert tags timecode info").arg(topic);
      request.helpTopic = topic;
    }
    return request;
  }
  const std::optional<CliTask> task = TaskNamed(first);
  if (!task) {
    request.error =
        CliText::tr("未知的任务“%1”。可用的任务：split join extract mux convert tags timecode info").arg(first);
    return request;
  }
  request.task = *task;
  // Only the arguments after the task name are scanned, with that task's option rules.
  const ScannedArguments scanned = ScanArguments(first, OptionsOf(*task), arguments.mid(1));
  if (!scanned.error.isEmpty()) {
    request.error = scanned.error;
    return request;
  }
  // A scan error takes precedence over --help. Otherwise --help shows that task's help instead of
  // running the task.
  if (scanned.options.contains(QStringLiteral("help"))) {
    request.task = CliTask::kHelp;
    request.helpTopic = first;
    return request;
  }
  request.quiet = scanned.options.contains(QStringLiteral("quiet"));
  request.dryRun = scanned.options.contains(QStringLiteral("dry-run"));
  request.windowsTexts = scanned.options.contains(QStringLiteral("windows-texts"));
  request.keepGoing = scanned.options.contains(QStringLiteral("keep-going"));
  // This check comes before the task's reader runs, so its error is the one reported.
  if (request.windowsTexts && !request.dryRun) {
    request.error = CliText::tr("--windows-texts 只能和 --dry-run 一起用");
    return request;
  }
  Reader reader(request, scanned);
  switch (*task) {
    case CliTask::kSplit:
      ReadSplit(reader);
      break;
    case CliTask::kJoin:
      ReadJoin(reader);
      break;
    case CliTask::kExtract:
      ReadExtract(reader);
      break;
    case CliTask::kMux:
      ReadMux(reader);
      break;
    case CliTask::kConvert:
      ReadConvert(reader);
      break;
    case CliTask::kTags:
      ReadTags(reader);
      break;
    case CliTask::kTimecode:
      ReadTimecode(reader);
      break;
    case CliTask::kInfo:
      ReadInfo(reader);
      break;
    default:
      break;
  }
  // Clearing here ensures that a request with an error never carries jobs, whichever reader set
  // the error.
  if (!request.error.isEmpty()) request.jobs.clear();
  return request;
}

}  // namespace tessello
