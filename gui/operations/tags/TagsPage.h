#pragma once
// Tab 5, the tags page: seven tag boxes, the erase box, and the cover box Picture3 with its preview,
// its popup menu menuF (add, enlarge, copy, remove picture) and picture drops. Start runs TagsJob
// on a copy of the source.

#include "operations/common/TabPage.h"

#include <QImage>

#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QMenu;
class QPlainTextEdit;

namespace tessello {

// Tab 5's layout table (TagsTable.cpp).
const PageLayout& TagsLayout();

class TagsPage : public TabPage {
  Q_OBJECT

 public:
  TagsPage(JobContext& context, DialogService& dialogs, QWidget* parent = nullptr);

  std::unique_ptr<TabJob> MakeJob() override;
  void Reset() override;  // QiChu5
  void Shown() override;
  void ResetOptionLabels() override;

  // YjTy: takes the picture as the cover. A file that cannot be read is refused with a message and
  // the previous cover stays. True when the cover was taken.
  bool TakeCover(const QString& path);
  // Shows the cover with the desktop's picture viewer; tells the user when none could be started.
  void EnlargeCover();
  void CopyCover();
  void RemoveCover();

  // How a picture is shown full size; by default through the desktop (QDesktopServices). Tests set
  // their own.
  void SetPictureViewer(std::function<bool(const QString& path)> viewer) { viewer_ = std::move(viewer); }

  // The cover picture's file, empty while there is none.
  const QString& CoverFile() const { return openFileName_; }

  // The extensions a dropped cover may have.
  static bool IsDroppableCover(const QString& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void SetInputsLocked(bool locked) override;

 private:
  void ChooseSource();
  void ChooseOutput();
  void ChooseCover();
  void ClearCoverBox();
  void SetCoverEntriesEnabled(bool enabled);
  void SetCoverBoxColours(quint32 background, quint32 caption);
  bool CoverBoxEvent(QEvent* event);

  std::array<QWidget*, 7> tagBoxes_{};  // Text1(0) to Text1(5) line boxes, Text1(6) the comment box
  QPlainTextEdit* comment_ = nullptr;
  QLabel* coverCaption_ = nullptr;   // Lab1(36)
  QLabel* coverBox_ = nullptr;       // Picture3
  QLabel* enlarge_ = nullptr;        // Picture2
  QLabel* hoverArea_ = nullptr;      // Label63
  QCheckBox* erase_ = nullptr;       // Check1(1)
  QLabel* eraseCaption_ = nullptr;   // La3(1)
  QMenu* menu_ = nullptr;            // menuF
  QAction* add_ = nullptr;           // menuTJTP
  QAction* enlargeEntry_ = nullptr;  // menuFD
  QAction* copy_ = nullptr;          // menuFZ
  QAction* remove_ = nullptr;        // menuSCTP
  QImage cover_;                     // Image1: the cover as previewed
  QString openFileName_;             // the cover picture's file
  QByteArray coverFormat_;
  std::function<bool(const QString&)> viewer_;
};

}  // namespace tessello
