#include "dialogs/ConverterFrontEnd.h"

#include "commands/ChapterList.h"
#include "commands/HorlexNumbers.h"
#include "commands/ToolCommands.h"
#include "controls/ControlTable.h"
#include "controls/FittedLabel.h"
#include "controls/xpcmdbutton.h"
#include "dialogs/HorlexOutcome.h"
#include "operations/common/OutputNames.h"
#include "operations/mux/MuxSteps.h"
#include "runner/PathCheck.h"
#include "runner/Runner.h"
#include "services/DialogService.h"
#include "services/UiText.h"
#include "services/ValiText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace tessello {

namespace {

const char kFilter[] = QT_TRANSLATE_NOOP("UiText", "(*.TXT)|*.txt|所有文件(*.*)|*.*");
const char kMaxDiff[] = "0.1";
constexpr int kFps = 0;
constexpr int kMaxDiffBox = 1;
constexpr int kFrames = 2;

using enum ControlKind;

constexpr quint32 kInputColour = 0xB88177;
constexpr quint32 kOutputColour = 0xCB9187;
// White text on the dark input box (black on it is hard to read), black on the lighter ones.
constexpr quint32 kLightText = 0xFFFFFF;
constexpr quint32 kDarkText = 0x000000;

// c4 shows once both files are chosen.
constexpr ControlRow kRows[] = {
    {kLabel, "Label1", 2640, 480, 2400, 270, QT_TRANSLATE_NOOP("UiText", "timecode  v1 v2 互换器")},
    {kButton, "c1", 600, 1080, 495, 495, "-", QT_TRANSLATE_NOOP("UiText", "删除文件")},
    {kButton, "c2", 1200, 1080, 495, 495, "+", QT_TRANSLATE_NOOP("UiText", "添加文件")},
    {kButton, "c3", 6120, 1080, 495, 495, "......", QT_TRANSLATE_NOOP("UiText", "输出文件")},
    {kButton, "c4", 600, 5040, 495, 495, "S", QT_TRANSLATE_NOOP("UiText", "转换视频源文件"), kNoColour, kNoColour,
     kHidden},
    {kTextBox, "Text1", 2040, 1080, 3960, 240, nullptr, nullptr, kInputColour, kLightText, kNoFrame},
    // The output's path as wide as the input's: a path in a box half as wide showed only its start.
    {kTextBox, "Text2", 2040, 1320, 3960, 240, nullptr, nullptr, kOutputColour, kDarkText, kNoFrame},
    {kLabel, "Label2", 720, 2335, 1300, 270, QT_TRANSLATE_NOOP("UiText", "转换选择：")},
    {kCombo, "Combo1", 2040, 2280, 1560, 315, nullptr, nullptr, kBoxColour, kNoColour, kReadOnly | kNoFrame},
    {kLabel, "Label3", 720, 3000, 1300, 270, QT_TRANSLATE_NOOP("UiText", "Assumed FPS：")},
    {kLabel, "Label5", 720, 3720, 1300, 270, QT_TRANSLATE_NOOP("UiText", "Max diff：")},
    {kLabel, "Label4", 720, 4440, 1300, 270, QT_TRANSLATE_NOOP("UiText", "# of Frames：")},
    {kTextBox, "Text3(0)", 2040, 2940, 1560, 270, nullptr, nullptr, kBoxColour, kDarkText, kNoFrame},
    {kTextBox, "Text3(1)", 2040, 3660, 1560, 270, nullptr, nullptr, kBoxColour, kDarkText, kNoFrame},
    {kTextBox, "Text3(2)", 2040, 4380, 1560, 270, nullptr, nullptr, kBoxColour, kDarkText, kNoFrame},
};

// A disabled box greys its text: lighter on the dark boxes, darker on the light ones.
void GreyWhenDisabled(QLineEdit* box) {
  QPalette palette = box->palette();
  const bool lightText = palette.color(QPalette::Text).lightness() >= 160;
  palette.setColor(QPalette::Disabled, QPalette::Text, lightText ? QColor(0xC8, 0xC8, 0xC8) : QColor(0x60, 0x60, 0x60));
  box->setPalette(palette);
}

// A path longer than its box shows from its start (the folder tells where the file is); the tip has it whole.
void ShowPath(QLineEdit* box, const QString& path) {
  box->setText(path);
  box->setCursorPosition(0);
  box->setToolTip(path);
}

}  // namespace

ConverterFrontEnd::ConverterFrontEnd(Runner& runner, DialogService& dialogs, QWidget* mainWindow)
    : SkinnedDialog(QStringLiteral("converter"), runner.AppDir(), 7170, 6000, mainWindow),
      runner_(runner),
      dialogs_(dialogs) {
  const BuiltControls controls = BuildControls(this, kRows);
  // A caption wider than its place takes a smaller font rather than lose its end.
  for (const char* name : {"Label1", "Label2", "Label3", "Label5", "Label4"}) {
    QLabel* label = controls.Get<QLabel>(name);
    ShrinkToRoom(label, label->contentsRect().width(), 8);
  }

  start_ = controls.Get<xpcmdbutton>("c4");
  connect(controls.Get<xpcmdbutton>("c1"), &xpcmdbutton::Click, this, &ConverterFrontEnd::ClearFields);
  connect(controls.Get<xpcmdbutton>("c2"), &xpcmdbutton::Click, this, &ConverterFrontEnd::ChooseInput);
  connect(controls.Get<xpcmdbutton>("c3"), &xpcmdbutton::Click, this, &ConverterFrontEnd::ChooseOutput);
  connect(start_, &xpcmdbutton::Click, this, &ConverterFrontEnd::Start);

  input_ = controls.Get<QLineEdit>("Text1");
  output_ = controls.Get<QLineEdit>("Text2");
  for (int i = 0; i < 3; ++i) {
    numbers_[i] = controls.Get<QLineEdit>(QStringLiteral("Text3(%1)").arg(i));
    // The frame rate may also be typed as a fraction (30000/1001), which Horlex reads.
    ValiTextFilter::Install(numbers_[i], i == kFps ? QStringLiteral("0123456789./") : QStringLiteral("0123456789."),
                            dialogs_);
  }
  for (QLineEdit* box : {input_, output_, numbers_[0], numbers_[1], numbers_[2]}) GreyWhenDisabled(box);
  numbers_[kMaxDiffBox]->setText(QString::fromLatin1(kMaxDiff));

  direction_ = controls.Get<QComboBox>("Combo1");
  direction_->addItems({QString::fromLatin1(kV1ToV2), QString::fromLatin1(kV2ToV1)});

  connect(direction_, &QComboBox::currentTextChanged, this, &ConverterFrontEnd::ApplyDirection);
  direction_->setCurrentIndex(0);
  ApplyDirection(direction_->currentText());

  lblForm3()->raise();
  Go1()->raise();
}

bool ConverterFrontEnd::IsFrameCount(const QString& text) { return IsHorlexFrameCount(text); }

bool ConverterFrontEnd::IsFrameRate(const QString& text) { return IsHorlexFrameRate(text); }

bool ConverterFrontEnd::IsTolerance(const QString& text) { return IsHorlexTolerance(text); }

void ConverterFrontEnd::ApplyDirection(const QString& direction) {
  const bool toV2 = direction == QLatin1String(kV1ToV2);
  if (!toV2 && direction != QLatin1String(kV2ToV1)) return;
  numbers_[kFps]->setEnabled(!toV2);
  numbers_[kMaxDiffBox]->setEnabled(!toV2);
  numbers_[kFrames]->setEnabled(toV2);
}

void ConverterFrontEnd::ChooseInput() {
  const QString chosen = dialogs_.OpenFile(this, QString(), UiText::tr(kFilter));
  if (!chosen.isEmpty()) openName_ = chosen;  // a cancelled dialog keeps its last name
  ShowPath(input_, openName_);
  if (!chosen.isEmpty()) FollowFileVersion(chosen);
  UpdateStartButton();
}

// The direction follows the file's own header, as the command line reads it: a v1 file converts to v2 and a
// v2 file to v1. A file without either header leaves the choice to the user.
void ConverterFrontEnd::FollowFileVersion(const QString& file) {
  const std::optional<TimecodeVersion> version = TimecodeHeaderVersion(FirstLineOf(file));
  if (!version) return;
  direction_->setCurrentText(QString::fromLatin1(*version == TimecodeVersion::kV1 ? kV1ToV2 : kV2ToV1));
}

void ConverterFrontEnd::ChooseOutput() {
  const QString chosen = dialogs_.SaveFile(this, QString(), UiText::tr(kFilter));
  if (!chosen.isEmpty()) saveName_ = chosen;
  ShowPath(output_, saveName_);
  UpdateStartButton();
}

void ConverterFrontEnd::UpdateStartButton() {
  if (!openName_.isEmpty() && !output_->text().isEmpty()) start_->show();
}

void ConverterFrontEnd::ClearFields() {
  input_->clear();
  output_->clear();
  numbers_[kFps]->clear();
  numbers_[kFrames]->clear();
  numbers_[kMaxDiffBox]->setText(QString::fromLatin1(kMaxDiff));
  start_->hide();
  openName_.clear();
  saveName_.clear();
}

void ConverterFrontEnd::Start() {
  const QString input = input_->text();
  const QString output = output_->text();
  if (input.isEmpty() || output.isEmpty()) {
    Refuse(UiText::tr("请选择要转换的时间码文件和输出文件"));
    return;
  }
  if (const QString refusal = DoubleQuotePathError(input); !refusal.isEmpty()) {
    Refuse(refusal);
    return;
  }
  if (const QString refusal = OutputRefusal(output, {input}, {}); !refusal.isEmpty()) {
    Refuse(refusal);
    return;
  }
  // The chosen direction decides which numbers are sent; a number left in a disabled box plays no part.
  const bool toV2 = direction_->currentText() == QLatin1String(kV1ToV2);
  const QString frames = numbers_[kFrames]->text();
  const QString fps = numbers_[kFps]->text();
  const QString maxDiff = numbers_[kMaxDiffBox]->text();
  if (toV2 ? !IsFrameCount(frames) : !(IsFrameRate(fps) && IsTolerance(maxDiff))) {
    Refuse(UiText::tr("请输入数值"));
    return;
  }
  const ToolCommands tools(runner_.Profile(), runner_.AppDir());
  const QString command =
      toV2 ? tools.HorlexFrames(input, output, frames) : tools.HorlexRate(input, output, fps, maxDiff);
  const qint64 processId = runner_.StartTool(command, kWindowHidden);
  if (processId == 0) {
    Refuse(UiText::tr("无法启动Horlex：") + runner_.LastStartError());
    return;
  }
  input_->clear();
  output_->clear();
  numbers_[kFps]->clear();
  numbers_[kFrames]->clear();
  if (!toV2) numbers_[kMaxDiffBox]->setText(QString::fromLatin1(kMaxDiff));
  start_->hide();
  openName_.clear();
  saveName_.clear();
  emit ConversionStarted(command);
  // Told by the runner when Horlex ends, without holding up the window meanwhile.
  runner_.WhenEnded(processId, this, [this](const ToolExit& exit) { Report(exit.exitCode); });
}

void ConverterFrontEnd::Report(int exitCode) {
  const QString message = HorlexOutcomeText(exitCode);
  if (exitCode == 0) {
    dialogs_.Message(this, QMessageBox::Information, QStringLiteral("Tessello"),
                     UiText::tr("时间码转换完成。\nHorlex：") + message);
  } else {
    dialogs_.Message(this, QMessageBox::Critical, QStringLiteral("Tessello"),
                     UiText::tr("时间码转换失败（Horlex 退出码 %1）。\nHorlex：").arg(exitCode) + message);
  }
  emit ConversionEnded(exitCode, message);
}

void ConverterFrontEnd::Refuse(const QString& text) {
  dialogs_.Message(this, QMessageBox::Critical, QStringLiteral("Tessello"), text);
}

ConverterFrontEnd* ShowConverterFrontEnd(Runner& runner, DialogService& dialogs, QWidget* mainWindow, bool fadeIn) {
  static QPointer<ConverterFrontEnd> open;
  if (open) {
    open->raise();
    open->activateWindow();
    return open;
  }
  open = new ConverterFrontEnd(runner, dialogs, mainWindow);
  ShowFadedIn(open, fadeIn, mainWindow->windowOpacity());
  return open;
}

}  // namespace tessello
