#pragma once
// Every text the command line shows goes through CliText::tr, under one translation context, so that a
// translation can replace the Chinese messages later without touching the code that prints them.

#include <QCoreApplication>
#include <QString>

namespace tessello {

class CliText {
  Q_DECLARE_TR_FUNCTIONS(CliText)
};

}  // namespace tessello
