#include "operations/split/SplitPage.h"

#include "commands/ChapterReport.h"
#include "commands/MediaAnswers.h"
#include "controls/xpcmdbutton.h"
#include "operations/common/JobContext.h"
#include "operations/common/OutputNames.h"
#include "operations/common/RunState.h"
#include "operations/split/ChapterTableLoad.h"
#include "operations/split/SplitSteps.h"
#include "runner/Runner.h"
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

QLabel* MakeLabel(QWidget* page, const QString& name, const QString& caption, int x, int y, int width = 1200,
                  int height = 270) {
  auto* label = new QLabel(caption, page);
  label->setObjectName(name);
  label->setGeometry(TwipsRect(x, y, width, height));
  return label;
}

QRadioButton* MakeOption(QWidget* page, const QString& name, int x, int y, const QColor& colour) {
  auto* option = new QRadioButton(page);
  option->setObjectName(name);
  option->setGeometry(TwipsRect(x, y, 255, 255));
  // A style sheet, so that the skin's page picture does not cover the colour.
  option->setStyleSheet(QStringLiteral("QRadioButton { background: rgb(%1,%2,%3); }")
                            .arg(colour.red())
                            .arg(colour.green())
                            .arg(colour.blue()));
  return option;
}

}  // namespace

SplitPage::SplitPage(JobContext& context, DialogService& dialogs, QWidget* parent)
    : TabPage(TabLayout(0), context, dialogs, parent) {
  BuildRows();
  connect(AddButton(), &xpcmdbutton::Click, this, &SplitPage::ChooseSource);
  connect(OutputButton(), &xpcmdbutton::Click, this, &SplitPage::ChooseOutput);
  // The window's clear handler resets the tab first; the boxes are emptied after it, without
  // choosing a mode.
  connect(ClearButton(), &xpcmdbutton::Click, this, &SplitPage::ClearBoxes);
}

void SplitPage::BuildRows() {
  MakeLabel(this, QStringLiteral("Lab1(0)"), UiText::tr("按容量分割MP4："), 360, 1080, 2400);
  option9_ = MakeOption(this, QStringLiteral("Option9"), 1320, 1335, QColor(117, 130, 170));
  MakeLabel(this, QStringLiteral("Label3"), QStringLiteral("kb"), 3240, 1365, 600);
  MakeLabel(this, QStringLiteral("Lab1(1)"), UiText::tr("最大容量值"), 4200, 1080, 1500);
  label48_ = MakeLabel(this, QStringLiteral("Label48"), QString(), 4200, 1365, 1700);

  MakeLabel(this, QStringLiteral("Lab1(3)"), UiText::tr("按时间分割MP4："), 360, 1920, 2400);
  option10_ = MakeOption(this, QStringLiteral("Option10"), 1320, 2160, QColor(145, 157, 202));
  MakeLabel(this, QStringLiteral("Lab1(7)"), QStringLiteral("time"), 3240, 2190, 600);
  MakeLabel(this, QStringLiteral("Lab1(6)"), UiText::tr("最大时间值"), 4200, 1920, 1500);
  label49_ = MakeLabel(this, QStringLiteral("Label49"), QString(), 4200, 2190, 1700);

  MakeLabel(this, QStringLiteral("Lab1(45)"), UiText::tr("按章节分割MP4："), 360, 2760, 2400);
  option12_ = MakeOption(this, QStringLiteral("Option12"), 1320, 3000, QColor(166, 176, 218));
  MakeLabel(this, QStringLiteral("Lab1(2)"), UiText::tr("第"), 1800, 3030, 300);
  ctn_ = MakeLabel(this, QStringLiteral("ctn"), QString(), 2210, 3000, 900, 270);
  ctn_->setAlignment(Qt::AlignCenter);
  ctn_->setAutoFillBackground(true);
  QPalette filled = ctn_->palette();
  filled.setColor(QPalette::Window, QColor(255, 255, 255));
  ctn_->setPalette(filled);
  MakeLabel(this, QStringLiteral("Lab1(4)"), QStringLiteral("Chapter"), 3240, 3030, 900);
  chaptergy_ = MakeLabel(this, QStringLiteral("chaptergy"), QString(), 4200, 2940, 975, 375);
  chaptergy_->setScaledContents(true);
  chapterLab_ = MakeLabel(this, QStringLiteral("chapterLab"), UiText::tr("章节表"), 4430, 3035, 615, 285);
  chapterLab_->setAttribute(Qt::WA_TranslucentBackground);
  chaptergy_->installEventFilter(this);
  chapterLab_->installEventFilter(this);
  ShowChapterButton(false);

  MakeLabel(this, QStringLiteral("Lab1(5)"), UiText::tr("按时间截取MP4："), 360, 3600, 2400);
  option11_ = MakeOption(this, QStringLiteral("Option11"), 1320, 3880, QColor(187, 196, 228));
  MakeLabel(this, QStringLiteral("Lab1(8)"), UiText::tr("起始"), 1800, 3915, 600);
  MakeLabel(this, QStringLiteral("Lab1(9)"), UiText::tr("终止"), 3840, 3915, 600);

  modes_ = new QButtonGroup(this);
  for (QRadioButton* option : {option9_, option10_, option11_, option12_}) modes_->addButton(option);

  // Te3(0) the kilobytes; Te3(1..3) the piece duration; Te3(4..6) and Te3(7..9) the range.
  const struct {
    int x, y, width;
  } places[10] = {{1800, 1320, 1095}, {1800, 2160, 255}, {2220, 2160, 255}, {2625, 2160, 255}, {2400, 3880, 255},
                  {2820, 3880, 255},  {3225, 3880, 255}, {4440, 3880, 255}, {4860, 3880, 255}, {5265, 3880, 255}};
  for (int i = 0; i < 10; ++i) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("Te3(%1)").arg(i));
    box->setGeometry(TwipsRect(places[i].x, places[i].y, places[i].width, 270));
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
    if (i % 3 != 0) {  // the ":" between hours, minutes and seconds
      const QRect place = box->geometry();
      auto* colon = new QLabel(QStringLiteral(":"), this);
      colon->setGeometry(place.right() + 1, place.top(), Twips(150), place.height());
    }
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
  record.chapters = Context().State().Chapters;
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
  RunState& state = Context().State();
  cleartxt(Context().ScratchPath(kChapterList));
  state.clearchapterB = false;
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

void SplitPage::ChooseSource() {
  const QString file = Dialogs().OpenFile(
      this, QString(), QStringLiteral("Video(*.MP4)|*.mp4|") + UiText::tr("所有文件(*.*)") + QStringLiteral("|*.*"));
  if (file.isEmpty()) return;  // a cancelled dialog keeps the source chosen before
  if (const QString refusal = SourceRefusal(file, true); !refusal.isEmpty()) {
    Dialogs().Message(this, QMessageBox::Warning, QStringLiteral("Tessello"), refusal);
    return;
  }
  RunState& state = Context().State();
  state.clearchapterB = true;
  state.CurrentSource = file;
  // A new file's chapters replace the old ones: until they are read the table and the choice are empty,
  // so that no piece is ever cut at another file's times.
  ClearChapterTable(state.Chapters);
  ctn_->clear();
  if (option12_->isChecked()) SelectNoMode();

  Runner& tools = Context().runner();
  const QString list = Context().ScratchPath(kChapterList);
  cleartxt(list);
  readingChapters_ = true;  // from here until the list is written it is not read

  label49_->setText(tools.Output(QString::fromLatin1(MediaQuery::kGeneralDurationString1), file).trimmed());
  ShowPath(SourceBox(), file);
  const qint64 bytes = QFileInfo(file).size();
  label48_->setText(QString::number(bytes / 1024) + QStringLiteral("KB"));

  WriteChapterListOf(tools, file, list);  // a list that cannot be written stays empty: no chapters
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
  LoadChapterTable(Context().ScratchPath(kChapterList), Context().State().Chapters);
  if (pickerDelayMs_ <= 0) {
    ShowPicker();
  } else {
    QTimer::singleShot(pickerDelayMs_, this, &SplitPage::ShowPicker);
  }
}

void SplitPage::ShowPicker() { emit ChapterPickerRequested(Context().State().Chapters); }

void SplitPage::ChooseChapter(const QString& choice) {
  ctn_->setText(choice);
  option12_->setChecked(true);
}

}  // namespace tessello
