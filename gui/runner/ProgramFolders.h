#pragma once
// The three folders the program uses. The program folder <app> holds the program, TOOLS, SKIN,
// AUDIO and the help. What the program writes (Setting.ini, Info.txt, the scratch files and the
// scripts it generates) goes there too when <app> can be written, as in a build tree; an installed
// program in a folder the user cannot write keeps Setting.ini in the user's configuration folder
// and the rest in a per-user folder of its own. This is the one place that decides.

#include <QProcessEnvironment>
#include <QString>

namespace tessello {

struct ProgramFolders {
  QString app;       // <app>: the program and its TOOLS, SKIN, AUDIO
  QString settings;  // where Setting.ini is kept
  QString scratch;   // Info.txt, raw.txt, file.bat, chapterB.txt, add.mp4, test.mp4, video*.h264

  // Everything in <app>.
  static ProgramFolders AllIn(const QString& app);
  // The folders for a program in `app`: all of them `app` when appWritable, otherwise
  // $XDG_CONFIG_HOME/tessello and $XDG_STATE_HOME/tessello (~/.config and ~/.local/state when those
  // are unset or not absolute). Decides only; nothing is created.
  static ProgramFolders For(const QString& app, bool appWritable, const QProcessEnvironment& environment);
  // For(app, whether this process may create files in app, this process's environment), with the
  // per-user folders created (only their owner may enter them). On failure `problem` names the
  // folder that could not be made.
  static ProgramFolders Choose(const QString& app, QString* problem);

  bool operator==(const ProgramFolders&) const = default;
};

}  // namespace tessello
