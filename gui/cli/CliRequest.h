#pragma once
// What `tessello <task> [options] FILE...` asks for: the task, the switches that apply to every task, and
// one job per source (per output for join and mux), each with the record its tab's job takes.

#include "operations/convert/ConvertRecord.h"
#include "operations/convert/ConvertSteps.h"
#include "operations/extract/ExtractRecord.h"
#include "operations/join/JoinRecord.h"
#include "operations/mux/MuxRecord.h"
#include "operations/split/SplitRecord.h"
#include "operations/tags/TagsRecord.h"

#include <QList>
#include <QString>

#include <variant>

namespace tessello {

enum class CliTask { kHelp, kVersion, kSplit, kJoin, kExtract, kMux, kConvert, kTags, kTimecode, kInfo };

// The timecode converter's values: the direction follows the input file's own header (v1 takes a frame
// count, v2 a frame rate and a tolerance).
struct TimecodeRecord {
  QString input;
  QString output;
  QString fps;
  QString frames;
  QString tolerance;
  QString header;  // the input's first line, read just before the job runs
};

// `info FILE`: the file whose MediaInfo report is printed.
struct InfoRecord {
  QString file;
};

using CliRecord = std::variant<SplitRecord, JoinRecord, ExtractRecord, MuxRecord, ConvertRecord, TagsRecord,
                               TimecodeRecord, InfoRecord>;

struct CliJob {
  QString subject;  // the file the job's messages name
  CliRecord record;
  // Why this job is refused before anything else is looked at (the whole batch is not a usage error).
  QString refusal;
  // join --list: the list file whose lines become the record's files just before the job runs.
  QString joinList;
  // tags --cover: the picture as the user named it; made ready for mp4tags just before the job runs.
  QString cover;
  // convert: the conversion the option asked for; the files' extensions must select the same one.
  Conversion conversion = Conversion::kNone;
  // The output's name was made by the command line (from a folder and the source's name): it never
  // replaces a file that is already there.
  bool derivedOutput = false;
};

struct CliRequest {
  CliTask task = CliTask::kHelp;
  QString helpTopic;  // the task whose help is asked for; empty for the program's
  bool quiet = false;
  bool dryRun = false;
  bool windowsTexts = false;
  bool keepGoing = false;
  QList<CliJob> jobs;
  QString error;  // a usage error: one line naming the option or the file
};

// The task's name on the command line ("split", ...), empty for help and version.
QString TaskName(CliTask task);

}  // namespace tessello
