#pragma once
// The colour a control draws, read from its picture rather than from its palette.
#include <QAbstractButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace tessello::testkit {

// A pixel of the control's own background: beside an option's or check box's indicator, else near the middle of
// its left edge.
inline QPoint BackgroundPixel(QWidget* control) {
  auto* button = qobject_cast<QAbstractButton*>(control);
  if (!button) return QPoint(2, control->height() / 2);
  QStyleOptionButton option;
  option.initFrom(button);
  const QStyle::SubElement element =
      button->inherits("QRadioButton") ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator;
  const QRect indicator = button->style()->subElementRect(element, &option, button);
  return QPoint(qMax(indicator.right() + 1, control->width() - 1), control->height() / 2);
}

// The control's picture at `at`, drawn without the focus so that no text cursor stands there.
inline QColor Drawn(QWidget* control, QPoint at) {
  control->clearFocus();
  return control->grab().toImage().pixelColor(at);
}

inline QColor DrawnBackground(QWidget* control) { return Drawn(control, BackgroundPixel(control)); }

}  // namespace tessello::testkit
