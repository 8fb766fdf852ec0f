#pragma once
// Reads what a tool prints while it works: progress records in the form MP4Box writes them,
//   "<Phase>: |=====          | (NN/100)"
// one after another with a carriage return between updates and a line feed after the last, and any
// other text as plain lines. Text may arrive cut anywhere; a record is read once its end has come.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tessello {

struct ToolProgress {
  QString phase;    // "Splitting", "Importing", ...
  int percent = 0;  // 0 to 100
  bool operator==(const ToolProgress&) const = default;
};

// The record a piece of text between two line ends holds, if it is one.
std::optional<ToolProgress> ParseProgressRecord(const QString& text);

class ToolOutputReader {
 public:
  struct Event {
    std::optional<ToolProgress> progress;  // a progress record
    QString line;                          // otherwise a plain, non-empty line
    bool operator==(const Event&) const = default;
  };

  // The records and lines the new text completes.
  QList<Event> Feed(const QByteArray& text);
  // What is left once the tool has ended (a last line without its line end).
  QList<Event> Finish();

 private:
  void Take(const QByteArray& piece, QList<Event>& events) const;

  QByteArray pending_;
};

// The last non-empty line of a tool's standard error that is not a progress record, trimmed; a
// carriage return ends a line as a line feed does.
QString LastNonEmptyLine(const QByteArray& text);

}  // namespace tessello
