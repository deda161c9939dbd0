// TSTLWidget: the plain copies of library files and the library's edit slot.
#include "TSTLWidget.h"

#include "ErrorReporting.h"
#include "FileSystem.h"
#include "InflateBytes.h"
#include "ReplacingFile.h"
#include "TSTLLibraryDatabase.h"
#include "TSTLLibraryDialogChoice.h"
#include "TSimpleLogger.h"
#include "TTreeWidget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void Log(const QString& text) {
  if (TSimpleLogger* log = GlobalLogger()) log->Log(text);
}

// The plain copy of a library file.  A zlib stream is inflated; with `copyPlain`, a file that does
// not begin like one is copied as it is.  The target is written whole or not at all and is gone
// after any failure.
bool Restore(const QString& storedPath, const QString& plainPath, bool copyPlain) {
  const QString failed = QStringLiteral("Decrypt File failed! Filenames: ") + storedPath + QLatin1Char(',') + plainPath;
  if (storedPath.isEmpty() || plainPath.isEmpty()) {
    CatchException(failed);
    return false;
  }
  if (QFileInfo::exists(plainPath)) QFile::remove(plainPath);
  QFile stored(storedPath);
  if (!QFileInfo(storedPath).isFile() || !stored.open(QIODevice::ReadOnly)) {
    CatchException(QStringLiteral("Decrypt File failed! Input file does not exist: ") + storedPath);
    return false;
  }
  const QByteArray bytes = stored.readAll();
  if (stored.error() != QFileDevice::NoError) {
    CatchException(failed);
    return false;
  }
  std::string inflated;
  const char* out = nullptr;
  qint64 size = 0;
  if (InflateBytes(bytes.toStdString(), inflated) == 0) {
    out = inflated.data();
    size = qint64(inflated.size());
  } else if (!HasZlibHeader(bytes.constData(), size_t(bytes.size()))) {
    if (!copyPlain) {
      Log(QStringLiteral("Decrypt File failed! No zlib stream: ") + storedPath);
      return false;
    }
    out = bytes.constData();
    size = bytes.size();
  } else {
    // A stream that stops early or is damaged: no partial copy.
    CatchException(failed);
    return false;
  }
  QDir().mkpath(QFileInfo(plainPath).absolutePath());
  // Written beside the target and renamed over it: a reader never sees half a copy.
  ReplacingFile plain(plainPath);
  if (!plain.Open() || plain.Device().write(out, size) != size || !plain.Commit()) {
    CatchException(failed);
    return false;
  }
  return true;
}

}  // namespace

bool TSTLWidget::DecryptFile(const QString& storedPath, const QString& plainPath) {
  return Restore(storedPath, plainPath, false);
}

bool TSTLWidget::RestorePlainCopy(const QString& storedPath, const QString& plainPath) {
  return Restore(storedPath, plainPath, true);
}

void TSTLWidget::editDB() {
  database_->Open(LibraryFolder());
  FillTree(manufacturerTree_, {modelTree_, diameterTree_, lengthTree_, abutmentTree_, abutmentSizeTree_,
                               scanAbutmentTree_, secondAbutmentTree_, secondScanAbutmentTree_});
  Choice& c = *c_;
  c.manufacturer.clear();
  c.abutment.clear();
  c.abutmentCompany.clear();
  c.implantFile.clear();
  c.abutmentFile.clear();
  c.scanAbutmentFile.clear();
  RefreshPreview();
}
