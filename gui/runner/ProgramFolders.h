#pragma once
// The three folders the program uses. The program folder <app> holds the program, TOOLS, SKIN,
// AUDIO and the help. What the program writes (Setting.ini, Info.txt, the scratch files and the
// scripts it generates) goes there too when <app> is private to this user, as in a build tree of
// one's own; any other program folder (installed read-only, or shared with others who may write it)
// keeps Setting.ini in the user's configuration folder and the rest in a per-user folder of its own:
// a file another user may plant or swap is never read as a setting nor run as a script. This is the
// one place that decides.

#include <QProcessEnvironment>
#include <QString>

namespace tessello {

// What is known of a folder on the disk, so that the decisions below need no disk.
struct FolderFacts {
  bool exists = false;
  unsigned owner = 0;     // st_uid
  unsigned mode = 0;      // st_mode's permission bits
  bool writable = false;  // this process may create files in it (a read-only mount says no, even to root)
};

struct ProgramFolders {
  QString app;       // <app>: the program and its TOOLS, SKIN, AUDIO
  QString settings;  // where Setting.ini is kept
  QString scratch;   // Info.txt, raw.txt, file.bat, chapterB.txt, add.mp4, test.mp4, video*.h264
  // <app> or <app>/TOOLS when someone other than this user (and root) may write it: its tools could be
  // replaced by another user. Empty when neither may be.
  QString exposed = {};

  // Everything in <app>.
  static ProgramFolders AllIn(const QString& app);
  // The folders for a program in `app`: all of them `app` when appPrivate, otherwise
  // $XDG_CONFIG_HOME/tessello and $XDG_STATE_HOME/tessello (~/.config and ~/.local/state when those
  // are unset or not absolute). Decides only; nothing is read or created.
  static ProgramFolders For(const QString& app, bool appPrivate, const QProcessEnvironment& environment);
  // Whether `user` may keep its settings and scratch files in the folder: it is the user's own, no one
  // else may write it (no group or other write permission) and this process can write it.
  static bool IsPrivate(const FolderFacts& folder, unsigned user);
  // Whether anyone but `user` and root may change what the folder holds.
  static bool OthersMayWrite(const FolderFacts& folder, unsigned user);
  // For(app, IsPrivate(app), this process's environment), with `exposed` filled and the per-user
  // folders created (only their owner may enter them). On failure `problem` names the folder that
  // could not be made private.
  static ProgramFolders Choose(const QString& app, QString* problem);

  bool operator==(const ProgramFolders&) const = default;
};

}  // namespace tessello
