// TLayoutManager: the name and object code an imported scan gets, from its file name or, when
// that says nothing, from the user's answer to the scan-kind question.

#include "TLayoutManager.h"

#include "TImportObjectProperties.h"

#include <QFileInfo>

namespace {

constexpr int kAnatomyCode = 29;
constexpr int kScanCode = 33;

}  // namespace

QString TLayoutManager::ScanNameFromFile(const QString& file, int& objectCode) {
  const QString name = QFileInfo(file).fileName();
  objectCode = kAnatomyCode;
  if (name.contains(QLatin1String("UpperJaw"))) return QStringLiteral("UpperJaw");
  if (name.contains(QLatin1String("LowerJaw"))) return QStringLiteral("LowerJaw");
  objectCode = kScanCode;
  if (name.contains(QLatin1String("-Face-"))) return QStringLiteral("Face Scan");
  QString kind;
  int maintainFileReference = 0;
  if (!TImportObjectProperties().ShowImportObjectDialog(kind, maintainFileReference)) return QStringLiteral("Object");
  if (kind == TImportObjectProperties::KindText(0)) objectCode = kAnatomyCode;
  return kind;
}
