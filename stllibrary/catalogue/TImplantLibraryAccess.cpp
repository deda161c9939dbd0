#include "TImplantLibraryAccess.h"

#include "DataFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The readable file of `name` under `folder`, or empty when there is none or the name leaves
// the folder.
QString ReadableUnder(const QString& folder, const QString& name) {
  if (folder.isEmpty()) return QString();
  const QString base = QDir::cleanPath(QDir(folder).absolutePath());
  const QString path = QDir::cleanPath(base + "/" + name);
  if (!path.startsWith(base + "/")) return QString();
  const QFileInfo info(path);
  return info.isFile() && info.isReadable() ? info.absoluteFilePath() : QString();
}

}  // namespace

QString TImplantLibraryAccess::LibraryFolder() { return AppDataFolder() + "stldb/"; }

bool TImplantLibraryAccess::ResolveSiblingFile(const QString& catalogueFile, QString& outPath,
                                               const QString& implantFile) {
  outPath.clear();
  const QString name = QDir::fromNativeSeparators(catalogueFile.trimmed());
  if (name.isEmpty()) return false;
  if (QDir::isAbsolutePath(name)) {
    const QFileInfo info(name);
    if (!info.isFile() || !info.isReadable()) return false;
    outPath = info.absoluteFilePath();
    return true;
  }
  if (name.split('/').contains("..")) return false;
  const QString beside = implantFile.isEmpty() ? QString() : QFileInfo(implantFile).absolutePath();
  for (const QString& folder : {beside, LibraryFolder()}) {
    outPath = ReadableUnder(folder, name);
    if (!outPath.isEmpty()) return true;
  }
  return false;
}
