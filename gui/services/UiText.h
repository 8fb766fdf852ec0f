#pragma once
// Every text the window and the jobs show goes through UiText::tr, under one translation context. The
// Chinese (Simplified) text is the source; English comes from the translation file; Traditional is mapped
// from the source where the captions ask for it.
//
// UiText::tr also remembers which source each translated text came from, so that a caption already on
// screen can be translated again when the user switches language (see appearance/Language).

#include <QString>

namespace tessello {

class UiText {
 public:
  // The text in the language in use: the translation of source under the "UiText" context, or source
  // itself when there is none.
  static QString tr(const char* source, const char* disambiguation = nullptr, int n = -1);
  // The source a text shown on screen was translated from (the text itself when it is no known translation).
  static QString SourceOf(const QString& shown);
};

}  // namespace tessello
