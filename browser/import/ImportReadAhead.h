#pragma once
// Reads the DICOM headers of one folder's files on a few threads before the import files them one
// by one: the reading is most of an import's time, the filing into the database stays in order
// on the calling thread.

#include "ImportRecords.h"

#include <QHash>
#include <QStringList>

class ImportReadAhead {
 public:
  // Reads every file as ReadImportRecordsFromFile does without the axial filter; returns when all
  // are read.
  void Read(const QStringList& files, int provisionalCounter);
  // The records of a file read here (false when it was not read here or is no DICOM file);
  // each file is handed out once.
  bool Take(const QString& path, ImportRecords& records, bool& read);

 private:
  struct Entry {
    bool read = false;
    ImportRecords records;
  };
  QHash<QString, Entry> entries_;
};
