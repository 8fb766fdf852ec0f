/*
 * Shows the Qt file, folder and message dialogs. Each file or folder dialog starts in the folder
 * DialogFolders keeps for its kind and, on a non-empty answer, remembers the folder of what was
 * chosen. Filters come as "description|patterns|..." and ToQtFilter turns them into Qt's
 * "description (patterns);;..." form, while the kind is taken from the unconverted filter. Save
 * dialogs go through AskSaveName, which keeps the default suffix in step with the filter entry
 * shown.
 */
#include "services/DialogService.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

#include <utility>

namespace tessello {

namespace {

// The save dialog. A name typed without an extension takes the one of the filter entry shown, and follows the
// entry when the user picks another ("All files" adds none).
QString AskSaveName(QWidget* parent, const QString& title, const QString& folder, const QString& qtFilter,
                    QString* selected, QFileDialog::Options options) {
  QFileDialog dialog(parent, title, folder, qtFilter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOptions(options);
  const auto follow = [&dialog](const QString& entry) {
    dialog.setDefaultSuffix(QtDialogService::DefaultSuffixOf(entry));
  };
  // The dialog is the connection's context, so the connection ends with the dialog, while the
  // lambda's reference to it is still valid.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
  if (!selected->isEmpty()) dialog.selectNameFilter(*selected);
  // The entry shown at the start gets its suffix here, without waiting for a signal.
  follow(dialog.selectedNameFilter());
  // Cancelling returns an empty name and leaves *selected as it was.
  if (dialog.exec() != QDialog::Accepted) return {};
  *selected = dialog.selectedNameFilter();
  return dialog.selectedFiles().value(0);
}

}  // namespace

QtDialogService::QtDialogService(DialogFolders folders) : folders_(std::move(folders)) {}

QString QtDialogService::OpenFile(QWidget* parent, const QString& title, const QString& filter) {
  const QString kind = DialogFolders::KindOf(filter);
  const QString file = QFileDialog::getOpenFileName(parent, title, folders_.StartFolder(kind), ToQtFilter(filter));
  if (!file.isEmpty()) folders_.Remember(kind, QFileInfo(file).absolutePath());
  return file;
}

QString QtDialogService::SaveFile(QWidget* parent, const QString& title, const QString& filter) {
  const QString kind = DialogFolders::KindOf(filter);
  QString selected;
  const QString file = AskSaveName(parent, title, folders_.StartFolder(kind), ToQtFilter(filter), &selected, {});
  if (!file.isEmpty()) folders_.Remember(kind, QFileInfo(file).absolutePath());
  return file;
}

QString QtDialogService::OutputFile(QWidget* parent, const QString& title, const QString& filter, int* entry) {
  const QString kind = DialogFolders::KindOf(filter);
  const QStringList entries = ToQtFilter(filter).split(QStringLiteral(";;"));
  // entry counts from 1, so *entry 2 shows entries[1]. A number out of range gives an empty text,
  // and then no entry is selected by hand.
  QString selected = entries.value(entry ? *entry - 1 : 0);
  const QString file = AskSaveName(parent, title, folders_.StartFolder(kind), entries.join(QStringLiteral(";;")),
                                   &selected, QFileDialog::DontConfirmOverwrite);
  // The choice is written back, counted from 1, only when the chosen text is one of the converted
  // entries.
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
  // exec returns the clicked button's StandardButton value.
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString QtDialogService::ToQtFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList qtFilters;
  // A description with no pattern part after it is dropped: "A|*.a|B" gives only "A (*.a)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    // Qt separates the patterns with spaces.
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // "所有文件(*.*)|*.*" already shows its patterns; Qt reads them from the trailing parentheses.
    const QString shown = QStringLiteral("(%1)").arg(patterns);
    // "Films|*.mp4;*.m4v" becomes "Films (*.mp4 *.m4v)". "所有文件(*.*)|*.*" is kept whole, since it
    // ends with "(*.*)".
    qtFilters << (parts[i].endsWith(shown) ? parts[i] : QStringLiteral("%1 %2").arg(parts[i], shown));
  }
  return qtFilters.join(QStringLiteral(";;"));
}

QString QtDialogService::DefaultSuffixOf(const QString& entry) {
  // The patterns stand in the entry's last parentheses; the first with a real extension names it.
  static const QRegularExpression kExtension(QStringLiteral("^\\*\\.([A-Za-z0-9]+)$"));
  const qsizetype open = entry.lastIndexOf(QLatin1Char('('));
  const qsizetype close = entry.lastIndexOf(QLatin1Char(')'));
  // No parentheses, or a ")" only before the last "(", means no suffix.
  if (open < 0 || close < open) return {};
  const QStringList patterns = entry.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (const QString& pattern : patterns) {
    const QRegularExpressionMatch match = kExtension.match(pattern);
    // "Films (*.MP4 *.m4v)" gives "mp4".
    if (match.hasMatch()) return match.captured(1).toLower();
  }
  return {};
}

void QtDialogService::Beep() { QApplication::beep(); }

}  // namespace tessello
