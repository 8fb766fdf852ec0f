#pragma once
// Where the open, save and folder dialogs start: the folder last used for the same kind of file, kept in a
// small INI file in the user's settings folder so that it survives a restart. A kind is the set of patterns
// a dialog's filter offers, so it does not change with the language of the descriptions. The file is read
// only when it is a small regular file (a link, a FIFO or a huge file under its name is no memory, and is
// never written through nor waited on), and is replaced whole on every change.

#include <QString>

namespace tessello {

class DialogFolders {
 public:
  explicit DialogFolders(QString iniFile);
  // The memory kept in settingsFolder (where Setting.ini lives).
  static DialogFolders In(const QString& settingsFolder);

  // "Films(*.MP4)|*.mp4;*.M4V|所有文件(*.*)|*.*" -> "*.m4v;*.mp4": the filter's patterns, lower case, sorted,
  // without the catch-all "*.*" that nearly every filter ends with.
  static QString KindOf(const QString& filter);
  // The kind of the folder dialog (output folders).
  static QString FolderKind();

  // The folder last remembered for kind while it still exists, otherwise FirstFolder().
  QString StartFolder(const QString& kind) const;
  void Remember(const QString& kind, const QString& folder);

  // The user's Videos folder when there is one, otherwise the home folder.
  static QString FirstFolder();

 private:
  QString iniFile_;
};

}  // namespace tessello
