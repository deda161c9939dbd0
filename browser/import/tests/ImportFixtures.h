#pragma once
// Shared pieces of the import tests: real DICOM files (pydicom's CT_small.dcm and clones made with
// dcmodify), a study database in a folder of its own, and the browser window on a private
// database folder.

#include "../../tests/PrivateDatabase.h"
#include "../../tests/DicomPeerSupport.h"
#include "DataFolder.h"
#include "TXmlDatabase.h"

#include <QDir>
#include <QSettings>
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

}  // namespace vltest::import
