/*
 * Writes the collected lines to a temporary file that replaces the target only when commit
 * succeeds.
 */
#include "ExistingItems.h"

#include <QSaveFile>

bool ExistingItems::Write(const QString& path) const {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  for (const QString& line : lines_) file.write(line.toUtf8() + '\n');
  return file.commit();
}
