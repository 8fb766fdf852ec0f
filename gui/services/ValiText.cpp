#include "services/ValiText.h"

#include "services/DialogService.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace tessello {

namespace {

constexpr QChar kBackspace(8);

bool AllAllowed(QStringView text, const QString& allowed) {
  for (const QChar c : text) {
    if (!allowed.contains(c.toUpper())) return false;
  }
  return true;
}

}  // namespace

QChar ValiText(QChar keyIn, const QString& validateString, bool editable) {
  QString allowed = validateString.toUpper();
  if (editable) allowed += kBackspace;
  if (allowed.contains(keyIn.toUpper())) return keyIn;
  return QChar(0);
}

ValiTextFilter* ValiTextFilter::Install(QLineEdit* box, const QString& validateString, DialogService& dialogs) {
  return new ValiTextFilter(box, validateString, dialogs);
}

ValiTextFilter::ValiTextFilter(QLineEdit* box, const QString& validateString, DialogService& dialogs)
    : QObject(box), box_(box), allowed_(validateString.toUpper()), dialogs_(dialogs), accepted_(box->text()) {
  box->installEventFilter(this);
  // A user's change is checked on textEdited, which comes before textChanged; any change that stands
  // afterwards (an accepted edit, or what the program itself puts in: placeholders, clear() on a reset)
  // is the new base. The box's own text is taken, as the signal may carry the text of a refused edit.
  connect(box, &QLineEdit::textChanged, this, [this] {
    if (!restoring_) accepted_ = box_->text();
  });
  // Every change the user makes, typed, pasted (keys, menu, middle button) or dropped.
  connect(box, &QLineEdit::textEdited, this, &ValiTextFilter::CheckEdit);
}

bool ValiTextFilter::eventFilter(QObject* watched, QEvent* event) {
  if (watched != box_ || event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const QString text = key->text();
  // Keys without a character (arrows, Home, Delete) and shortcuts (Ctrl+V, Ctrl+C) are not typing;
  // what a paste inserts is checked in CheckEdit.
  if (text.size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier)) ||
      key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
    return false;
  }
  if (!ValiText(text.front(), allowed_, true).isNull()) return false;
  dialogs_.Beep();
  return true;
}

void ValiTextFilter::CheckEdit(const QString& text) {
  // What the edit inserted: the text between the parts it shares with the text before.
  qsizetype head = 0;
  while (head < text.size() && head < accepted_.size() && text[head] == accepted_[head]) ++head;
  qsizetype tail = 0;
  while (tail < text.size() - head && tail < accepted_.size() - head &&
         text[text.size() - 1 - tail] == accepted_[accepted_.size() - 1 - tail]) {
    ++tail;
  }
  const QStringView inserted = QStringView(text).mid(head, text.size() - head - tail);
  if (AllAllowed(inserted, allowed_)) {
    accepted_ = text;
    return;
  }
  restoring_ = true;
  const int cursor = static_cast<int>(head);
  box_->setText(accepted_);
  box_->setCursorPosition(qMin(cursor, static_cast<int>(accepted_.size())));
  restoring_ = false;
  dialogs_.Beep();
}

}  // namespace tessello
