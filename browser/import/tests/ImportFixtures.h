#pragma once
// Shared pieces of the import tests: real DICOM files (pydicom's CT_small.dcm and clones made with
// dcmodify), a study database in a folder of its own, and the browser window on a private
// database folder.

#include "../../tests/PrivateDatabase.h"
#include "../../tests/DicomPeerSupport.h"
#include "DataFolder.h"
#include "TXmlDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>


namespace vltest::import {

using vltest::dialogs::CtSmallPath;
using vltest::dialogs::HaveTool;
using vltest::dialogs::MakeClone;
using vltest::dialogs::RunTool;

// A database loaded from a fresh folder (the lists are created empty).
struct ScratchDatabase {
  QTemporaryDir dir;
  TXmlDatabase db;
  bool ok = false;
  ScratchDatabase() { ok = dir.isValid() && db.Load(Root()); }
  QString Root() const { return dir.path() + "/"; }
};

using vltest::browser::PrivateDatabase;

inline QStringList StudyValues(const TXmlDatabase& db, const QString& name) {
  QList<StudyRecord> studies;
  db.ListStudies("*", studies, false);
  QStringList values;
  for (const StudyRecord& s : studies) values << s.value(name);
  return values;
}

inline QStringList SeriesValues(const TXmlDatabase& db, const QString& name) {
  QList<SeriesRecord> series;
  db.ListSeries("*", "*", series);
  QStringList values;
  for (const SeriesRecord& s : series) values << s.value(name);
  return values;
}

// An existing folder in which no file can be made: read-only for its owner, and immutable
// (chattr +i) where the owner is root and so ignores the permissions.  `ok` is false when neither
// could be done; the destructor opens the folder again.
struct ShutFolder {
  QString path;
  bool immutable = false;
  bool ok = false;
  explicit ShutFolder(const QString& p) : path(p) {
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(path).isWritable()) immutable = Chattr("+i");
    ok = !QFileInfo(path).isWritable();
  }
  ~ShutFolder() {
    if (immutable) Chattr("-i");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  ShutFolder(const ShutFolder&) = delete;
  ShutFolder& operator=(const ShutFolder&) = delete;

 private:
  bool Chattr(const char* flag) const {
    const QString tool = QStandardPaths::findExecutable("chattr");
    if (tool.isEmpty()) return false;
    QProcess chattr;
    chattr.start(tool, {flag, path});
    return chattr.waitForFinished(10000) && chattr.exitStatus() == QProcess::NormalExit && chattr.exitCode() == 0;
  }
};

}  // namespace vltest::import
