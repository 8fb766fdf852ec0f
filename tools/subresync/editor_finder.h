// Finding a subtitle editor installed on this machine.
#pragma once

#include <QString>
#include <QStringList>

namespace subresync {

// Program names of the common subtitle editors, in order of preference.
QStringList KnownSubtitleEditors();

// The full path of the first known editor found on the PATH; empty when none is installed.
QString FindSubtitleEditor();

}  // namespace subresync
