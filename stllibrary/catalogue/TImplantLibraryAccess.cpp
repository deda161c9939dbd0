#include "TImplantLibraryAccess.h"

#include "DataFolder.h"
#include "InflateBytes.h"
#include "ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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

// An ASCII STL, or a binary one whose size is what its triangle count says (84 + 50 n bytes):
// what a library file copied in by hand is.  A damaged zlib stream is neither.
bool LooksLikeStl(const QByteArray& bytes) {
  if (bytes.startsWith("solid")) return true;
  if (bytes.size() < 84) return false;
  const auto* count = reinterpret_cast<const unsigned char*>(bytes.constData() + 80);
  const quint64 triangles = quint64(count[0]) | quint64(count[1]) << 8 | quint64(count[2]) << 16 | quint64(count[3]) << 24;
  return quint64(bytes.size()) == 84 + 50 * triangles;
}

bool IsInsideFolder(const QString& path, const QString& folder) {
  const QString base = QDir::cleanPath(QDir(folder).absolutePath()) + "/";
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).startsWith(base);
}

// The readable file the catalogue name stands for, before any copy is made.
QString FindSibling(const QString& catalogueFile, const QString& implantFile) {
  const QString name = QDir::fromNativeSeparators(catalogueFile.trimmed());
  if (name.isEmpty()) return QString();
  if (QDir::isAbsolutePath(name)) {
    const QFileInfo info(name);
    return info.isFile() && info.isReadable() ? info.absoluteFilePath() : QString();
  }
  if (name.split('/').contains("..")) return QString();
  const QString beside = implantFile.isEmpty() ? QString() : QFileInfo(implantFile).absolutePath();
  for (const QString& folder : {beside, TImplantLibraryAccess::LibraryFolder()}) {
    const QString path = ReadableUnder(folder, name);
    if (!path.isEmpty()) return path;
  }
  return QString();
}

}  // namespace

QString TImplantLibraryAccess::LibraryFolder() { return AppDataFolder() + "stldb/"; }

QString TImplantLibraryAccess::RestoredCopyFolder() {
  QString base;
  if (!qEnvironmentVariableIsEmpty("VARNOLITH_DATA_DIR")) {
    base = AppDataFolder() + QStringLiteral("cache");
  } else {
    base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/KelmoView40");
  }
  const QString folder = base + QStringLiteral("/decs/");
  QDir().mkpath(folder);
  return folder;
}

bool TImplantLibraryAccess::RestorePlainCopy(const QString& storedPath, const QString& plainPath) {
  if (storedPath.isEmpty() || plainPath.isEmpty()) return false;
  QFile stored(storedPath);
  if (!QFileInfo(storedPath).isFile() || !stored.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = stored.readAll();
  if (stored.error() != QFileDevice::NoError) return false;
  std::string inflated;
  const bool packed = InflateBytes(bytes.toStdString(), inflated) == 0;
  if (!packed && !LooksLikeStl(bytes)) return false;
  const QByteArray out = packed ? QByteArray::fromStdString(inflated) : bytes;
  QDir().mkpath(QFileInfo(plainPath).absolutePath());
  ReplacingFile plain(plainPath);
  if (!plain.Open() || plain.Device().write(out) != out.size()) return false;
  return plain.Commit();
}

bool TImplantLibraryAccess::ResolveSiblingFile(const QString& catalogueFile, QString& outPath,
                                               const QString& implantFile) {
  outPath.clear();
  const QString found = FindSibling(catalogueFile, implantFile);
  if (found.isEmpty()) return false;
  // A stored library file is never loaded itself: its plain copy stands in for it.  A name that
  // already is a plain copy ("...dec") is used as it is.
  if (!IsInsideFolder(found, LibraryFolder()) || found.endsWith(QLatin1String("dec"))) {
    outPath = found;
    return true;
  }
  const QString plain = RestoredCopyFolder() + QFileInfo(found).fileName() + QStringLiteral("dec");
  if (!RestorePlainCopy(found, plain)) return false;
  outPath = plain;
  return true;
}
