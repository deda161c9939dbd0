#include "SevenZip.h"

namespace vl::sevenzip {

QString ZipPath(const QString& name) {
  return name.endsWith(".zip", Qt::CaseInsensitive) ? name : name + ".zip";
}

// The runs themselves come with the ZIP import; until then every call refuses.
bool ListSafeEntries(const QString&, const QString&, QStringList*, QString* why) {
  if (why) *why = QStringLiteral("ZIP archives are not available yet.");
  return false;
}

bool Extract(const QString&, const QString&, const QString&, QString* why, const Progress&) {
  if (why) *why = QStringLiteral("ZIP archives are not available yet.");
  return false;
}

bool CreateZip(const QString&, const QString&, const QStringList&, QString* why, const Progress&) {
  if (why) *why = QStringLiteral("ZIP archives are not available yet.");
  return false;
}

}  // namespace vl::sevenzip
