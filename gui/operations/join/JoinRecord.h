#pragma once
// What the join job reads from its page when Start is pressed.

#include <QString>
#include <QStringList>

namespace tessello {

struct JoinRecord {
  QStringList files;  // in join order, as the list shows them
  QString output;
  bool force = true;  // Check1(2): join files whose streams differ
};

}  // namespace tessello
