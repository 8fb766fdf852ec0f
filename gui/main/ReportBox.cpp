/*
 * Keeps two forms of a report: ShowReport stores MediaInfo's raw text in report_ and shows the
 * Tidy form in the narrow box. OpenLargeView runs Tidy on report_ again and compares it with what
 * the box shows, to tell whether the box still holds that report. The large dialog deletes itself
 * when closed and largeView_ is a QPointer, so the next double click builds it anew.
 */
#include "main/ReportBox.h"

#include "services/UiText.h"

#include <QDialog>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace tessello {

ReportBox::ReportBox(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("Texx"));
  setReadOnly(true);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);  // long paths break too
  setToolTip(UiText::tr("双击可放大查看"));
}

QString ReportBox::Tidy(const QString& report) {
  // A field line starts with a non-blank and has one or more white-space characters before ": ".
  // For example, "Bit rate     : 2 Mb/s" gives "Bit rate" and "2 Mb/s". Lines that begin with a
  // blank, or that have no blank before the colon, stay as they are.
  static const QRegularExpression field(QStringLiteral("^(\\S.*?)\\s+: (.*)$"));
  // Any of the three line ends splits, and the join uses LF alone, so a CR LF report comes back
  // with LF.
  QStringList lines = report.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  for (QString& line : lines) {
    const QRegularExpressionMatch match = field.match(line);
    if (match.hasMatch()) line = match.captured(1) + QStringLiteral(": ") + match.captured(2);
  }
  return lines.join(QLatin1Char('\n'));
}

void ReportBox::ShowReport(const QString& report) {
  report_ = report;
  setPlainText(Tidy(report));
}

void ReportBox::mouseReleaseEvent(QMouseEvent* event) {
  QPlainTextEdit::mouseReleaseEvent(event);
  // The base class handles the release first, so a selection still completes. A target that has
  // been destroyed leaves the QPointer null, and the focus then stays put.
  if (focusTarget_) focusTarget_->setFocus(Qt::MouseFocusReason);
}

void ReportBox::mouseDoubleClickEvent(QMouseEvent* event) {
  QPlainTextEdit::mouseDoubleClickEvent(event);
  OpenLargeView();
}

void ReportBox::OpenLargeView() {
  const QString shown = toPlainText();
  if (shown.isEmpty()) return;
  // The report as MediaInfo wrote it, columns aligned, while the box shows it; any other text as shown.
  QString text = !report_.isEmpty() && Tidy(report_) == shown ? report_ : shown;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (!largeView_) {
    largeView_ = new QDialog(window());
    largeView_->setObjectName(QStringLiteral("ReportWindow"));
    largeView_->setAttribute(Qt::WA_DeleteOnClose);
    auto* view = new QPlainTextEdit(largeView_);
    view->setObjectName(QStringLiteral("ReportText"));
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(largeView_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    largeView_->resize(760, 560);
  }
  // The title is set on every opening, so a reused dialog follows what the box shows now.
  largeView_->setWindowTitle(UiText::tr(title_));
  largeView_->findChild<QPlainTextEdit*>(QStringLiteral("ReportText"))->setPlainText(text);
  largeView_->show();
  largeView_->raise();
  largeView_->activateWindow();
}

}  // namespace tessello
