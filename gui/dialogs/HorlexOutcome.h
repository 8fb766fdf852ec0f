#pragma once
// Horlex says how a run ended with one fixed line on its standard output and a matching exit code. The front end
// starts it without capturing that output, so it reads the outcome back from the exit code.
#include <QString>

namespace tessello {

// Horlex's own line for the exit code; where several failures share a code, their lines joined by " / ".
QString HorlexOutcomeText(int exitCode);

}  // namespace tessello
