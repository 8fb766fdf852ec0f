/*
 * Shows a window's texts in one of three languages and keeps each text's source on the widget
 * itself. ShowInLanguage walks the root, its child widgets and its actions. FollowWidget and
 * FollowAction pick which texts of each object follow the language. Follow stores the source and
 * the last shown text as dynamic properties, so a later switch starts from the source and not from
 * a translation. InLanguage turns a source into the wanted text, and only captions that ArrayOf
 * recognises get the OpenCC mapping through MapChinese.
 */
#include "appearance/Captions.h"

#include "controls/FittedLabel.h"
#include "services/UiText.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QWidget>

#include <opencc/opencc.h>

#include <functional>
#include <optional>

namespace tessello {

namespace {

// One OpenCC converter per direction, opened on first use and kept for the run.
class Converter {
 public:
  explicit Converter(const char* config) : handle_(opencc_open(config)) {}
  ~Converter() {
    if (Valid()) opencc_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // OpenCC reports a failed open as (opencc_t)-1, and null is also taken as not open, so such a
  // handle is never used or closed.
  bool Valid() const { return handle_ != reinterpret_cast<opencc_t>(-1) && handle_ != nullptr; }

  std::optional<QString> Convert(const QString& text) const {
    if (!Valid()) return std::nullopt;
    const QByteArray utf8 = text.toUtf8();
    char* converted = opencc_convert_utf8(handle_, utf8.constData(), static_cast<size_t>(utf8.size()));
    if (converted == nullptr) return std::nullopt;
    // The buffer from opencc_convert_utf8 belongs to OpenCC, so it is copied into the QString
    // first and then handed back through opencc_convert_utf8_free.
    const QString result = QString::fromUtf8(converted);
    opencc_convert_utf8_free(converted);
    return result;
  }

 private:
  opencc_t handle_;
};

const Converter& ConverterTo(Script to) {
  // Both statics are built on the first call, whichever script is asked for, so both configuration
  // files are opened once and stay open until the program ends.
  static const Converter traditional("s2tw.json");
  static const Converter simplified("tw2s.json");
  return to == Script::kTraditional ? traditional : simplified;
}

// The caption arrays that Traditional maps.
const char* const kArrays[] = {"Lab1", "lblTab", "La1", "La2", "La3"};

int ArrayOf(const QString& objectName) {
  // An element name such as "La2(7)" gives "La2" as the first capture and so index 3. A name
  // without the "(n)" suffix, or of another array, gives -1.
  static const QRegularExpression kElement(QStringLiteral("^(\\w+)\\((\\d+)\\)$"));
  const QRegularExpressionMatch match = kElement.match(objectName);
  if (!match.hasMatch()) return -1;
  for (int i = 0; i < 5; ++i)
    if (match.captured(1) == QLatin1String(kArrays[i])) return i;
  return -1;
}

}  // namespace

QString MapChinese(const QString& text, Script to) {
  if (text.isEmpty()) return text;
  const std::optional<QString> mapped = ConverterTo(to).Convert(text);
  // Character for character: a result of another length is no mapping of this caption.
  if (!mapped || mapped->size() != text.size()) return text;
  return *mapped;
}

bool IsMappedCaption(const QString& objectName) { return ArrayOf(objectName) >= 0; }

namespace {

// One text of an object that follows the language: how to read it, how to set it, and under which name its
// source and the text last shown are kept on the object.
struct TextSlot {
  const char* name;
  std::function<QString()> get;
  std::function<void(const QString&)> set;
};

QString InLanguage(const QString& source, Language language, bool mapped) {
  switch (language) {
    case Language::kEnglish:
      return UiText::tr(source.toUtf8().constData());  // English: the installed translation
    case Language::kTraditional:
      return mapped ? MapChinese(source, Script::kTraditional) : source;
    case Language::kSimplified:
      break;
  }
  return source;
}

void Follow(QObject* object, const TextSlot& slot, Language language, bool mapped) {
  const QString current = slot.get();
  const QByteArray sourceKey = QByteArray("tessello.source.") + slot.name;
  const QByteArray shownKey = QByteArray("tessello.shown.") + slot.name;
  const QVariant shown = object->property(shownKey.constData());
  QString source;
  // A shown property that matches the current text means the text is unchanged since the last
  // switch, so the kept source is used. Otherwise the current text becomes the source, and an
  // empty new text is left alone with nothing stored.
  if (shown.isValid() && shown.toString() == current) {
    source = object->property(sourceKey.constData()).toString();
  } else {
    if (current.isEmpty()) return;
    source = SourceOfShown(current);  // new, or set by the program since
  }
  const QString wanted = InLanguage(source, language, mapped);
  // The setter runs only on a real change, so an unchanged label is not resized. Both properties
  // are rewritten either way, so the next call compares against what is now shown.
  if (wanted != current) slot.set(wanted);
  object->setProperty(sourceKey.constData(), source);
  object->setProperty(shownKey.constData(), wanted);
}

void FollowWidget(QWidget* widget, Language language) {
  // Only the label and "Caption" branches pass this flag on; buttons, group boxes, menus, tool
  // tips and window titles are never mapped to Traditional.
  const bool mapped = IsMappedCaption(widget->objectName());
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    // A button's own caption label follows through the button, which places it.
    const QWidget* owner = label->parentWidget();
    const bool buttonCaption = owner != nullptr && owner->metaObject()->indexOfProperty("Caption") >= 0;
    if (!buttonCaption) {
      Follow(label,
             {"text", [label] { return label->text(); },
              [label](const QString& t) {
                label->setText(t);
                if (label->property(kFitsCaptionProperty).toBool()) label->adjustSize();
              }},
             language, mapped);
    }
  } else if (widget->metaObject()->indexOfProperty("Caption") >= 0) {
    // This branch is tested before QAbstractButton, so a button that has a "Caption" property
    // follows through that property and not through its text.
    Follow(widget,
           {"Caption", [widget] { return widget->property("Caption").toString(); },
            [widget](const QString& t) { widget->setProperty("Caption", t); }},
           language, mapped);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    Follow(button, {"text", [button] { return button->text(); }, [button](const QString& t) { button->setText(t); }},
           language, false);
  } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    Follow(group, {"title", [group] { return group->title(); }, [group](const QString& t) { group->setTitle(t); }},
           language, false);
  } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
    Follow(menu, {"title", [menu] { return menu->title(); }, [menu](const QString& t) { menu->setTitle(t); }}, language,
           false);
  }
  // Every widget's tool tip follows, whichever branch above was taken; only top-level windows also
  // follow their title.
  Follow(widget,
         {"toolTip", [widget] { return widget->toolTip(); }, [widget](const QString& t) { widget->setToolTip(t); }},
         language, false);
  if (widget->isWindow()) {
    Follow(widget,
           {"windowTitle", [widget] { return widget->windowTitle(); },
            [widget](const QString& t) { widget->setWindowTitle(t); }},
           language, false);
  }
}

void FollowAction(QAction* action, Language language) {
  if (action->menu() != nullptr) return;  // a sub-menu's entry follows its menu's title
  Follow(action, {"text", [action] { return action->text(); }, [action](const QString& t) { action->setText(t); }},
         language, false);
}

}  // namespace

void ShowInLanguage(QWidget* root, Language language) {
  if (root == nullptr) return;
  FollowWidget(root, language);
  // findChildren searches recursively, so each call reaches nested pages and any widgets built
  // since the previous call.
  for (QWidget* widget : root->findChildren<QWidget*>()) FollowWidget(widget, language);
  for (QAction* action : root->findChildren<QAction*>()) FollowAction(action, language);
}

}  // namespace tessello
