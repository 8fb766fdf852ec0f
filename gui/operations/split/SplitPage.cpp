#include "operations/split/SplitPage.h"

#include "controls/xpcmdbutton.h"
#include "operations/common/JobContext.h"
#include "operations/common/OutputNames.h"
#include "operations/common/Session.h"
#include "operations/split/ChapterTableLoad.h"
#include "operations/split/SplitSteps.h"
#include "services/DialogService.h"
#include "services/OutputFolder.h"
#include "services/SkinPictureFile.h"
#include "services/TextFiles.h"
#include "services/Twips.h"
#include "services/UiText.h"
#include "services/ValiText.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QRadioButton>
#include <QTimer>

namespace tessello {

namespace {

const QString kChapterList = QStringLiteral("chapterB.txt");
const char* const kPlaceholders[3] = {"hh", "mm", "ss"};

}  // namespace

SplitPage::SplitPage(JobContext& context, DialogService& dialogs, QWidget* parent)
    : TabPage(SplitLayout(), context, dialogs, parent) {
  option9_ = Control<QRadioButton>("Option9");
  option10_ = Control<QRadioButton>("Option10");
  option11_ = Control<QRadioButton>("Option11");
  option12_ = Control<QRadioButton>("Option12");
  label48_ = Control<QLabel>("Label48");
  label49_ = Control<QLabel>("Label49");
  ctn_ = Control<QLabel>("ctn");
  chaptergy_ = Control<QLabel>("chaptergy");
  chapterLab_ = Control<QLabel>("chapterLab");
  chapterLab_->setAttribute(Qt::WA_TranslucentBackground);
  chaptergy_->installEventFilter(this);
  chapterLab_->installEventFilter(this);
  ShowChapterButton(false);

  modes_ = new QButtonGroup(this);
  for (QRadioButton* option : {option9_, option10_, option11_, option12_}) modes_->addButton(option);
  SetUpTimeBoxes();

  connect(AddButton(), &xpcmdbutton::Click, this, &SplitPage::ChooseSource);
  connect(OutputButton(), &xpcmdbutton::Click, this, &SplitPage::ChooseOutput);
  // The window's clear handler resets the tab first; the boxes are emptied after it, without
  // choosing a mode.
  connect(ClearButton(), &xpcmdbutton::Click, this, &SplitPage::ClearBoxes);
}

void SplitPage::SetUpTimeBoxes() {
  for (int i = 0; i < 10; ++i) {
    auto* box = Control<QLineEdit>(QStringLiteral("Te3(%1)").arg(i));
    // The time boxes are narrow: no padding, a thin border, so that "hh" fits.
    box->setStyleSheet(QStringLiteral("QLineEdit { padding: 0px; border: 0px; background: white; }"));
    if (i > 0) {
      // "mm" is the widest placeholder: narrowed, then made smaller until it fits beside the line edit's
      // own two-pixel margins.
      QFont small = box->font();
      small.setStretch(QFont::SemiCondensed);
      for (int size = 10; size >= 7; --size) {
        small.setPixelSize(size);
        if (QFontMetrics(small).horizontalAdvance(QStringLiteral("mm")) <= box->width() - 4) break;
      }
      box->setFont(small);
      box->setText(QString::fromLatin1(kPlaceholders[(i - 1) % 3]));
      box->setAlignment(Qt::AlignCenter);
    }
    ValiTextFilter::Install(box, QStringLiteral("0123456789"), Dialogs());
    box->installEventFilter(this);  // a placeholder is selected on entry, so that typing replaces it
    // A change of a row's box chooses that row's mode.
    QRadioButton* mode = i == 0 ? option9_ : i <= 3 ? option10_ : option11_;
    connect(box, &QLineEdit::textChanged, mode, [mode] { mode->setChecked(true); });
    te3_[static_cast<size_t>(i)] = box;
  }
}

std::unique_ptr<TabJob> SplitPage::MakeJob() {
  SplitRecord record;
  record.source = SourceBox()->text();
  record.folder = OutputBox()->text();
  if (option9_->isChecked()) record.choice = SplitChoice::kSize;
  if (option10_->isChecked()) record.choice = SplitChoice::kDuration;
  if (option12_->isChecked()) record.choice = SplitChoice::kChapter;
  if (option11_->isChecked()) record.choice = SplitChoice::kRange;
  for (size_t i = 0; i < te3_.size(); ++i) record.te3[i] = te3_[i]->text();
  record.chapterChoice = ctn_->text();
  record.chapters = chapters_;
  return std::make_unique<SplitJob>(std::move(record));
}

void SplitPage::LockForJob() {
  TabPage::LockForJob();
  jobRan_ = true;
}

void SplitPage::Unlock() {
  TabPage::Unlock();
  jobRan_ = false;  // the boxes keep what the user typed
}

void SplitPage::SetInputsLocked(bool locked) {
  TabPage::SetInputsLocked(locked);
  for (QLineEdit* box : te3_) box->setReadOnly(locked);
}

void SplitPage::Reset() {
  TabPage::Reset();
  if (jobRan_) {
    for (int i = 1; i < 10; ++i) te3_[static_cast<size_t>(i)]->setText(QString::fromLatin1(kPlaceholders[(i - 1) % 3]));
    jobRan_ = false;
  }
  ctn_->clear();
  te3_[0]->clear();
  label48_->clear();
  label49_->clear();
  SelectNoMode();
  cleartxt(Context().ScratchPath(kChapterList));
}

void SplitPage::ResetOptionLabels() { ShowChapterButton(false); }

void SplitPage::ClearBoxes() {
  for (QLineEdit* box : te3_) box->clear();
  SelectNoMode();
}

void SplitPage::SelectNoMode() {
  modes_->setExclusive(false);
  for (QAbstractButton* option : modes_->buttons()) option->setChecked(false);
  modes_->setExclusive(true);
}

void SplitPage::ChooseSource() { TakeSource(AskOpen(QStringLiteral("Video(*.MP4)|*.mp4|"), OnCancel::kLastName)); }

void SplitPage::TakeSource(const QString& file) {
  if (!file.isEmpty()) {
    if (const QString refusal = SourceRefusal(file, true); !refusal.isEmpty()) {
      Dialogs().Message(this, QMessageBox::Warning, QStringLiteral("Tessello"), refusal);
      return;
    }
  }
  Shared().CurrentSource = file;
  // A new file's chapters replace the old ones: until they are read the table and the choice are empty,
  // so that no piece is ever cut at another file's times.
  ClearChapterTable(chapters_);
  ctn_->clear();
  if (option12_->isChecked()) SelectNoMode();

  const QString list = Context().ScratchPath(kChapterList);
  cleartxt(list);
  ShowPath(SourceBox(), file);  // no file (a cancel after a tab change): no source, no Start
  if (file.isEmpty()) return;

  readingChapters_ = true;  // from here until the list is written it is not read
  const SourceFacts facts = Facts();
  label49_->setText(facts.DurationText(file));
  label48_->setText(QString::number(QFileInfo(file).size() / 1024) + QStringLiteral("KB"));
  facts.WriteChapterList(file, list);  // a list that cannot be written stays empty: no chapters
  readingChapters_ = false;
  if (pickerWaiting_) {
    pickerWaiting_ = false;
    OpenChapterPicker();
  }
}

void SplitPage::ChooseOutput() {
  // A cancelled dialog empties and hides the box, and with it Start.
  ShowPath(OutputBox(), BrowseOutputFolder(Dialogs(), this));
}

void SplitPage::ShowChapterButton(bool pressed) {
  const QString picture =
      SkinPictureFile(Context().AppDir(), pressed ? QStringLiteral("01.gif") : QStringLiteral("00.gif"));
  const QPixmap pixmap = LoadSkinPixmap(picture, SkinPixelRatio());
  if (pixmap.isNull()) {
    chaptergy_->setFrameStyle(QFrame::Panel | (pressed ? QFrame::Sunken : QFrame::Raised));
  } else {
    chaptergy_->setFrameStyle(QFrame::NoFrame);
    chaptergy_->setPixmap(pixmap);
  }
  const int shift = pressed ? 10 : 0;
  chaptergy_->move(Twips(4200 + shift), Twips(2940 + shift));
  chapterLab_->move(Twips(4430 + shift), Twips(3035 + shift));
  chapterLab_->raise();
}

bool SplitPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    for (size_t i = 1; i < te3_.size(); ++i) {
      QLineEdit* box = te3_[i];
      if (watched == box && box->text() == QString::fromLatin1(kPlaceholders[(i - 1) % 3]))
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    return false;
  }
  if (watched != chaptergy_ && watched != chapterLab_) return TabPage::eventFilter(watched, event);
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease) return false;
  if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
  if (event->type() == QEvent::MouseButtonPress) {
    OpenChapterPicker();
  } else {
    ShowChapterButton(false);
  }
  return true;
}

void SplitPage::OpenChapterPicker() {
  ShowChapterButton(true);
  if (readingChapters_) {
    pickerWaiting_ = true;  // opened once the new source's chapters are read
    return;
  }
  LoadChapterTable(Context().ScratchPath(kChapterList), chapters_);
  if (pickerDelayMs_ <= 0) {
    ShowPicker();
  } else {
    QTimer::singleShot(pickerDelayMs_, this, &SplitPage::ShowPicker);
  }
}

void SplitPage::ShowPicker() { emit ChapterPickerRequested(chapters_); }

void SplitPage::ChapterChosen(const QString& choice) {
  ctn_->setText(choice);
  option12_->setChecked(true);
}

}  // namespace tessello
