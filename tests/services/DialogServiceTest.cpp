// The real save dialogs, answered by typing a name into them: a name typed without an extension takes the one of
// the filter entry shown, follows the entry the user picks, keeps an extension of its own, and "All files" adds
// none.
#include "services/DialogService.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tessello;

namespace {

const QString kVideoFilter = QStringLiteral("Video(*.MP4)|*.mp4|(*.3GP)|*.3gp|所有文件(*.*)|*.*");

// Types `name` into the next save dialog, picks the filter entry `entry` (from 0, -1 leaves it) and accepts.
void AnswerNextDialog(const QString& name, int entry) {
  QTimer::singleShot(0, [name, entry] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return AnswerNextDialog(name, entry);  // not open yet
    if (entry >= 0) {
      const QString filter = dialog->nameFilters().value(entry);
      dialog->selectNameFilter(filter);
      emit dialog->filterSelected(filter);  // as the user's pick in the dialog's list would
    }
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
    QMetaObject::invokeMethod(dialog, "accept");
  });
}

}  // namespace

class DialogServiceTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;

 private slots:
  void defaultSuffixOfAnEntry_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("one pattern") << "Video(*.MP4) (*.mp4)"
                                 << "mp4";
    QTest::newRow("several") << "Picture (*.jpg *.jpeg *.png)"
                             << "jpg";
    QTest::newRow("all files") << "所有文件(*.*)" << QString();
    QTest::newRow("any name") << "程序 (*)" << QString();
    QTest::newRow("no patterns") << "Text" << QString();
  }
  void defaultSuffixOfAnEntry() {
    QFETCH(QString, entry);
    QFETCH(QString, suffix);
    QCOMPARE(QtDialogService::DefaultSuffixOf(entry), suffix);
  }

  void typedNameTakesTheEntrysExtension_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no extension") << "film" << -1 << "film.mp4";
    QTest::newRow("entry picked") << "film" << 1 << "film.3gp";
    QTest::newRow("own extension") << "film.mkv" << -1 << "film.mkv";
    QTest::newRow("all files") << "film" << 2 << "film";
  }
  void typedNameTakesTheEntrysExtension() {
    QFETCH(QString, typed);
    QFETCH(int, entry);
    QFETCH(QString, saved);
    QtDialogService dialogs(DialogFolders(dir_.filePath(QStringLiteral("Folders.ini"))));
    const QString folder = dir_.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(folder));
    AnswerNextDialog(folder + QLatin1Char('/') + typed, entry);
    QCOMPARE(dialogs.SaveFile(nullptr, QStringLiteral("Save"), kVideoFilter), folder + QLatin1Char('/') + saved);

    // The dialog a job's output is chosen with does the same, and tells which entry was left selected.
    int shown = 1;
    AnswerNextDialog(folder + QLatin1Char('/') + typed, entry);
    QCOMPARE(dialogs.OutputFile(nullptr, QStringLiteral("Output"), kVideoFilter, &shown),
             folder + QLatin1Char('/') + saved);
    QCOMPARE(shown, entry < 0 ? 1 : entry + 1);
  }
};

QTEST_MAIN(DialogServiceTest)
#include "DialogServiceTest.moc"
