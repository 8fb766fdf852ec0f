#pragma once
// The record of the jobs the program ran: a plain text file (jobs.log, UTF-8, CR LF) in the user's state folder,
// one block of lines a job. A job's lines stay in memory until End, which appends the whole block in one write,
// so that two windows logging at once never mix their lines; the file keeps about the last keepJobs jobs. The file
// is made for its owner only, must be a regular file (a link, a FIFO or a device under its name is left alone and
// never waited on), and is only ever read from its end, so that a damaged log of any size costs little.
// Qt Core only, so that the jobs may log too.
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

namespace tessello {

class JobLog {
 public:
  static constexpr char kFileName[] = "jobs.log";
  // A block's first line begins with kHead, its last with kTail; all its other lines are indented, so that no
  // command or tool text can pass for either.
  static constexpr char kHead[] = "=== ";
  static constexpr char kTail[] = "--- ";
  // How many blocks past keepJobs the file may grow before it is cut back to keepJobs.
  static constexpr int kSlack = 20;
  // Text() shows the jobs within the file's last kShownBytes; a file that grows past kMaxBytes is cut back to them.
  static constexpr qint64 kShownBytes = 1024 * 1024;
  static constexpr qint64 kMaxBytes = 2 * kShownBytes;

  explicit JobLog(QString folder, int keepJobs = 200);

  QString Path() const;

  // "=== 2026-12-14 14:02:11 分割". A job begun and never ended is dropped.
  void Begin(const QString& tab);
  // "  [1] <command text>"
  void Command(const QString& commandText);
  // "      退出码 0：<last line the tool printed>"
  void CommandEnded(int exitCode, const QString& lastToolLine);
  // Adds the message (when there is one) and "--- 完成 (12.3 秒)", and appends the block to the file. Outcomes:
  // 完成, 失败, 拒绝, 已取消. False when no job was begun or the file could not be written.
  bool End(const QString& outcome, const QString& message);

  // The log for showing (the whole jobs within its last kShownBytes), newest job last, with \n line ends; empty
  // when there is none.
  QString Text() const;

 private:
  void AddLines(const QString& prefix, const QString& text);
  bool Append(const QByteArray& block) const;
  void Trim(int fd) const;

  QString folder_;
  int keepJobs_;
  bool open_ = false;
  int commands_ = 0;
  QStringList lines_;
  QElapsedTimer clock_;
};

}  // namespace tessello
