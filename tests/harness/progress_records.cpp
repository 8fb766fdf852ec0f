/*
 * Splits a tool's standard error into lines, tries each line as a progress record, groups the
 * records into phases and keeps the other lines in order. ParseRecord checks one line's form and
 * that its bar agrees with its percent. ReadToolErrorText carries across lines whether a phase's
 * bar is still open, keeps only the first fault and stops reading once one is found.
 */
#include "progress_records.h"

#include <optional>
#include <regex>

namespace tooltest {
namespace {

struct Record {
  std::string phase;
  int percent = 0;
};

// The record `text` holds, or nothing; `fault` is set when it looks like a record but is not a right one.
std::optional<Record> ParseRecord(const std::string& text, std::string& fault) {
  // A line that does not match this pattern is simply not a record and leaves `fault` empty. The
  // phase name starts with a letter, and the bar holds only '=' and spaces.
  static const std::regex kRecord(R"(^([A-Za-z][A-Za-z ]*): \|([= ]*)\| \((\d+)/100\)$)");
  std::smatch match;
  if (!std::regex_match(text, match, kRecord)) return std::nullopt;
  const std::string digits = match[3];
  const int percent = std::stoi(digits);
  // Percents below 100 need exactly two digits and 100 must be written "100": "05" passes, while
  // "5", "005" and "101" fail.
  if (percent > 100 || (percent < 100 && digits.size() != 2) || (percent == 100 && digits != "100")) {
    fault = "percent not written as NN or 100: " + text;
    return std::nullopt;
  }
  // The bar is percent/5 '=' characters padded with spaces to 20, using integer division: 45 and
  // 49 both give 9 '=' and 11 spaces, and 100 gives 20 '='.
  const std::string bar = std::string(static_cast<size_t>(percent / 5), '=') + std::string(20 - percent / 5, ' ');
  if (match[2] != bar) {
    fault = "bar does not show its percent: " + text;
    return std::nullopt;
  }
  return Record{match[1], percent};
}

}  // namespace

ToolErrorText ReadToolErrorText(const std::string& err) {
  ToolErrorText result;
  bool barOpen = false;  // the last phase's last record ended with a carriage return
  size_t start = 0;
  auto fail = [&](const std::string& why) {
    if (result.fault.empty()) result.fault = why;
  };
  while (start < err.size() && result.fault.empty()) {
    // A line ends at whichever of CR or LF comes first, so a CR LF pair gives the line and then an
    // empty line ended by LF.
    const size_t end = err.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      fail("text after the last line end: " + err.substr(start));
      break;
    }
    const std::string text = err.substr(start, end - start);
    const char lineEnd = err[end];
    start = end + 1;
    std::string recordFault;
    const std::optional<Record> record = ParseRecord(text, recordFault);
    if (!recordFault.empty()) fail(recordFault);
    // The flag is cleared on every line and set again only for a plain line, so it stays true only
    // when the last line read was plain.
    result.endsWithLine = false;
    if (record) {
      // A record continues the last phase only while that phase's bar is open; otherwise it starts
      // a new phase, even one with the name of the phase just finished.
      ProgressPhase* phase = barOpen ? &result.phases.back() : nullptr;
      if (phase && phase->name != record->phase)
        fail("\"" + record->phase + "\" begins on the open bar of " + phase->name);
      if (!phase) {
        result.phases.push_back({record->phase, {}, false});
        phase = &result.phases.back();
      }
      if (!phase->percents.empty() && record->percent < phase->percents.back())
        fail(phase->name + " goes back from " + std::to_string(phase->percents.back()) + " to " +
             std::to_string(record->percent));
      phase->percents.push_back(record->percent);
      // A record of 100 must end with a line feed, and any lower record must end with a carriage
      // return.
      if ((record->percent == 100) != (lineEnd == '\n'))
        fail(text + " is ended by " + (lineEnd == '\n' ? "a line feed" : "a carriage return"));
      phase->finished = record->percent == 100;
      barOpen = !phase->finished;
    } else if (text.empty()) {
      // A lone line feed may end an open bar (the tool failed in the middle of a phase), nothing else.
      if (!barOpen || lineEnd != '\n') fail("an empty line");
      barOpen = false;
    } else {
      // A plain line is kept even when it breaks a rule, and the fault is recorded and stops the
      // loop.
      if (barOpen) fail("\"" + text + "\" is written on the open bar of " + result.phases.back().name);
      if (lineEnd != '\n') fail("\"" + text + "\" is ended by a carriage return");
      result.lines.push_back(text);
      result.endsWithLine = true;
    }
  }
  return result;
}

}  // namespace tooltest
