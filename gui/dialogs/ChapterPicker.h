#pragma once
// The chapter picker: a small borderless window that lists the chapter table as rows of number, name
// and start time. A click on a row chooses that chapter, "all" chooses every chapter; either answer
// closes the window. The close image closes it without an answer. It is built from the table it is
// given on every opening, so that it always shows the chapters of the source just read.

#include "operations/common/ChapterTable.h"

#include <QString>
#include <QStringList>
#include "appearance/SkinnedWindow.h"

#include <functional>

class QLabel;
class QListWidget;

namespace tessello {

class TabPage;

// The rows as the picker lists them: number padded to 6, name padded to the name column's width (15
// columns, or wider when a name is longer, so that the start times still line up; a Chinese character
// takes two columns), start time.
QStringList ChapterPickerRows(const ChapterTable& table);

class ChapterPicker : public SkinnedWindow {
  Q_OBJECT

 public:
  // appDir: where the skin's pictures are looked up. Placed at the owner's top left corner plus
  // 6000, 2700 twips.
  ChapterPicker(const ChapterTable& table, const QString& appDir, QWidget* owner);

  QListWidget* Rows() const { return list_; }

 signals:
  // "all" or the 1-based number of the chosen chapter.
  void Chosen(const QString& choice);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Choose(const QString& choice);

  QString appDir_;
  QLabel* title_ = nullptr;  // lblForm3
  QLabel* close_ = nullptr;  // Go1
  QListWidget* list_ = nullptr;
};

// Opens a new picker, over the window, whenever the split page asks for one, and hands its answer to
// the page; it fades in when fadeIn says so at that moment. Other pages are left alone.
void ConnectChapterPicker(TabPage& page, QWidget* window, const QString& appDir, std::function<bool()> fadeIn = {});

}  // namespace tessello
