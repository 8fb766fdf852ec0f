// SubResync: opens the subtitle editor installed on this machine and returns at once; when there is none, a
// small window says so.
#include "editor_finder.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>

#include <cstdio>

namespace {

int ShowNotice(int argc, char** argv, const QString& text) {
  std::fprintf(stderr, "SubResync: %s\n", text.toLocal8Bit().constData());
  std::fflush(stderr);
  QApplication app(argc, argv);
  QMessageBox box(QMessageBox::Information, QStringLiteral("SubResync"), text, QMessageBox::Ok);
  box.exec();
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const QString editor = subresync::FindSubtitleEditor();
  if (editor.isEmpty()) {
    return ShowNotice(argc, argv,
                      QStringLiteral("未找到已安装的字幕编辑器。请先安装 Subtitle Editor、Gaupol、Aegisub、"
                                     "Subtitle Composer 或 Jubler。"));
  }
  if (!QProcess::startDetached(editor, {})) {
    return ShowNotice(argc, argv, QStringLiteral("无法启动字幕编辑器：%1").arg(editor));
  }
  return 0;
}
