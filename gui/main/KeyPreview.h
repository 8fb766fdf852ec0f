#pragma once
// The main window's key preview: it sees every key of the application before the control it is meant for,
// once per key, and handles the window's own keys: Alt+N minimises, Alt+C ends the program, Delete reaches
// every page, Esc stops the running job.

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

namespace tessello {

class KeyPreview final : public QObject {
 public:
  struct Commands {
    std::function<void()> minimise;
    std::function<void()> endProgram;
    std::function<void()> deleteKey;
    std::function<bool()> cancelInnermost;  // true when a job was stopped
  };

  // Watches the keys of `window` and its controls; installs itself on the application.
  KeyPreview(QWidget& window, Commands commands);
  ~KeyPreview() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Returns true when the key is used up.
  bool KeyDown(int key, Qt::KeyboardModifiers modifiers);

  QWidget& window_;
  Commands commands_;
};

}  // namespace tessello
