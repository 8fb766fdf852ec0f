// Tessello: the MP4 toolbox's window. <app> is the folder of this executable.
#include "main/frmTabFormLux.h"
#include "runner/ProcessRunner.h"
#include "services/DialogService.h"
#include "services/SoundPlayer.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tessello"));
  QApplication::setQuitOnLastWindowClosed(false);
  const QString appDir = QCoreApplication::applicationDirPath();

  tessello::ProcessRunner runner(appDir);
  tessello::QtDialogService dialogs;
  tessello::QtSoundPlayer sounds;
  tessello::frmTabFormLux window(runner, dialogs, sounds);
  window.Load();
  window.show();
  return QApplication::exec();
}
