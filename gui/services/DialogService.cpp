#include "services/DialogService.h"

#include <QApplication>
#include <QFileDialog>

namespace tessello {

QString QtDialogService::OpenFile(QWidget* parent, const QString& title, const QString& filter) {
  return QFileDialog::getOpenFileName(parent, title, QString(), ToQtFilter(filter));
}

QString QtDialogService::SaveFile(QWidget* parent, const QString& title, const QString& filter) {
  return QFileDialog::getSaveFileName(parent, title, QString(), ToQtFilter(filter));
}

QString QtDialogService::OutputFile(QWidget* parent, const QString& title, const QString& filter, int* entry) {
  const QStringList entries = ToQtFilter(filter).split(QStringLiteral(";;"));
  QString selected = entries.value(entry ? *entry - 1 : 0);
  const QString file = QFileDialog::getSaveFileName(parent, title, QString(), entries.join(QStringLiteral(";;")),
                                                    &selected, QFileDialog::DontConfirmOverwrite);
  if (entry && entries.contains(selected)) *entry = static_cast<int>(entries.indexOf(selected)) + 1;
  return file;
}

QString QtDialogService::Folder(QWidget* parent, const QString& title) {
  return QFileDialog::getExistingDirectory(parent, title);
}

QMessageBox::StandardButton QtDialogService::Message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                                     const QString& text, QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, title, text, buttons, parent);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString QtDialogService::ToQtFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList qtFilters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // "所有文件(*.*)|*.*" already shows its patterns; Qt reads them from the trailing parentheses.
    const QString shown = QStringLiteral("(%1)").arg(patterns);
    qtFilters << (parts[i].endsWith(shown) ? parts[i] : QStringLiteral("%1 %2").arg(parts[i], shown));
  }
  return qtFilters.join(QStringLiteral(";;"));
}

void QtDialogService::Beep() { QApplication::beep(); }

}  // namespace tessello
