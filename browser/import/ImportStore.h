#pragma once
// Files one read DICOM file into a study database and its storage tree
// "<root>/Storage/<study key>/<series key>/": the missing study, series and image rows, the image
// counts and an owner-only copy of the file.

#include "ImportRecords.h"

#include <QString>

class ImportCopyQueue;
class TXmlDatabase;

// What the copy of one file into its series folder left to report.
struct ImportCopyOutcome {
  // A folder or copy that could not be made writable by its owner.
  QString unwritableFolder;
  QString unwritableFile;
};

// Copies `source` to `target` in the existing series folder `folder` for its owner alone.  A copy
// already there stays as it is and is made usable by its owner.
ImportCopyOutcome CopyIntoStore(const QString& source, const QString& target, const QString& folder);

struct ImportStoreResult {
  bool newImage = false;  // an image row was added
  // "<root>/Storage/<study key>/<series key>/" of the file (keys after any clash was resolved).
  QString seriesFolder;
  // Set when the file was stored under another name than its own because a different file
  // already had that name in the series.
  QString renamedTo;
  // A folder or copy that could not be made writable by its owner.
  QString unwritableFolder;
  QString unwritableFile;
};

// A series key that another series of the study uses for a different raw UID (the key keeps only
// the UID's tail) gets a numbered ending: "-2", "-3", ... in place of its last characters, so it
// stays a 32-character folder name.  Rows without a raw UID are taken as the same series.
QString ResolveSeriesKey(const TXmlDatabase& database, const QString& studyKey, const QString& seriesKey,
                         const QString& rawSeriesUid);

// Adds `records` (read from `sourcePath`) to `database`; with `copy` the file is copied into the
// series folder under `root`.  `studyCode` goes into a new study row.  A stored name the series
// already has is skipped when the stored copy holds the same bytes (or is gone); a different file
// gets the next free name "<name>_<n>" and `renamedTo` says so.  Updates the keys in `records`.
// With `copies` the copy is only queued there (its outcome comes from the queue, not in the
// result), and copies still running are waited for before a stored copy is compared.
ImportStoreResult StoreImportRecords(TXmlDatabase& database, ImportRecords& records, const QString& sourcePath,
                                     const QString& root, bool copy, const QString& studyCode,
                                     ImportCopyQueue* copies = nullptr);
