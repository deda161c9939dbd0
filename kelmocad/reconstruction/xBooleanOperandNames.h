#pragma once
// A boolean's text calls its operands "the first mesh" and "the second mesh"; the user knows them
// by what they are ("The model scan", "The crown", ...).  An empty name keeps the boolean's word.

#include <QString>

#include <string>

inline QString WithOperandsNamed(const std::string& text, const QString& first, const QString& second) {
  QString named = QString::fromStdString(text);
  if (!first.isEmpty()) named.replace(QLatin1String("The first mesh"), first);
  if (!second.isEmpty()) named.replace(QLatin1String("The second mesh"), second);
  return named;
}
