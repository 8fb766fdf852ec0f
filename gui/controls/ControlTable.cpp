/*
 * Turns each ControlRow of a form's table into a Qt widget on the parent. Make picks the widget
 * class from the row's kind and applies its place and the flags that concern that class. Colour
 * then applies the row's back and fore colours through the palette or a style sheet. BuildControl
 * adds the object name, tip, mouse tracking and hiding. BuildControls runs the rows in table
 * order, which is also stacking order, and collects the results by name.
 */
#include "controls/ControlTable.h"

#include "controls/FittedLabel.h"
#include "controls/xpcmdbutton.h"
#include "services/Twips.h"
#include "services/UiText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tessello {

namespace {

// A null caption leaves the control without text; any other source text goes through UiText::tr.
QString Caption(const ControlRow& row) { return row.caption ? UiText::tr(row.caption) : QString(); }

// Here width and height are sizes. kLine reads them as an end point instead, and kFittedLabel
// ignores them.
QRect Place(const ControlRow& row) { return TwipsRect(row.x, row.y, row.width, row.height); }

// The switch has a case for every ControlKind, so the trailing nullptr is reached only by a value
// outside the enum.
QWidget* Make(QWidget* parent, const ControlRow& row) {
  switch (row.kind) {
    case ControlKind::kLabel:
    // A hover area is built like a plain label; BuildControl turns on its mouse tracking and
    // BuildControls lowers it under the other controls.
    case ControlKind::kHoverArea: {
      auto* label = new QLabel(Caption(row), parent);
      label->setGeometry(Place(row));
      label->setWordWrap(row.flags & kWrap);
      if (row.flags & kCentred) label->setAlignment(Qt::AlignCenter);
      return label;
    }
    case ControlKind::kFittedLabel: {
      auto* label = new QLabel(Caption(row), parent);
      // Only x and y are used; FitToCaption sizes the label from its text and marks it to be
      // fitted again after a caption change.
      label->move(Twips(row.x), Twips(row.y));
      FitToCaption(label);
      return label;
    }
    case ControlKind::kPicture: {
      auto* picture = new QLabel(parent);
      picture->setGeometry(Place(row));
      picture->setScaledContents(true);
      return picture;
    }
    case ControlKind::kButton: {
      auto* button = new xpcmdbutton(Caption(row), parent);
      button->setGeometry(Place(row));
      return button;
    }
    case ControlKind::kPushButton: {
      auto* button = new QPushButton(Caption(row), parent);
      button->setGeometry(Place(row));
      return button;
    }
    case ControlKind::kOption:
    case ControlKind::kCheck: {
      // The cast gives both branches of the conditional one type, so either box goes through the
      // same setGeometry.
      QAbstractButton* box = row.kind == ControlKind::kOption ? static_cast<QAbstractButton*>(new QRadioButton(parent))
                                                              : new QCheckBox(parent);
      box->setGeometry(Place(row));
      return box;
    }
    case ControlKind::kTextBox: {
      auto* box = new QLineEdit(parent);
      box->setGeometry(Place(row));
      box->setFrame(!(row.flags & kNoFrame));
      box->setReadOnly(row.flags & kReadOnly);
      if (row.flags & kCentred) box->setAlignment(Qt::AlignCenter);
      return box;
    }
    case ControlKind::kTextArea: {
      auto* area = new QPlainTextEdit(parent);
      area->setGeometry(Place(row));
      if (row.flags & kNoFrame) area->setFrameShape(QFrame::NoFrame);
      area->setReadOnly(row.flags & kReadOnly);
      area->setTabChangesFocus(true);
      return area;
    }
    case ControlKind::kCombo: {
      auto* combo = new QComboBox(parent);
      combo->setGeometry(Place(row));
      // kReadOnly here means "not editable": the typed entry is turned off, while the list can
      // still be chosen from.
      combo->setEditable(!(row.flags & kReadOnly));
      combo->setFrame(!(row.flags & kNoFrame));
      return combo;
    }
    case ControlKind::kLine: {
      // A level line includes both its ends, as a drawn line does; an upright one stops short of its end.
      auto* line = new QFrame(parent);
      // Both ends are converted separately. For example, with pixel ends (16, 40) and (66, 40) the
      // level line is 51 pixels wide; an upright one from y 16 to y 66 is 50 tall.
      const QPoint from(Twips(row.x), Twips(row.y));
      const QPoint to(Twips(row.width), Twips(row.height));
      // The line is level only when the end's y equals the start's y; any other pair of ends gives
      // an upright line at the start's x.
      line->setGeometry(row.y == row.height ? QRect(from, QSize(to.x() - from.x() + 1, 1))
                                            : QRect(from, QSize(1, to.y() - from.y())));
      // The frame draws no shape, so the line shows only through its filled background, painted by
      // Colour from the row's back.
      line->setAutoFillBackground(true);
      return line;
    }
    case ControlKind::kShape: {
      auto* shape = new QLabel(parent);
      shape->setGeometry(Place(row));
      shape->setFrameStyle(QFrame::Box | QFrame::Plain);  // drawn in the fore colour
      return shape;
    }
    case ControlKind::kList: {
      auto* list = new QListWidget(parent);
      list->setGeometry(Place(row));
      return list;
    }
  }
  return nullptr;
}

void Colour(QWidget* control, const ControlRow& row) {
  const bool box = row.kind == ControlKind::kTextBox || row.kind == ControlKind::kTextArea ||
                   row.kind == ControlKind::kCombo || row.kind == ControlKind::kList;
  // kNoColour leaves that part of the style's default look untouched.
  if (row.back != kNoColour) {
    if (row.kind == ControlKind::kList) {
      // A style sheet rather than the palette: the sheet also draws the list's darker frame.
      control->setStyleSheet(QStringLiteral("QListWidget { background-color: %1; }").arg(BgrColour(row.back).name()));
    } else if (row.kind == ControlKind::kCombo && (row.flags & kNoFrame)) {
      // The style draws a drop-down list's frame and button whatever its palette says; a sheet draws it flat.
      control->setStyleSheet(
          QStringLiteral("QComboBox { background-color: %1; border: none; }").arg(BgrColour(row.back).name()));
    } else if (box) {
      // Text boxes, areas and lists paint their editing area from Base, not from the widget's
      // background role.
      PaintRole(control, QPalette::Base, row.back);
    } else {
      // The role the control fills its background from: Window for a label, Button for an option or check box.
      control->setAutoFillBackground(true);
      PaintRole(control, control->backgroundRole(), row.back);
    }
  }
  // Box kinds draw their text in Text and the others in WindowText. For a kShape, WindowText is
  // the colour of its outline.
  if (row.fore != kNoColour) PaintRole(control, box ? QPalette::Text : QPalette::WindowText, row.fore);
}

}  // namespace

QWidget* BuildControl(QWidget* parent, const ControlRow& row) {
  QWidget* control = Make(parent, row);
  // This name is the key BuiltControls files the control under; when two rows share a name, only
  // the later one is reachable through Get.
  control->setObjectName(QString::fromUtf8(row.name));
  if (row.tip) control->setToolTip(UiText::tr(row.tip));
  Colour(control, row);
  // Tracking lets mouseMove events arrive with no button held, which a hover area needs to see the
  // mouse over bare page.
  if (row.kind == ControlKind::kHoverArea || (row.flags & kFollowMouse)) control->setMouseTracking(true);
  if (row.flags & kHidden) control->hide();
  return control;
}

BuiltControls BuildControls(QWidget* parent, std::span<const ControlRow> rows) {
  BuiltControls built;
  QList<QWidget*> hoverAreas;
  for (const ControlRow& row : rows) {
    QWidget* control = BuildControl(parent, row);
    built.Add(control);
    if (row.kind == ControlKind::kHoverArea) hoverAreas.append(control);
  }
  // Each lower() puts an area below every sibling on the parent, including controls that existed
  // before this table. Among the hover areas themselves, the last one lowered ends lowest.
  for (QWidget* area : hoverAreas) area->lower();
  return built;
}

}  // namespace tessello
