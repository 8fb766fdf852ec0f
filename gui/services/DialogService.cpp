#include "services/DialogService.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

#include <utility>

namespace tessello {

QtDialogService::QtDialogService(DialogFolders folders) : folders_(std::move(folders)) {}

QString QtDialogService::OpenFile(QWidget* parent, const QString& title, const QString& filter) {
  const QString kind = DialogFolders::KindOf(filter);
  const QString file =
      QFileDialog::getOpenFileName(parent, title, folders_.StartFolder(kind), ToQtFilter(filter));
  if (!file.isEmpty()) folders_.Remember(kind, QFileInfo(file).absolutePath());
  return file;
}

QString QtDialogService::SaveFile(QWidget* parent, const QString& title, const QString& filter) {
  const QString kind = DialogFolders::KindOf(filter);
  const QString file =
      QFileDialog::getSaveFileName(parent, title, folders_.StartFolder(kind), ToQtFilter(filter));
  if (!file.isEmpty()) folders_.Remember(kind, QFileInfo(file).absolutePath());
  return file;
}

QString QtDialogService::OutputFile(QWidget* parent, const QString& title, const QString& filter, int* entry) {
  const QString kind = DialogFolders::KindOf(filter);
  const QStringList entries = ToQtFilter(filter).split(QStringLiteral(";;"));
  QString selected = entries.value(entry ? *entry - 1 : 0);
  const QString file =
      QFileDialog::getSaveFileName(parent, title, folders_.StartFolder(kind), entries.join(QStringLiteral(";;")),
                                   &selected, QFileDialog::DontConfirmOverwrite);
  if (entry && entries.contains(selected)) *entry = static_cast<int>(entries.indexOf(selected)) + 1;
  if (!file.isEmpty()) folders_.Remember(kind, QFileInfo(file).absolutePath());
  return file;
}

QString QtDialogService::Folder(QWidget* parent, const QString& title) {
  const QString folder =
      QFileDialog::getExistingDirectory(parent, title, folders_.StartFolder(DialogFolders::FolderKind()));
  if (!folder.isEmpty()) folders_.Remember(DialogFolders::FolderKind(), folder);
  return folder;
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
