#pragma once
// The side panel's report box. MediaInfo pads each field name to one width ("Complete name   : value"), which
// wraps into two unreadable lines in a box this narrow: the box shows each field as "name: value" instead,
// wrapped where needed. A double click opens MediaInfo's own text large, in a window that can be resized.
// A click hands the keyboard focus to the tab page, so the box never keeps it.

#include <QPlainTextEdit>
#include <QPointer>

#include <QDialog>

namespace tessello {

class ReportBox final : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit ReportBox(QWidget* parent = nullptr);

  // Shows a MediaInfo report; other texts (the job log) are shown with setPlainText as they are.
  void ShowReport(const QString& report);
  // The widget that takes the focus after a click.
  void SetFocusTarget(QWidget* target) { focusTarget_ = target; }
  // The large view, open after a double click; nullptr otherwise.
  QDialog* LargeView() const { return largeView_; }
  // The large view's title, as a source text: what the box shows (a report, the job log).
  void SetTitle(const char* title) { title_ = title; }

  // "Complete name      : a.mp4" -> "Complete name: a.mp4"; section titles and blank lines as they are.
  static QString Tidy(const QString& report);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void OpenLargeView();

  QString report_;  // the last report as MediaInfo wrote it
  const char* title_ = "";
  QPointer<QWidget> focusTarget_;
  QPointer<QDialog> largeView_;
};

}  // namespace tessello
