/*
 * Builds the convert tab from its layout and, at Start, copies its inputs into a ConvertRecord for
 * ConvertJob. Choosing a source fills the ratio box from the file's pixel aspect ratio and may
 * check the 3GPP option. Choosing an output preselects the dialog's filter entry from the source's
 * extension and that option. Entering an option paints its caption and entering Label65 paints all
 * three back. Reset and SetInputsLocked extend the base page's versions with the options and the
 * three number boxes.
 */
#include "operations/convert/ConvertPage.h"

#include "controls/Colours.h"
#include "controls/xpcmdbutton.h"
#include "operations/common/JobContext.h"
#include "operations/common/Session.h"
#include "operations/convert/ConvertSteps.h"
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

// The filters leave out the All files entry; WithAllFiles appends it after the trailing "|".
const char* const kSourceFilter = "(*.SRT;*.TTXT;*.AVI;*.MP4;*.H264)|*.srt;*.ttxt;*.avi;*.mp4;*.h264|";
const char* const kOutputFilter = "(*.MP4)|*.mp4|(*.3GP)|*.3gp|(*.AVI)|*.avi|";
// Entries count from 1 in kOutputFilter's order: MP4, 3GP, AVI.
enum OutputEntry { kMp4Entry = 1, kThreeGpEntry = 2, kAviEntry = 3 };

}  // namespace

ConvertPage::ConvertPage(JobContext& context, DialogService& dialogs, QWidget* parent)
    : TabPage(ConvertLayout(), context, dialogs, parent) {
  hoverCover_ = Control<QLabel>("Label65");
  hoverCover_->installEventFilter(this);
  for (int i = 0; i < 3; ++i) {
    numbers_[i] = Control<QLineEdit>(QStringLiteral("T1(%1)").arg(i));
    // Only digits and the dot can be typed, enough for a rate such as 29.97 or SAR parts such as 4
    // and 3.
    ValiTextFilter::Install(numbers_[i], QStringLiteral("0123456789."), Dialogs());
  }
  sourceRatio_ = Control<QLineEdit>("Text11");
  sourceRatio_->setCursor(Qt::ArrowCursor);

  optionGroup_ = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    options_[i] = Control<QRadioButton>(QStringLiteral("Option2(%1)").arg(i));
    options_[i]->installEventFilter(this);
    // Button ids 0 to 2 match the options_ index, which MakeJob reads as add hint, remove hint and
    // 3GPP.
    optionGroup_->addButton(options_[i], i);
    optionLabels_[i] = Control<QLabel>(QStringLiteral("La2(%1)").arg(i));
  }

  for (QLineEdit* box : {SourceBox(), OutputBox()}) {
    box->setFrame(false);
    PaintRole(box, QPalette::Base, kBoxColour);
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
  // A cancel gives back the name the dialog returned last, empty after a tab change or reset.
  TakeSource(AskOpen(QString::fromUtf8(kSourceFilter), OnCancel::kLastName));
}

// The 3GPP option is only ever checked here, never unchecked, so a later non-ttxt source leaves it
// as it was.
void ConvertPage::TakeSource(const QString& file) {
  Shared().CurrentSource = file;
  ShowPath(SourceBox(), file);
  // An empty file, such as a cancel with no remembered name, clears the ratio without running a
  // query.
  sourceRatio_->setText(file.isEmpty() ? QString() : Facts().PixelAspectRatio(file));
  // A timed text source can only become 3GPP.
  if (FileNameExtension(file) == QLatin1String("ttxt")) options_[2]->setChecked(true);
}

void ConvertPage::ChooseOutput() {
  // For avi or mp4, the 3GPP option picks 3GP or MP4, and h264 picks AVI. Any other extension,
  // empty included, keeps the entry from the last choice, which starts at 1 (MP4).
  const QString from = FileNameExtension(SourceBox()->text());
  if (from == QLatin1String("avi") || from == QLatin1String("mp4"))
    outputEntry_ = options_[2]->isChecked() ? kThreeGpEntry : kMp4Entry;
  else if (from == QLatin1String("h264"))
    outputEntry_ = kAviEntry;
  // The dialog starts without a name: a cancel leaves no output.
  ShowPath(OutputBox(), AskOutput(QString::fromUtf8(kOutputFilter), &outputEntry_, OnCancel::kEmptied));
}

void ConvertPage::Reset() {
  // Exclusivity is lifted while unchecking, because an exclusive group will not let its checked
  // button be unchecked. It is then restored so that only one option can be picked.
  optionGroup_->setExclusive(false);
  for (QRadioButton* option : options_) option->setChecked(false);
  optionGroup_->setExclusive(true);
  for (QLineEdit* box : numbers_) box->clear();
  // The base reset empties the source box and the shared source, and the ratio box is cleared
  // after it to match.
  TabPage::Reset();
  sourceRatio_->clear();
}

void ConvertPage::SetInputsLocked(bool locked) {
  TabPage::SetInputsLocked(locked);
  for (QLineEdit* box : numbers_) box->setReadOnly(locked);
}

void ConvertPage::PaintOptionLabel(int index, bool hovered) { ShowHovered(optionLabels_[index], hovered); }

void ConvertPage::ResetOptionLabels() {
  for (int i = 0; i < 3; ++i) PaintOptionLabel(i, false);
}

bool ConvertPage::eventFilter(QObject* watched, QEvent* event) {
  // Only Enter is handled. A caption stays painted until the pointer enters Label65 or the window
  // calls ResetOptionLabels.
  if (event->type() == QEvent::Enter) {
    if (watched == hoverCover_) ResetOptionLabels();
    for (int i = 0; i < 3; ++i) {
      if (watched == options_[i]) PaintOptionLabel(i, true);
    }
  }
  // Nothing is consumed here: the event goes on to the base filter, so the watched widgets still
  // receive it.
  return TabPage::eventFilter(watched, event);
}

}  // namespace tessello
