/*
 * Turns stored texts into switches and numbers, with the caller's fallback used only for absent
 * keys.
 */
#include "SettingsValues.h"

#include <QSettings>

bool ReadSwitch(const QSettings& settings, const QString& key, bool missing) {
  if (!settings.contains(key)) return missing;
  const QString text = settings.value(key).toString().trimmed();
  return !(text.isEmpty() || text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

int ReadNumber(const QSettings& settings, const QString& key, int missing) {
  if (!settings.contains(key)) return missing;
  bool ok = false;
  // So " 14 " gives 14, while "7.5" and "3000000000" (beyond int) give 0.
  const int value = settings.value(key).toString().trimmed().toInt(&ok);
  return ok ? value : 0;
}
