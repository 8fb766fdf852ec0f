#include "dialogs/ConverterFrontEnd.h"

#include "commands/HorlexNumbers.h"
#include "commands/ToolCommands.h"
#include "controls/xpcmdbutton.h"
#include "dialogs/HorlexOutcome.h"
#include "operations/common/OutputNames.h"
#include "runner/PathCheck.h"
#include "runner/Runner.h"
#include "services/DialogService.h"
#include "services/Twips.h"
#include "services/UiText.h"
#include "services/ValiText.h"

#include <QColor>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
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

xpcmdbutton* MakeButton(QWidget* parent, const char* name, const char* caption, int left, int top, const QString& tip) {
  auto* button = new xpcmdbutton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setGeometry(TwipsRect(left, top, 495, 495));
  button->setToolTip(tip);
  return button;
}

QLineEdit* MakeBox(QWidget* parent, const QString& name, QRect place, const char* colour) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setGeometry(place);
  box->setFrame(false);
  // White text on the dark path boxes (black on them is hard to read), black on the light ones.
  const bool dark = QColor(QLatin1String(colour)).lightness() < 160;
  box->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; color: %2; } QLineEdit:disabled { color: %3; }")
                         .arg(QLatin1String(colour), dark ? QStringLiteral("white") : QStringLiteral("black"),
                              dark ? QStringLiteral("#C8C8C8") : QStringLiteral("#606060")));
  return box;
}

void MakeLabel(QWidget* parent, const char* name, const QString& caption, QRect place) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setGeometry(place);
  // A caption wider than its place takes a smaller font rather than lose its end.
  QFont font = label->font();
  for (int size = QFontInfo(font).pixelSize();
       size > 8 && QFontMetrics(font).horizontalAdvance(label->text()) > label->contentsRect().width();)
    font.setPixelSize(--size);
  label->setFont(font);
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
  MakeLabel(this, "Label1", UiText::tr("timecode  v1 v2 互换器"), TwipsRect(2640, 480, 2400, 270));

  auto* clear = MakeButton(this, "c1", "-", 600, 1080, UiText::tr("删除文件"));
  auto* add = MakeButton(this, "c2", "+", 1200, 1080, UiText::tr("添加文件"));
  auto* out = MakeButton(this, "c3", "......", 6120, 1080, UiText::tr("输出文件"));
  start_ = MakeButton(this, "c4", "S", 600, 5040, UiText::tr("转换视频源文件"));
  start_->hide();
  connect(clear, &xpcmdbutton::Click, this, &ConverterFrontEnd::ClearFields);
  connect(add, &xpcmdbutton::Click, this, &ConverterFrontEnd::ChooseInput);
  connect(out, &xpcmdbutton::Click, this, &ConverterFrontEnd::ChooseOutput);
  connect(start_, &xpcmdbutton::Click, this, &ConverterFrontEnd::Start);

  input_ = MakeBox(this, QStringLiteral("Text1"), TwipsRect(2040, 1080, 3960, 240), "#7781B8");
  output_ = MakeBox(this, QStringLiteral("Text2"), TwipsRect(3840, 1320, 2160, 240), "#8791CB");

  MakeLabel(this, "Label2", UiText::tr("转换选择："), TwipsRect(720, 2335, 1300, 270));
  direction_ = new QComboBox(this);
  direction_->setObjectName(QStringLiteral("Combo1"));
  direction_->setGeometry(TwipsRect(2040, 2280, 1560, 315));
  direction_->setStyleSheet(QStringLiteral("QComboBox { background-color: #C0C0FF; border: none; }"));
  direction_->addItems({QString::fromLatin1(kV1ToV2), QString::fromLatin1(kV2ToV1)});

  MakeLabel(this, "Label3", UiText::tr("Assumed FPS："), TwipsRect(720, 3000, 1300, 270));
  MakeLabel(this, "Label5", UiText::tr("Max diff："), TwipsRect(720, 3720, 1300, 270));
  MakeLabel(this, "Label4", UiText::tr("# of Frames："), TwipsRect(720, 4440, 1300, 270));
  const int tops[3] = {2940, 3660, 4380};
  for (int i = 0; i < 3; ++i) {
    numbers_[i] = MakeBox(this, QStringLiteral("Text3(%1)").arg(i), TwipsRect(2040, tops[i], 1560, 270), "#C0C0FF");
    // The frame rate may also be typed as a fraction (30000/1001), which Horlex reads.
    ValiTextFilter::Install(numbers_[i], i == kFps ? QStringLiteral("0123456789./") : QStringLiteral("0123456789."),
                            dialogs_);
  }
  numbers_[kMaxDiffBox]->setText(QString::fromLatin1(kMaxDiff));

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
  UpdateStartButton();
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
