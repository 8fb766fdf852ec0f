#pragma once
// A form's controls written as a table: one row per control with its kind, object name, place in twips,
// caption, tip and colours. Pages and small windows are built from their tables by BuildControls, so their
// code only wires behaviour, and a new form is a new table.

#include "controls/Colours.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <span>

namespace tessello {

enum class ControlKind {
  kLabel,        // a caption or an empty label at its place
  kFittedLabel,  // a caption at (x, y) that takes the size of its text, in every language
  kHoverArea,    // an empty label under every other control, to see the mouse over bare page
  kPicture,      // a label showing a picture scaled to its place
  kButton,       // the skinned push button (xpcmdbutton)
  kPushButton,   // a plain push button
  kOption,       // a radio button
  kCheck,        // a check box
  kTextBox,      // a one-line text box
  kTextArea,     // a several-line text box
  kCombo,        // an editable drop-down list
  kLine,         // a one-pixel line from (x, y) to (width, height), the end point, both in twips
  kShape,        // a filled box (back) with a one-pixel outline (fore), such as a column header's
  kList,         // a list box; its rows are the form's to fill
};

// What a row asks beyond its place and colours.
enum ControlFlag : unsigned {
  kNoFlags = 0,
  kWrap = 1u << 0,         // the caption wraps within the label
  kNoFrame = 1u << 1,      // a text box without its frame
  kFollowMouse = 1u << 2,  // mouse moves reach the control without a button pressed
  kHidden = 1u << 3,       // made hidden; the page shows it when it has something to show
  kReadOnly = 1u << 4,
  kCentred = 1u << 5,  // the caption or text is centred
};

inline constexpr quint32 kNoColour = 0xFFFFFFFF;

struct ControlRow {
  ControlKind kind = ControlKind::kLabel;
  const char* name = "";
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  // The source text (UiText); texts without a translation, such as "kb" or "SRT", are shown as they are.
  const char* caption = nullptr;
  const char* tip = nullptr;
  quint32 back = kNoColour;  // 0xBBGGRR: the control's background, or a text box's base
  quint32 fore = kNoColour;  // 0xBBGGRR: the caption's or the text's colour
  unsigned flags = kNoFlags;
};

// The controls one table made, by object name.
class BuiltControls {
 public:
  void Add(QWidget* control) { controls_.insert(control->objectName(), control); }

  // The control of that name and kind; a name the table lacks is a fault in the form's code.
  template <class T>
  T* Get(const QString& name) const {
    T* control = qobject_cast<T*>(controls_.value(name));
    Q_ASSERT_X(control, "BuiltControls::Get", qPrintable(name));
    return control;
  }
  template <class T>
  T* Get(const char* name) const {
    return Get<T>(QString::fromUtf8(name));
  }

 private:
  QHash<QString, QWidget*> controls_;
};

// Makes every row's control on the parent, in the table's order (later rows lie above earlier ones; hover areas
// go under all of them).
BuiltControls BuildControls(QWidget* parent, std::span<const ControlRow> rows);

// One row's control, made alone.
QWidget* BuildControl(QWidget* parent, const ControlRow& row);

}  // namespace tessello
