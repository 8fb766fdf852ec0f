#pragma once
// What the convert tab's job needs, read from the page when Start is pressed.

#include <QString>

namespace tessello {

struct ConvertRecord {
  QString source;           // Texttt1
  QString output;           // Texttt3, as the file dialog returned it
  QString frameRate;        // T1(0): empty = the source's own rate
  QString sarWidth;         // T1(1)
  QString sarHeight;        // T1(2)
  bool addHint = false;     // Option2(0)
  bool removeHint = false;  // Option2(1)
  bool threeGpp = false;    // Option2(2)
};

}  // namespace tessello
