#pragma once
// The key filter of numeric text boxes: a typed character passes only when its upper-case form is one
// of the allowed characters (Backspace too, when editable); any other typed character is swallowed
// and reported, so that the page can beep. Keys that type nothing (arrows, Delete, Tab) are left
// alone.

#include <QObject>
#include <QString>

class QLineEdit;

namespace tessello {

class CharacterFilter : public QObject {
  Q_OBJECT

 public:
  CharacterFilter(QString allowed, bool editable, QObject* parent = nullptr);

  // Filters the keys typed into the box.
  void Watch(QLineEdit* box);

  // True when the typed text may go into the box.
  bool Accepts(const QString& typed) const;

 signals:
  // A typed character was swallowed.
  void Rejected();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString allowed_;
};

}  // namespace tessello
