#pragma once
// The console of the side panel's switch "启用DOS控制台观看后台进度": what a job's tools print, shown as a
// terminal shows it (a carriage return rewrites the line, so a progress bar updates in place), between the lines
// the window writes itself: job heads, command texts, exit codes and outcomes. The window can be resized; closing
// it only hides it, so earlier jobs stay until cleared. It keeps the last kMaxLines lines.
#include "dialogs/SkinnedDialog.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QTextCharFormat>

#include <functional>

class QPlainTextEdit;
class QSizeGrip;

namespace tessello {

class DialogService;
class xpcmdbutton;

class ConsoleWindow : public SkinnedDialog {
  Q_OBJECT
 public:
  static constexpr int kMaxLines = 20000;
  // A tool line longer than this goes on in the next line, as a terminal wraps it.
  static constexpr int kMaxLineLength = 4096;

  ConsoleWindow(const QString& appDir, DialogService& dialogs, QWidget* mainWindow);

  QPlainTextEdit* TextBox() const { return text_; }

  // Moves the window beside the main window (not over its progress panel and Cancel): on its right where the
  // screen has room, else on its left, else on the side with more room, always on the screen.
  void PlaceBeside(const QWidget* mainWindow);
  // Where a window of `size` goes beside `main` on `screen` (all in screen coordinates), as above.
  static QRect BesideRect(const QRect& main, const QSize& size, const QRect& screen);
  // All lines as shown, each ended by \n but the last.
  QString PlainText() const;

 public slots:
  // "==== 14:02:11 分割 ===="
  void BeginJob(const QString& title);
  // "[第 N 步] <command text>"
  void CommandLine(int step, const QString& commandText);
  // What a tool printed (standard output and error together), in pieces cut anywhere.
  void ToolText(const QString& text);
  // "退出码 N"
  void ToolEnded(int exitCode);
  // The job's outcome: 完成, 失败：..., 已取消.
  void Outcome(const QString& line);

  // The selection, or all the text when nothing is selected, to the clipboard.
  void Copy();
  // All the text to a file the user names: UTF-8, CR LF line ends.
  void Save();
  void Clear();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void AddLine(const QString& text, const QTextCharFormat& format);
  void Edit(const std::function<void()>& change);
  void Place();
  void Reshape();

  DialogService& dialogs_;
  QImage skin_;
  QPixmap frame_;
  QPlainTextEdit* text_;
  QSizeGrip* grip_;
  QList<xpcmdbutton*> buttons_;
  QTextCharFormat toolFormat_, headFormat_, commandFormat_, exitFormat_, failFormat_, doneFormat_, cancelFormat_;
  // The last line holds what the tool prints now; line_ is its text.
  bool toolLine_ = false;
  QString line_;
  // A carriage return came last: the next character the tool prints starts the line again.
  bool carriageReturn_ = false;
};

}  // namespace tessello
