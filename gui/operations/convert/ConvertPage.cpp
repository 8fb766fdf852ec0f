#include "operations/convert/ConvertPage.h"

#include "commands/MediaAnswers.h"
#include "controls/xpcmdbutton.h"
#include "operations/common/JobContext.h"
#include "operations/common/PageColours.h"
#include "operations/common/RunState.h"
#include "operations/convert/ConvertSteps.h"
#include "runner/Runner.h"
#include "services/DialogService.h"
#include "services/Twips.h"
#include "services/UiText.h"
#include "services/ValiText.h"

#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace tessello {

namespace {

const char* const kSourceFilter = "(*.SRT;*.TTXT;*.AVI;*.MP4;*.H264)|*.srt;*.ttxt;*.avi;*.mp4;*.h264|";
const char* const kOutputFilter = "(*.MP4)|*.mp4|(*.3GP)|*.3gp|(*.AVI)|*.avi|";
enum OutputEntry { kMp4Entry = 1, kThreeGpEntry = 2, kAviEntry = 3 };

// Colours as the form gives them, 0xBBGGRR.
constexpr unsigned kBoxBackground = 0xFFC0C0;
constexpr unsigned kHintOptionBackground = 0xDEB5AC;
constexpr unsigned kHoverCaption = 0x404040;

constexpr int kLabelHeight = 255;
constexpr int kBoxHeight = 285;
constexpr int kOptionSize = 255;

// Each filter ends with "All files", in the language in use.
QString WithAllFiles(const char* filter) {
  return QString::fromUtf8(filter) + UiText::tr("所有文件(*.*)") + QStringLiteral("|*.*");
}

QLabel* MakeLabel(QWidget* page, const QString& name, const QString& caption, int x, int y, int width,
                  int height = kLabelHeight) {
  auto* label = new QLabel(caption, page);
  label->setObjectName(name);
  label->setGeometry(TwipsRect(x, y, width, height));
  label->setWordWrap(height > kLabelHeight);
  return label;
}

QLineEdit* MakeBox(QWidget* page, const QString& name, int x, int y, int width) {
  auto* box = new QLineEdit(page);
  box->setObjectName(name);
  box->setGeometry(TwipsRect(x, y, width, kBoxHeight));
  box->setFrame(false);
  PaintRole(box, QPalette::Base, kBoxBackground);
  return box;
}

}  // namespace

ConvertPage::ConvertPage(const PageLayout& layout, JobContext& context, DialogService& dialogs, QWidget* parent)
    : TabPage(layout, context, dialogs, parent) {
  // The hover area lies under the options, so that it sees the mouse only between them.
  hoverCover_ = new QLabel(this);
  hoverCover_->setObjectName(QStringLiteral("Label65"));
  hoverCover_->setGeometry(TwipsRect(360, 2640, 5295, 2055));
  hoverCover_->lower();
  hoverCover_->installEventFilter(this);

  const int width = 6015 - 435 - 120;  // to the panel's right edge
  MakeLabel(this, QStringLiteral("Lab1(27)"),
            UiText::tr("1.AviRaw选项：将AVI内的X264ABR视频流抽出后封入MP4容器/直接将H264视频流封入AVI容器"), 435, 960,
            width, 2 * kLabelHeight);
  // The note wraps before the frame-rate caption to its right.
  MakeLabel(this, QStringLiteral("Lab1(28)"), UiText::tr("注意：如需改帧率，请在右面的编辑框内输入所要数值"), 435, 1486,
            2700, 2 * kLabelHeight);
  MakeLabel(this, QStringLiteral("Lab1(29)"), UiText::tr("重设帧率："), 3240, 1600, 1080);
  MakeLabel(this, QStringLiteral("Lab1(30)"), UiText::tr("2.AR选项:更改MP4（AVC/H264 Visual 的SAR）数值"), 435, 2085,
            width);
  MakeLabel(this, QStringLiteral("Lab1(31)"), UiText::tr("设置SAR值："), 435, 2445, 1080);
  MakeLabel(this, QStringLiteral("Label33"), UiText::tr("："), 1980, 2440, 225);
  MakeLabel(this, QStringLiteral("Lab1(32)"), UiText::tr("原SAR数值显示："), 3120, 2445, 1440);
  MakeLabel(this, QStringLiteral("Lab1(33)"), UiText::tr("3.Hint选项:将MP4格式和流媒体间转换"), 435, 2955, width);
  MakeLabel(this, QStringLiteral("Lab1(34)"), UiText::tr("4.3Gpp选项：移除MP4所有文件信息，将MP4格式转换3GPP格式"), 435,
            3720, width);

  numbers_[0] = MakeBox(this, QStringLiteral("T1(0)"), 4320, 1540, 1215);
  numbers_[1] = MakeBox(this, QStringLiteral("T1(1)"), 1515, 2395, 375);
  numbers_[2] = MakeBox(this, QStringLiteral("T1(2)"), 2205, 2395, 375);
  for (QLineEdit* box : numbers_) ValiTextFilter::Install(box, QStringLiteral("0123456789."), Dialogs());

  sourceRatio_ = MakeBox(this, QStringLiteral("Text11"), 4560, 2395, 980);
  sourceRatio_->setReadOnly(true);
  sourceRatio_->setCursor(Qt::ArrowCursor);

  struct Option {
    int x, y, captionX, captionY;
    const char* caption;
    unsigned background;
  };
  const Option options[3] = {
      {480, 3233, 840, 3270, QT_TRANSLATE_NOOP("UiText", "复合为RTP轨道"), kHintOptionBackground},
      {3600, 3233, 3970, 3270, QT_TRANSLATE_NOOP("UiText", "清除所有hint轨道"), kHintOptionBackground},
      {480, 4015, 960, 4050, QT_TRANSLATE_NOOP("UiText", "转换为3GPP格式（不符合3GP规范的媒体流可能会被移除）"),
       kBoxBackground},
  };
  optionGroup_ = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    const Option& o = options[i];
    auto* option = new QRadioButton(this);
    option->setObjectName(QStringLiteral("Option2(%1)").arg(i));
    option->setGeometry(TwipsRect(o.x, o.y, kOptionSize, kOptionSize));
    option->setAutoFillBackground(true);
    PaintRole(option, QPalette::Window, o.background);
    option->installEventFilter(this);
    optionGroup_->addButton(option, i);
    options_[i] = option;
    const int captionWidth = 6015 - o.captionX - 60;
    optionLabels_[i] = MakeLabel(this, QStringLiteral("La2(%1)").arg(i), UiText::tr(o.caption), o.captionX, o.captionY,
                                 i == 2 ? captionWidth : 2400);
  }

  for (QLineEdit* box : {SourceBox(), OutputBox()}) {
    box->setFrame(false);
    PaintRole(box, QPalette::Base, kBoxBackground);
  }

  connect(AddButton(), &xpcmdbutton::Click, this, &ConvertPage::ChooseSource);
  connect(OutputButton(), &xpcmdbutton::Click, this, &ConvertPage::ChooseOutput);
}

std::unique_ptr<TabJob> ConvertPage::MakeJob() {
  ConvertRecord record;
  record.source = SourceBox()->text();
  record.output = OutputBox()->text();
  record.frameRate = numbers_[0]->text();
  record.sarWidth = numbers_[1]->text();
  record.sarHeight = numbers_[2]->text();
  record.addHint = options_[0]->isChecked();
  record.removeHint = options_[1]->isChecked();
  record.threeGpp = options_[2]->isChecked();
  return std::make_unique<ConvertJob>(std::move(record));
}

void ConvertPage::ChooseSource() {
  const QString file = Dialogs().OpenFile(this, QString(), WithAllFiles(kSourceFilter));
  // A cancelled dialog keeps the file it last returned: the source stays as it was.
  if (file.isEmpty()) return;
  Context().State().CurrentSource = file;
  ShowPath(SourceBox(), file);
  const QString answer = Context().runner().Output(QLatin1String(MediaQuery::kVideoPixelAspectRatio), file);
  sourceRatio_->setText(FirstDecimal(answer).value_or(QString()));
  // A timed text source can only become 3GPP.
  if (FileNameExtension(file) == QLatin1String("ttxt")) options_[2]->setChecked(true);
}

void ConvertPage::ChooseOutput() {
  const QString from = FileNameExtension(SourceBox()->text());
  if (from == QLatin1String("avi") || from == QLatin1String("mp4"))
    outputEntry_ = options_[2]->isChecked() ? kThreeGpEntry : kMp4Entry;
  else if (from == QLatin1String("h264"))
    outputEntry_ = kAviEntry;
  // The dialog starts without a name: a cancel leaves no output.
  ShowPath(OutputBox(), Dialogs().OutputFile(this, QString(), WithAllFiles(kOutputFilter), &outputEntry_));
}

void ConvertPage::Reset() {
  optionGroup_->setExclusive(false);
  for (QRadioButton* option : options_) option->setChecked(false);
  optionGroup_->setExclusive(true);
  for (QLineEdit* box : numbers_) box->clear();
  TabPage::Reset();
  sourceRatio_->clear();
}

void ConvertPage::SetInputsLocked(bool locked) {
  TabPage::SetInputsLocked(locked);
  for (QLineEdit* box : numbers_) box->setReadOnly(locked);
}

void ConvertPage::PaintOptionLabel(int index, bool hovered) {
  PaintRole(optionLabels_[index], QPalette::WindowText, hovered ? kHoverCaption : 0x000000);
}

void ConvertPage::ResetOptionLabels() {
  for (int i = 0; i < 3; ++i) PaintOptionLabel(i, false);
}

bool ConvertPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter) {
    if (watched == hoverCover_) ResetOptionLabels();
    for (int i = 0; i < 3; ++i) {
      if (watched == options_[i]) PaintOptionLabel(i, true);
    }
  }
  return TabPage::eventFilter(watched, event);
}

}  // namespace tessello
