#pragma once
// Captions in the chosen language. In Traditional, the captions of five label arrays of the main window
// (Lab1, lblTab, La1, La2, La3, found by their object names, so pages built later take part) are mapped
// character by character with OpenCC's Taiwan-standard character sets (s2tw, and tw2s back). Text without
// Chinese characters passes unchanged.

#include "services/Translations.h"

#include <QString>

class QWidget;

namespace tessello {

enum class Script { kSimplified, kTraditional };

// One caption in the given script. When the mapping is not available or fails, the caption keeps its
// text (it is never blanked).
QString MapChinese(const QString& text, Script to);

// True for an object name of the caption arrays: Lab1(i), lblTab(i), La1(i), La2(i), La3(i).
bool IsMappedCaption(const QString& objectName);

// Shows every caption, tool tip, window title and menu entry under root (root included) in the language:
// English from the installed translation (UseLanguage first), Simplified as the source text, Traditional as
// the source with the arrays' captions mapped. Each text's source is kept on its widget, so switching back
// and forth gives every caption back exactly; a text the program changed since is taken as the new source.
// Text boxes are left alone (what they show is the user's).
void ShowInLanguage(QWidget* root, Language language);

}  // namespace tessello
