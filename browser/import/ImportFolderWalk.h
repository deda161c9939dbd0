#pragma once
// The walk of an import source tree.  Every folder is handled in name order: first each of its
// files, then one pass over all of its direct entries (where the edit and project files found
// beside the DICOM files are taken along with the series read last), then its sub-folders.
// Hidden entries, symbolic links to folders and ".zip" files are not visited; ".exe" files are
// seen by the pass only.

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <functional>

struct ImportWalkSteps {
  std::function<bool()> cancelled;                   // asked before every entry
  std::function<void(const QStringList&)> folderFiles;  // a folder's files to read, before them
  std::function<void(const QFileInfo&)> file;        // a file to read
  std::function<void(const QString&)> filesEnd;      // after a folder's files (if any), before its pass
  std::function<void(const QFileInfo&)> passEntry;   // an entry of the pass over its folder
  std::function<void(const QString&)> passEnd;       // after the pass over that folder
};

// False when `cancelled` answered true; the steps already made stand.
bool WalkImportFolder(const QString& folder, const ImportWalkSteps& steps);
