#include "services/OutputFolder.h"

#include "services/DialogService.h"
#include "services/UiText.h"

#include <QDir>

namespace tessello {

QString BrowseOutputFolder(DialogService& dialogs, QWidget* owner) {
  QString folder = dialogs.Folder(owner, UiText::tr("把输出的文件存放到这个文件夹："));
  if (folder.isEmpty()) return folder;
  folder = QDir::toNativeSeparators(QDir::cleanPath(folder));
  // cleanPath already drops a trailing separator except on a root ("/" or "C:/").
  return folder;
}

}  // namespace tessello
