// TSTLWidget: library maintenance (copy in, the stored form, empty, ZIP export and import, the
// reload after an import, edit) and the plain copies of library files.
#include "TSTLWidget.h"

#include "ErrorReporting.h"
#include "FileSystem.h"
#include "InflateBytes.h"
#include "ReplacingFile.h"
#include "TSTLLibraryDatabase.h"
#include "TSTLLibraryMaintenance.h"
#include "TSTLWidgetChoice.h"
#include "TShowProgressDlg.h"
#include "TSimpleLogger.h"
#include "TTreeWidget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>

namespace {

void Log(const QString& text) {
  if (TSimpleLogger* log = GlobalLogger()) log->Log(text);
}

QString LibraryFolder() { return TSTLWidget::LibraryRootFolder() + QStringLiteral("/stldb"); }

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

TSTLLibraryMaintenance& TSTLWidget::Maintenance() {
  if (!maintenance_) maintenance_ = std::make_unique<TSTLLibraryMaintenance>(this, "TSTLWidget", &LibraryFolder);
  return *maintenance_;
}

QString TSTLWidget::copyFile(QString filename, QString actualPath) {
  return Maintenance().CopyFile(filename, actualPath);
}

QString TSTLWidget::copyFile(QString filename) { return copyFile(filename, QStringLiteral("implants")); }

void TSTLWidget::saveEncryptedFile(QString path, QString shortName) {
  TSTLLibraryMaintenance::SaveEncryptedFile(path, shortName);
}

void TSTLWidget::emptyDB() {
  database_->CreateEmpty();
  const QString library = LibraryFolder();
  for (const char* kind : {"implants", "abutments", "healingcaps", "scanabutments"})
    RemoveDirectoryTree(library + QLatin1Char('/') + QLatin1String(kind));
  clearTrees({manufacturerTree_, modelTree_, diameterTree_, abutmentTree_, abutmentCompanyTree_, abutmentSizeTree_,
              secondAbutmentTree_, analogueTree_, scanAbutmentTree_, secondScanAbutmentTree_});
}

void TSTLWidget::exportDBSlot() { Maintenance().Export(); }

void TSTLWidget::importDBSlot() {
  TSTLLibraryDatabase::Texts names;
  database_->GetManufacturers(names);
  // A second trigger of the menu action while this one asks its questions is ignored.
  const QSignalBlocker blocker(sender());
  QWidget* planner = parentWidget() ? parentWidget()->window() : nullptr;
  TShowProgressDlg* progress =
      Maintenance().StartImport(!names.empty(), planner, planner ? planner->windowIcon() : windowIcon());
  if (!progress) return;
  connect(progress, &TShowProgressDlg::finishedImport, this, &TSTLWidget::finishedImportSlot);
  progress->startProcess();
}

void TSTLWidget::finishedImportSlot() {
  if (Maintenance().ImportRunning()) return;
  Maintenance().FinishImport();
  Choice& c = *c_;
  c.manufacturer.clear();
  c.model.clear();
  c.implant.clear();
  c.abutment.clear();
  c.scanAbutmentKey.clear();
  database_->Open(LibraryFolder());
  // The implant trees below the manufacturer named entries of the old library.
  FillTree(manufacturerTree_, {modelTree_, diameterTree_, lengthTree_});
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
