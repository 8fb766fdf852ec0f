#pragma once
// Paths go into command texts between double quotes, so a path that itself holds a double quote
// cannot be passed to a tool. Every place that accepts a path from the user checks it here first.

#include <QString>

bool HasDoubleQuote(const QString& path);

// Empty when the path can be used; otherwise the message to show the user.
QString DoubleQuotePathError(const QString& path);
