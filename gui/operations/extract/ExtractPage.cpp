#include "operations/extract/ExtractPage.h"

#include "controls/Colours.h"
#include "controls/xpcmdbutton.h"
#include "operations/common/JobContext.h"
#include "operations/common/Session.h"
#include "operations/extract/ExtractSteps.h"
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

namespace tessello {

ExtractPage::ExtractPage(JobContext& context, DialogService& dialogs, QWidget* parent)
    : TabPage(ExtractLayout(), context, dialogs, parent) {
  background_ = Control<QLabel>("Label64");
  background_->installEventFilter(this);
  warning_ = Control<QLabel>("Label58");
  for (int k = 0; k < 11; ++k) captions_.append(Control<QLabel>(QStringLiteral("La1(%1)").arg(k)));

  removeGroup_ = new QButtonGroup(this);
  for (int k = 0; k < 2; ++k) {
    auto* option = Control<QRadioButton>(QStringLiteral("Option1(%1)").arg(k));
    removeGroup_->addButton(option, k);
    option->installEventFilter(this);
    remove_.append(option);
  }
  for (int k = 0; k < kExtractOptionCount; ++k) {
    auto* check = Control<QCheckBox>(QStringLiteral("Check2(%1)").arg(k));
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
}

void ExtractPage::ResetOptionLabels() {
  for (QLabel* caption : captions_) ShowHovered(caption, false);
}

bool ExtractPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == background_ && event->type() == QEvent::MouseMove) {
    ResetOptionLabels();
  } else if (event->type() == QEvent::Enter) {
    if (const qsizetype k = remove_.indexOf(watched); k >= 0) ShowHovered(captions_[k], true);
    if (const qsizetype k = extract_.indexOf(watched); k >= 0) ShowHovered(captions_[k + 2], true);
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
  // A cancel gives back the name the dialog returned last, empty after a tab change or reset.
  TakeSource(AskOpen(QStringLiteral("Video(*.MP4)|*.mp4|"), OnCancel::kLastName));
}

void ExtractPage::TakeSource(const QString& file) {
  Shared().CurrentSource = file;
  SourceBox()->setText(file);
  ShowDurationWarning(file);
  ShowPath(SourceBox(), file);
}

void ExtractPage::ChooseOutput() { ShowPath(OutputBox(), BrowseOutputFolder(Dialogs(), this)); }

// A warning from a whole second apart between the first video and the first audio track, the gap shown to a
// tenth of a second (1.97 s reads 2.0, not 1); none when either answer is no number, so that an earlier
// source's warning never stays.
void ExtractPage::ShowDurationWarning(const QString& source) {
  warning_->clear();
  if (source.isEmpty()) return;
  const std::optional<qint64> gap = Facts().VideoAudioGapMs(source);
  if (gap && *gap >= 1000)
    warning_->setText(UiText::tr("注意：视频和音频相差%1秒").arg(QString::number(*gap / 1000.0, 'f', 1)));
}

}  // namespace tessello
