#include "operations/mux/MuxPage.h"

#include "commands/ChapterList.h"
#include "commands/ToolCommands.h"
#include "controls/FittedLabel.h"
#include "controls/xpcmdbutton.h"
#include "operations/common/JobContext.h"
#include "operations/common/RunState.h"
#include "operations/mux/MuxSteps.h"
#include "runner/Runner.h"
#include "runner/TextHelpers.h"
#include "services/DialogService.h"
#include "services/Twips.h"
#include "services/UiText.h"
#include "services/ValiText.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace tessello {

namespace {

constexpr int kMux = 3;
constexpr int kBoxHeight = 270;
constexpr int kFullAudioWidth = 3855;
constexpr int kNarrowAudioWidth = 1850;

const char* const kAddFilter =
    "H264 Video(mp4;264;h264;26l;h26l)|*.mp4;*.h264;*.264;*.h26l;*.26l;|MPEG-4 Video (cmp;m4v)|*.cmp;*.m4v;|"
    "MPEG-4 Audio (aac)|*.aac;|MPEG-1/2 Audio (mp3)|*.mp3;|Subtitles(srt;ttxt;sub)|*.srt;*.ttxt;*.sub;|"
    "Chapters;timecode (txt)|*.txt|";

// Each filter ends with "All files", in the language in use.
QString WithAllFiles(const char* filter) {
  return QString::fromUtf8(filter) + UiText::tr("所有文件(*.*)") + QStringLiteral("|*.*");
}

QLabel* Caption(QWidget* page, const QString& name, const QString& text, int x, int y) {
  auto* label = new QLabel(text, page);
  label->setObjectName(name);
  label->move(Twips(x), Twips(y));
  FitToCaption(label);
  return label;
}

QPushButton* SideButton(QWidget* page, const char* name, const QString& tip, int x, int y) {
  auto* button = new QPushButton(QStringLiteral("↓"), page);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(tip);
  button->setGeometry(TwipsRect(x, y, 300, 285));
  return button;
}

}  // namespace

MuxPage::MuxPage(JobContext& context, DialogService& dialogs, QWidget* parent)
    : TabPage(TabLayout(kMux), context, dialogs, parent) {
  Caption(this, QStringLiteral("Lab1(16)"), UiText::tr("将多个媒体流封至MP4："), 360, 840);

  // The boxes: x 1680, one row each; background 0xFFC0C0, no border but the delay's.
  const struct {
    int y;
    int width;
    const char* label;
    const char* caption;
  } rows[] = {{1200, 3855, "Lab1(17)", QT_TRANSLATE_NOOP("UiText", "视频流路径")},
              {1920, kFullAudioWidth, "Lab1(19)", QT_TRANSLATE_NOOP("UiText", "音频流路径")},
              {1920, kNarrowAudioWidth, nullptr, nullptr},
              {2280, 1215, "Lab1(20)", QT_TRANSLATE_NOOP("UiText", "延迟")},
              {2640, 3855, "Lab1(21)", QT_TRANSLATE_NOOP("UiText", "字幕档路径")},
              {3360, 3855, "Lab1(23)", QT_TRANSLATE_NOOP("UiText", "章节档路径")},
              {4080, 1455, "Lab1(25)", QT_TRANSLATE_NOOP("UiText", "时间戳路径")}};
  for (int i = 0; i < 7; ++i) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("TextT1(%1)").arg(i));
    box->setGeometry(TwipsRect(i == 2 ? 3720 : 1680, rows[i].y, rows[i].width, kBoxHeight));
    box->setFrame(i == 3);
    box->setStyleSheet(QStringLiteral("QLineEdit { background: #C0C0FF; }"));  // 0xFFC0C0 as BGR
    if (rows[i].label)
      Caption(this, QString::fromLatin1(rows[i].label), UiText::tr(rows[i].caption), 360, rows[i].y + 15);
    textT1_[static_cast<size_t>(i)] = box;
  }
  TextT1(2)->hide();

  combo1_ = new QComboBox(this);
  combo1_->setObjectName(QStringLiteral("Combo1"));
  combo1_->setEditable(true);
  combo1_->addItems({"23.98", "24.0", "25.0", "29.97", "30.0", "50.0", "59.94", "60.0"});
  combo1_->setCurrentIndex(-1);
  combo1_->setToolTip(UiText::tr("手动设置影片帧率"));
  combo1_->setGeometry(TwipsRect(1680, 1560, 1455, 300));
  Caption(this, QStringLiteral("Lab1(18)"), UiText::tr("帧率"), 360, 1590);

  // The delay: whole seconds, digits only (typed or pasted), with its spinner.
  TextT1(3)->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,7}")), this));
  ValiTextFilter::Install(TextT1(3), QStringLiteral("0123456789"), Dialogs());
  auto* upDown = new QWidget(this);
  upDown->setObjectName(QStringLiteral("UpDown1"));
  upDown->setToolTip(UiText::tr("设置音频流的延迟,单位秒"));
  upDown->setGeometry(TwipsRect(2880, 2295, 255, 270));
  up_ = new QToolButton(upDown);
  up_->setObjectName(QStringLiteral("UpDown1Up"));
  up_->setArrowType(Qt::UpArrow);
  up_->setGeometry(0, 0, Twips(255), Twips(135));
  down_ = new QToolButton(upDown);
  down_->setObjectName(QStringLiteral("UpDown1Down"));
  down_->setArrowType(Qt::DownArrow);
  down_->setGeometry(0, Twips(135), Twips(255), Twips(135));
  connect(up_, &QToolButton::clicked, this, &MuxPage::DelayUp);
  connect(down_, &QToolButton::clicked, this, &MuxPage::DelayDown);

  command3_ = SideButton(this, "Command3", UiText::tr("字幕编辑和转换"), 2880, 3000);
  Caption(this, QStringLiteral("Lab1(22)"), UiText::tr("字幕编辑"), 3240, 3030);
  command1_ = SideButton(this, "Command1", UiText::tr("创建章节文本"), 2860, 3720);
  Caption(this, QStringLiteral("Lab1(24)"), UiText::tr("创建章节"), 3240, 3750);
  command2_ = SideButton(this, "Command2", UiText::tr("V1 V2转换"), 5280, 4080);
  Caption(this, QStringLiteral("Lab1(26)"), UiText::tr("时间戳转换器"), 3240, 4110);
  connect(command1_, &QPushButton::clicked, this, [this] {
    emit ChapterEditorRequested();
    SendTabKey();
  });
  connect(command2_, &QPushButton::clicked, this, &MuxPage::ConverterRequested);
  connect(command3_, &QPushButton::clicked, this, &MuxPage::StartSubtitleEditor);

  connect(AddButton(), &xpcmdbutton::Click, this, &MuxPage::ChooseFile);
  connect(OutputButton(), &xpcmdbutton::Click, this, &MuxPage::ChooseOutput);
}

void MuxPage::ChooseFile() { AddFile(Dialogs().OpenFile(this, QString(), WithAllFiles(kAddFilter))); }

void MuxPage::AddFile(const QString& file) {
  Context().State().CurrentSource = file;
  SourceBox()->setText(file);  // Text0, never shown
  const QString ext = LowerExtension(file);
  if (file.isEmpty()) {
  } else if (ext == QLatin1String("mp4") || ext == QLatin1String("m4v")) {
    TextT1(0)->setText(file);
    combo1_->setEnabled(false);
  } else if (QStringList{"h264", "264", "h26l", "26l", "cmp"}.contains(ext)) {
    TextT1(0)->setText(file);
    combo1_->setEnabled(true);
  } else if (ext == QLatin1String("aac") || ext == QLatin1String("mp3")) {
    if (TextT1(1)->text().isEmpty()) {
      TextT1(1)->setText(file);
    } else {
      ShowSecondAudio(true);
      TextT1(2)->setText(file);  // a third audio file replaces the second
    }
  } else if (ext == QLatin1String("srt") || ext == QLatin1String("ttxt") || ext == QLatin1String("sub")) {
    TextT1(4)->setText(file);
  } else if (ext == QLatin1String("txt")) {
    const QString firstLine = FirstLineOf(file);
    if (IsChapterList(firstLine)) {
      TextT1(5)->setText(file);
    } else if (const std::optional<TimecodeVersion> version = TimecodeHeaderVersion(firstLine)) {
      TextT1(6)->setText(file);
      Context().State().TimecodeFormat = static_cast<int>(*version);
    }
  }
  // A file with an output shows Start; a cancelled dialog leaves it as it was.
  if (!file.isEmpty() && !OutputBox()->text().isEmpty()) StartButton()->show();
}

void MuxPage::ChooseOutput() {
  const QString output = Dialogs().SaveFile(this, QString(), WithAllFiles("Video(*.MP4)|*.mp4|"));
  ShowPath(OutputBox(), output);
}

bool MuxPage::ReadyToStart() const { return !SourceBox()->text().isEmpty() && !OutputBox()->text().isEmpty(); }

void MuxPage::ShowSecondAudio(bool shown) {
  QLineEdit* audio = TextT1(1);
  audio->resize(Twips(shown ? kNarrowAudioWidth : kFullAudioWidth), audio->height());
  TextT1(2)->setVisible(shown);
}

void MuxPage::DelayUp() {
  const qint64 value = TextT1(3)->text().toLongLong();  // empty or no number: 0
  if (value < kMaxMuxDelaySeconds) TextT1(3)->setText(QString::number(value + 1));
}

void MuxPage::DelayDown() {
  const qint64 value = TextT1(3)->text().toLongLong();
  if (value > 0) TextT1(3)->setText(QString::number(value - 1));
}

void MuxPage::StartSubtitleEditor() {
  Runner& runner = Context().runner();
  const ToolCommands tools(runner.Profile(), runner.AppDir());
  if (runner.StartTool(tools.SubResync(), kWindowNormal) == 0) {
    Dialogs().Message(
        this, QMessageBox::Warning, QStringLiteral("Tessello"),
        UiText::tr("无法启动字幕编辑器：") + tools.SubResync() + QStringLiteral("\n") + runner.LastStartError());
    return;
  }
  SendTabKey();
}

// One Tab keystroke to the control that has the focus, as both side buttons send after opening their window:
// the focus leaves the button for the next control.
void MuxPage::SendTabKey() {
  QWidget* focused = QApplication::focusWidget();
  if (!focused) return;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
  QApplication::sendEvent(focused, &press);
  QApplication::sendEvent(focused, &release);
}

void MuxPage::SetInputsLocked(bool locked) {
  TabPage::SetInputsLocked(locked);
  for (QLineEdit* box : textT1_) box->setReadOnly(locked);
}

std::unique_ptr<TabJob> MuxPage::MakeJob() {
  MuxRecord record;
  record.video = TextT1(0)->text();
  record.frameRate = combo1_->currentText().trimmed();
  record.audio = TextT1(1)->text();
  record.audio2 = TextT1(2)->isHidden() ? QString() : TextT1(2)->text();
  record.delay = TextT1(3)->text();
  record.subtitles = TextT1(4)->text();
  record.chapters = TextT1(5)->text();
  record.timecodes = TextT1(6)->text();
  record.output = OutputBox()->text();
  if (!record.timecodes.isEmpty()) record.timecodeHeader = FirstLineOf(record.timecodes);
  return std::make_unique<MuxJob>(record);
}

void MuxPage::Reset() {
  TabPage::Reset();
  for (QLineEdit* box : textT1_) box->clear();
  ShowSecondAudio(false);
  combo1_->setCurrentIndex(-1);
  combo1_->setEditText(QString());
  combo1_->setEnabled(true);
}

}  // namespace tessello
