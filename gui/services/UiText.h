#pragma once
// Every text the window and the jobs show goes through UiText::tr, under one translation context. The
// Chinese (Simplified) text is the source; English comes from the translation file; Traditional is mapped
// from the source where the captions ask for it (see appearance/Captions).

#include <QCoreApplication>
#include <QString>

namespace tessello {

class UiText {
  Q_DECLARE_TR_FUNCTIONS(UiText)
};

}  // namespace tessello
