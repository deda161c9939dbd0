#pragma once
// One DICOM file as the import files it: the study, series and image rows it belongs to, the keys
// of its study and series folders and the name of its copy in the series folder.

#include "SeriesRecord.h"
#include "StudyRecord.h"
#include "TXmlDatabase.h"

#include <QString>

#include <functional>

struct ImportRecords {
  StudyRecord study;
  SeriesRecord series;
  ImportImageRecord image;
  QString studyKey;
  QString seriesKey;
  // Series Instance UID followed directly by the Series Number; the series row keeps it in
  // "series_instance_UID_real" so that two series whose keys clash can be told apart.
  QString rawSeriesUid;
  // The name of the copy in the series folder (ShortenFileName of the file's name).
  QString storedName;
  // Two or more frames: the rows count frames, not files.
  bool multiFrame = false;
};

// Reads one file into `records`.  Fails for an empty path, a name containing "dicomdir" in any
// case, a file that is not DICOM and, with `axialOnly`, a file `isAxial` refuses.  A file without
// Study Instance UID gets a provisional one made of its patient name (or "Unknown-patient"),
// "-unknown-ID-" and `provisionalCounter`.
bool ReadImportRecordsFromFile(const QString& path, bool axialOnly, int provisionalCounter,
                               const std::function<bool(const QString&)>& isAxial, ImportRecords& records);
