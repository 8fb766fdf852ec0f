// Tessello: the MP4 toolbox's window. <app> is the folder of this executable. With a task as its first
// argument (tessello split ...), the job runs without a window and without a display.
#include "cli/CliArguments.h"
#include "cli/CommandLine.h"
#include "main/frmTabFormLux.h"
#include "runner/ProcessRunner.h"
#include "runner/ProgramFolders.h"
#include "runner/RunFolder.h"
#include "services/DialogService.h"
#include "services/SoundPlayer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

int main(int argc, char* argv[]) {
  if (tessello::WantsCommandLine(argc, argv)) return tessello::RunCommandLine(argc, argv);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tessello"));
  QApplication::setDesktopFileName(QStringLiteral("org.tessello.Tessello"));  // the menu entry's name
  QApplication::setQuitOnLastWindowClosed(false);

  QString problem;
  const tessello::ProgramFolders folders =
      tessello::ProgramFolders::Choose(QCoreApplication::applicationDirPath(), &problem);
  tessello::ProcessRunner runner(folders);
  // What runs of a killed program left goes first; then this window claims its own scratch files.
  tessello::CleanUpAfterKilledRuns(folders.scratch, folders.scratch);
  const tessello::WindowFolder windowFolder(folders.scratch);
  runner.SetWindowDir(windowFolder.Path());
  tessello::QtDialogService dialogs(tessello::DialogFolders::In(folders.settings));
  tessello::QtSoundPlayer sounds;
  tessello::frmTabFormLux window(runner, dialogs, sounds);
  window.Load();  // also brings the language the user chose
  if (!problem.isEmpty()) {
    dialogs.Message(nullptr, QMessageBox::Warning, QStringLiteral("Tessello"),
                    QCoreApplication::translate(
                        "UiText",
                        "无法创建文件夹：%1\n设置将无法保存，需要临时文件的任务（如合并三个以上的文件）会失败。"
                        "请检查该文件夹的上级目录是否可写。")
                        .arg(problem),
                    QMessageBox::Ok);
  }
  if (!folders.exposed.isEmpty()) {
    dialogs.Message(nullptr, QMessageBox::Warning, QStringLiteral("Tessello"),
                    QCoreApplication::translate("UiText",
                                                "其他用户可以写入文件夹“%1”：其中的工具可能被他人替换，再由你运行。"
                                                "设置和临时文件不会存放在那里。")
                        .arg(QDir::toNativeSeparators(folders.exposed)),
                    QMessageBox::Ok);
  }
  window.show();
  // Opened from the desktop with a file (the desktop entry's %f).
  if (const QStringList arguments = QCoreApplication::arguments(); arguments.size() > 1)
    window.OpenGivenFile(QFileInfo(arguments.at(1)).absoluteFilePath());
  return QApplication::exec();
}
