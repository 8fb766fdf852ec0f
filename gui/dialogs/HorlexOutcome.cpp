/*
 * Maps a Horlex exit code to the fixed line Horlex prints for that outcome, so the converter can
 * report how a run went without reading Horlex's output.
 */
#include "dialogs/HorlexOutcome.h"

namespace tessello {

QString HorlexOutcomeText(int exitCode) {
  switch (exitCode) {
    case 0:
      return QStringLiteral("All processing completed successfully.");
    case 1:
      return QStringLiteral("Invalid syntax used.");
    case 2:
      return QStringLiteral("Error creating new timecode file.");
    case 3:
      return QStringLiteral("Error opening timecode file.");
    case 4:
      return QStringLiteral("Unable to read from timecode file.");
    case 5:
      return QStringLiteral("Invalid timecode file (not v1 or v2).");
    case 6:
      return QStringLiteral("Invalid assume_fps setting (double).");
    case 7:
    // Codes 7 and 8 share one line.
    case 8:
      return QStringLiteral("Invalid assume_fps setting (fraction).");
    case 9:
      return QStringLiteral("Invalid max_diff setting.");
    // Code 10 covers three failures, so their lines are joined by " / "; code 16 below does the
    // same for two.
    case 10:
      return QStringLiteral(
          "Error writing to output file. / Invalid line detected in tc file. / A duration of <= 0.0 was detected.");
    case 11:
      return QStringLiteral("Error reading from timcode file.");
    case 12:
      return QStringLiteral("Invalid number of arguments for v1->v2 conversion!");
    case 13:
      return QStringLiteral("Unable to get assumed fps value from v1 file!");
    case 14:
      return QStringLiteral("Invalid assumed fps value from v1 tc file!");
    case 15:
      return QStringLiteral("Invalid number of frames for v1->v2 conversion!");
    case 16:
      return QStringLiteral("Error writing to output file. / Invalid line detected in tc file.");
    default:
      // Unlisted codes above 128 are read as a signal number: 137 gives "signal 9". Any other
      // unlisted code, negatives included, is reported by its number.
      return exitCode > 128 ? QStringLiteral("Horlex was ended by signal %1.").arg(exitCode - 128)
                            : QStringLiteral("Horlex ended with exit code %1.").arg(exitCode);
  }
}

}  // namespace tessello
