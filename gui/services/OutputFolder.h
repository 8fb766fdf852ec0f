#pragma once
#include <QString>

class QWidget;

namespace tessello {

class DialogService;

// Asks for the folder that receives a job's output files. Returns its path without a trailing separator
// (a root keeps its own), or empty text when the user cancels.
QString BrowseOutputFolder(DialogService& dialogs, QWidget* owner);

}  // namespace tessello
