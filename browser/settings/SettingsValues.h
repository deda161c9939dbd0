#pragma once
// Reading the browser's switches and numbers the way every store of the browser writes them:
// switches as the integers 1 and 0, numbers as decimal text.

#include <QString>

class QSettings;

// A missing key gives `missing`; a stored text reads as off when it is empty, "0" or "false" (in
// any case) and as on otherwise, so "true" and "yes" read as on.
bool ReadSwitch(const QSettings& settings, const QString& key, bool missing);
// A missing key gives `missing`; a text that is not a whole number reads as 0.
int ReadNumber(const QSettings& settings, const QString& key, int missing);
