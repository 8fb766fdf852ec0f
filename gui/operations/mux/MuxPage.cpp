#include "operations/mux/MuxPage.h"

#include "commands/ChapterList.h"
#include "controls/xpcmdbutton.h"
#include "operations/common/JobContext.h"
#include "operations/common/Session.h"
#include "operations/mux/MuxSteps.h"
#include "runner/PathCheck.h"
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

constexpr int kFullAudioWidth = 3855;
constexpr int kNarrowAudioWidth = 1850;

const char* const kAddFilter =
    "H264 Video(mp4;264;h264;26l;h26l)|*.mp4;*.h264;*.264;*.h26l;*.26l;|MPEG-4 Video (cmp;m4v)|*.cmp;*.m4v;|"
    "MPEG-4 Audio (aac)|*.aac;|MPEG-1/2 Audio (mp3)|*.mp3;|Subtitles(srt;ttxt;sub)|*.srt;*.ttxt;*.sub;|"
    "Chapters;timecode (txt)|*.txt|";

}  // namespace

MuxPage::MuxPage(JobContext& context, DialogService& dialogs, QWidget* parent)
    : TabPage(MuxLayout(), context, dialogs, parent) {
  for (int i = 0; i < 7; ++i) textT1_[static_cast<size_t>(i)] = Control<QLineEdit>(QStringLiteral("TextT1(%1)").arg(i));
  combo1_ = Control<QComboBox>("Combo1");
  combo1_->addItems({"23.98", "24.0", "25.0", "29.97", "30.0", "50.0", "59.94", "60.0"});
  combo1_->setCurrentIndex(-1);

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

  command1_ = Control<QPushButton>("Command1");
  command2_ = Control<QPushButton>("Command2");
  command3_ = Control<QPushButton>("Command3");
  connect(command1_, &QPushButton::clicked, this, [this] {
    emit ChapterEditorRequested();
    SendTabKey();
  });
  connect(command2_, &QPushButton::clicked, this, &TabPage::ConverterRequested);
  connect(command3_, &QPushButton::clicked, this, &MuxPage::StartSubtitleEditor);

  connect(AddButton(), &xpcmdbutton::Click, this, &MuxPage::ChooseFile);
  connect(OutputButton(), &xpcmdbutton::Click, this, &MuxPage::ChooseOutput);
}

// The dialog is emptied first: a cancel gives no file.
void MuxPage::ChooseFile() { AddFile(AskOpen(QString::fromUtf8(kAddFilter), OnCancel::kEmptied)); }

void MuxPage::AddFile(const QString& file) {
  Shared().CurrentSource = file;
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
    // A FIFO or a device under a .txt name is never opened: its reader would wait for ever.
    const QString firstLine = IsRegularFile(file) ? FirstLineOf(file) : QString();
    if (IsChapterList(firstLine)) {
      TextT1(5)->setText(file);
    } else if (TimecodeHeaderVersion(firstLine)) {
      TextT1(6)->setText(file);
    }
  }
  // A file with an output shows Start; a cancelled dialog leaves it as it was.
  if (!file.isEmpty() && !OutputBox()->text().isEmpty()) StartButton()->show();
}

void MuxPage::ChooseOutput() {
  // A cancel gives back the name the dialog returned last, empty after a tab change or reset.
  const QString output = AskSave(QStringLiteral("Video(*.MP4)|*.mp4|"), OnCancel::kLastName);
  OutputBox()->setText(output);
  OutputBox()->setVisible(!output.isEmpty());
  // The output's own rule: an output shows Start once a file was added, and never hides a Start that a
  // cancelled "+" left shown; no output hides it.
  if (output.isEmpty()) {
    StartButton()->hide();
  } else if (!SourceBox()->text().isEmpty()) {
    StartButton()->show();
  }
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
  if (const QString failure = Facts().StartSubtitleEditor(); !failure.isEmpty()) {
    Dialogs().Message(this, QMessageBox::Warning, QStringLiteral("Tessello"), failure);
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
  // Read only from a regular file: anything else is refused by the job's check before anything reads it.
  if (IsRegularFile(record.timecodes)) record.timecodeHeader = FirstLineOf(record.timecodes);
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
