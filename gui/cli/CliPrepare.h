#pragma once
// Making a job of the command line ready to run, just before it runs: what its record needs from the
// files (the join list's lines, the chapters of a source to split by chapter, a timecode file's first
// line, a cover made ready for mp4tags), and the refusals that belong to the command line itself (a
// name it made up that is already taken, an output folder that cannot be made).

#include "cli/CliRequest.h"
#include "operations/common/TabJob.h"

#include <memory>

namespace tessello {

class Runner;

struct PreparedJob {
  std::unique_ptr<TabJob> job;
  QString refusal;  // non-empty: the job is refused and nothing runs
};

// The files the job reads, as the user named them (the join list's lines come later).
QStringList InputsOf(const CliJob& job);

// Every path the job names: its inputs, the join list, its output or output folder.
QStringList PathsOf(const CliJob& job);

// Removes the folders that are still empty; a folder that holds anything stays.
void RemoveEmptyFolders(const QStringList& folders);

// queries: the runner that reads the files (MediaInfo), the real one even for a dry run. ownFolder:
// this process's private scratch folder (the chapter list goes there). A dry run makes no folder.
// madeFolders: the folders made for the job's outputs, deepest first, so that a job that made nothing
// leaves none behind (a refused job's are removed here already).
PreparedJob PrepareJob(CliJob& job, Runner& queries, const QString& ownFolder, bool dryRun, QStringList& madeFolders);

// The caption of the task in the job log, as the window's tabs name their jobs.
QString JobLogCaption(CliTask task);

}  // namespace tessello
