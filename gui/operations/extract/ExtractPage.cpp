#include "operations/extract/ExtractPage.h"

#include "commands/MediaAnswers.h"
#include "controls/xpcmdbutton.h"
#include "operations/common/JobContext.h"
#include "operations/common/PageColours.h"
#include "operations/common/RunState.h"
#include "operations/extract/ExtractSteps.h"
#include "runner/Runner.h"
#include "services/DialogService.h"
#include "services/OutputFolder.h"
#include "services/Twips.h"
#include "services/UiText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QResizeEvent>

#include <cstdlib>

namespace tessello {

namespace {

const QColor kHoverColour(0x40, 0x40, 0x40);

// The options' grid, in twips: a row heading above each row, three columns of box and caption.
constexpr quint32 kRemoveOptionBackground = 0xAA8275;
constexpr int kLeft = 720;
constexpr int kIndent = 960;
constexpr int kColumns[] = {1200, 2640, 4080};
constexpr int kBox = 255;
constexpr int kCaptionWidth = 1100;
constexpr int kLine = 270;

QLabel* MakeLabel(QWidget* page, const QString& name, const QString& text, const QRect& place) {
  auto* label = new QLabel(text, page);
  label->setObjectName(name);
  label->setGeometry(place);
  return label;
}

void SetColour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

}  // namespace

ExtractPage::ExtractPage(JobContext& context, DialogService& dialogs, QWidget* parent)
    : TabPage(TabLayout(2), context, dialogs, parent) {
  // The transparent label under everything: the mouse over bare page resets the option captions.
  background_ = MakeLabel(this, QStringLiteral("Label64"), QString(), rect());
  background_->setMouseTracking(true);
  background_->installEventFilter(this);
  background_->lower();

  warning_ = MakeLabel(this, QStringLiteral("Label58"), QString(), TwipsRect(2160, 800, 3600, kLine));

  MakeLabel(this, QStringLiteral("Lab1(11)"), UiText::tr("移除：（将指定的轨道流移出容器）"),
            TwipsRect(kLeft, 1140, 4800, kLine));
  MakeLabel(this, QStringLiteral("Lab1(12)"), UiText::tr("抽取：（将指定的轨道流抽出保存）"),
            TwipsRect(kLeft, 1860, 4800, kLine));
  const char* const rowHeadings[] = {QT_TRANSLATE_NOOP("UiText", "抽取MP4的字幕流/章节流："),
                                     QT_TRANSLATE_NOOP("UiText", "抽取MP4的音频流/时间戳："),
                                     QT_TRANSLATE_NOOP("UiText", "抽取MP4的视频流：")};
  for (int row = 0; row < 3; ++row) {
    MakeLabel(this, QStringLiteral("Lab1(%1)").arg(13 + row), UiText::tr(rowHeadings[row]),
              TwipsRect(kIndent, 2160 + row * 720, 4800, kLine));
  }

  // The format names are the same in every language: they pass through UiText::tr unchanged.
  const char* const captions[] = {QT_TRANSLATE_NOOP("UiText", "移除MP4的视频流"),
                                  QT_TRANSLATE_NOOP("UiText", "移除MP4的音频流"),
                                  "SRT",
                                  "TTXT",
                                  "TXT",
                                  "MP4",
                                  "RAW",
                                  "TXT",
                                  "MP4",
                                  "AVI",
                                  "RAW"};
  for (int k = 0; k < 11; ++k)
    captions_.append(MakeLabel(this, QStringLiteral("La1(%1)").arg(k), UiText::tr(captions[k]), QRect()));

  removeGroup_ = new QButtonGroup(this);
  for (int k = 0; k < 2; ++k) {
    auto* option = new QRadioButton(this);
    option->setObjectName(QStringLiteral("Option1(%1)").arg(k));
    const int x = k == 0 ? kColumns[0] : 3600;
    option->setGeometry(TwipsRect(x, 1440, kBox, kLine));
    option->setAutoFillBackground(true);
    PaintRole(option, QPalette::Window, kRemoveOptionBackground);
    captions_[k]->setGeometry(TwipsRect(x + kBox + 60, 1440, 1800, kLine));
    removeGroup_->addButton(option, k);
    option->installEventFilter(this);
    remove_.append(option);
  }
  for (int k = 0; k < kExtractOptionCount; ++k) {
    auto* check = new QCheckBox(this);
    check->setObjectName(QStringLiteral("Check2(%1)").arg(k));
    const int x = kColumns[k % 3];
    const int y = 2160 + (k / 3) * 720 + 300;
    check->setGeometry(TwipsRect(x, y, kBox, kLine));
    captions_[k + 2]->setGeometry(TwipsRect(x + kBox + 60, y, kCaptionWidth, kLine));
    check->installEventFilter(this);
    extract_.append(check);
  }
  // A click on a caption works its option, as a caption of the option's own would.
  for (QLabel* caption : captions_) caption->installEventFilter(this);

  connect(AddButton(), &xpcmdbutton::Click, this, &ExtractPage::ChooseSource);
  connect(OutputButton(), &xpcmdbutton::Click, this, &ExtractPage::ChooseOutput);
}

ExtractRecord ExtractPage::Record() const {
  ExtractRecord record;
  record.source = SourceBox()->text();
  record.outputFolder = OutputBox()->text();
  record.remove = remove_[0]->isChecked()   ? RemoveChoice::kVideo
                  : remove_[1]->isChecked() ? RemoveChoice::kAudio
                                            : RemoveChoice::kNone;
  for (int k = 0; k < kExtractOptionCount; ++k) record.extract[static_cast<size_t>(k)] = extract_[k]->isChecked();
  return record;
}

std::unique_ptr<TabJob> ExtractPage::MakeJob() { return std::make_unique<ExtractJob>(Record()); }

void ExtractPage::Reset() {
  TabPage::Reset();
  // An exclusive group keeps one button checked; it lets go only while not exclusive.
  removeGroup_->setExclusive(false);
  for (QRadioButton* option : remove_) option->setChecked(false);
  removeGroup_->setExclusive(true);
  for (QCheckBox* check : extract_) check->setChecked(false);
  warning_->clear();
  dialogFileName_.clear();
}

void ExtractPage::Shown() { dialogFileName_.clear(); }

void ExtractPage::ResetOptionLabels() {
  for (QLabel* caption : captions_) SetColour(caption, Qt::black);
}

bool ExtractPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == background_ && event->type() == QEvent::MouseMove) {
    ResetOptionLabels();
  } else if (event->type() == QEvent::Enter) {
    if (const qsizetype k = remove_.indexOf(watched); k >= 0) SetColour(captions_[k], kHoverColour);
    if (const qsizetype k = extract_.indexOf(watched); k >= 0) SetColour(captions_[k + 2], kHoverColour);
  } else if (event->type() == QEvent::MouseButtonRelease) {
    if (const qsizetype k = captions_.indexOf(watched); k >= 0 && isEnabled()) {
      if (k < 2) {
        remove_[k]->setChecked(true);
      } else {
        extract_[k - 2]->toggle();
      }
      return true;
    }
  }
  return TabPage::eventFilter(watched, event);
}

void ExtractPage::resizeEvent(QResizeEvent* event) {
  TabPage::resizeEvent(event);
  background_->setGeometry(rect());
}

void ExtractPage::ChooseSource() {
  const QString chosen = Dialogs().OpenFile(
      this, QString(), QStringLiteral("Video(*.MP4)|*.mp4|") + UiText::tr("所有文件(*.*)") + QStringLiteral("|*.*"));
  // A cancel keeps the name the dialog showed last.
  if (!chosen.isEmpty()) dialogFileName_ = chosen;
  const QString file = dialogFileName_;
  Context().State().CurrentSource = file;
  SourceBox()->setText(file);
  ShowDurationWarning(file);
  ShowPath(SourceBox(), file);
}

void ExtractPage::ChooseOutput() { ShowPath(OutputBox(), BrowseOutputFolder(Dialogs(), this)); }

// Whole seconds between the first video and the first audio track; no warning when either answer
// is no number, so that an earlier source's warning never stays.
void ExtractPage::ShowDurationWarning(const QString& source) {
  warning_->clear();
  if (source.isEmpty()) return;
  Runner& runner = Context().runner();
  const std::optional<qint64> video =
      WholeMilliseconds(runner.Output(QString::fromLatin1(MediaQuery::kVideoDuration), source));
  const std::optional<qint64> audio =
      WholeMilliseconds(runner.Output(QString::fromLatin1(MediaQuery::kAudioDuration), source));
  if (!video || !audio) return;
  const qint64 seconds = std::llabs(*video - *audio) / 1000;
  if (seconds != 0) warning_->setText(UiText::tr("注意：视频和音频相差%1秒").arg(seconds));
}

}  // namespace tessello
