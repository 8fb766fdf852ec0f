#pragma once
// What the mux job reads from its page when Start is pressed.

#include <QString>

namespace tessello {

struct MuxRecord {
  QString video;      // TextT1(0)
  QString frameRate;  // Combo1's text; empty: the video's own rate
  QString audio;      // TextT1(1)
  QString audio2;     // TextT1(2)
  QString delay;      // TextT1(3): whole seconds
  QString subtitles;  // TextT1(4)
  QString chapters;   // TextT1(5)
  QString timecodes;  // TextT1(6)
  QString output;     // TextT5
  // The first line of the timecode file, read when Start is pressed (the file's own header decides
  // between DTSRepair's -i and -i1).
  QString timecodeHeader;
};

}  // namespace tessello
