#include "DataFolder.h"

#include <QStandardPaths>

namespace {

QString& StoredApplicationFolder() {
  static QString folder;
  return folder;
}

QString& StoredDefaultModality() {
  static QString modality;
  return modality;
}

QString WithSlash(QString folder) {
  if (!folder.endsWith('/')) {
    folder += '/';
  }
  return folder;
}

}  // namespace

QString AppDataFolder() {
  const QString overridden = qEnvironmentVariable("VARNOLITH_DATA_DIR");
  if (!overridden.isEmpty()) {
    return WithSlash(overridden);
  }
  // The generic data location (~/.local/share) does not depend on the organisation and
  // application names, so every part of the program agrees on the folder.
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/KelmoView40/";
}

void SetApplicationFolder(const QString& folder) {
  StoredApplicationFolder() = folder;
  StoredDefaultModality() = QStringLiteral("CT");
}

QString ApplicationFolder() { return StoredApplicationFolder(); }

QString DefaultModality() { return StoredDefaultModality(); }
