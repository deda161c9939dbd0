// TRawData: the project header, the raw voxel file and the undo snapshots.

#include "TRawData.h"

#include "CXml.h"
#include "VolumeMessages.h"
#include "VoxelFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vtkImageData.h>

#include <algorithm>
#include <stdexcept>

using vl::volume::ShowVolumeWarning;

namespace {

const char* const kUndoFilePrefix = "undokeldcvw";
const char* const kOriginalFile = "origdcvw";

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace

// ---- project header and voxel file ----------------------------------------------------------

void TRawData::WriteProjectHeader(CXml& store) const {
  // The voxel file has no header, so these three dimensions are what tells a reader how many
  // voxels to expect in it.
  for (int i = 0; i < 3; ++i) {
    store.SetIntData(QStringLiteral("DIM_%1").arg(i), dims[i]);
    store.SetDoubleData(QStringLiteral("MM_%1").arg(i), spacing[i]);
  }
  store.SetIntData(QStringLiteral("WW"), windowWidth);
  store.SetIntData(QStringLiteral("WL"), windowLevel);
  store.SetStringData(QStringLiteral("PATIENT_DATA"), texts[kPatientText]);
  store.SetStringData(QStringLiteral("SERIES_DATA"), texts[kSeriesText]);
  store.SetStringData(QStringLiteral("DICOM_DATA"), texts[kDicomText]);
  for (int i = 0; i < 3; ++i) {
    store.SetDoubleData(QStringLiteral("OFFSET_%1").arg(i), offset[i]);
  }
}

bool TRawData::WriteVoxelFile(const QString& path) const {
  // The leading :: selects the free function; without it the lookup stops at this one-argument
  // member and the call does not compile.
  return ::WriteVoxelFile(path, buffer, voxelCount);
}

// ---- undo snapshots -------------------------------------------------------------------------
//
// Snapshots hold patient data: they go into a folder of this volume's own, readable by the
// owner only, that disappears with the volume.  Each slot remembers the layout it was taken
// with, so a snapshot from before a rotation comes back with its own dimensions.

QString TRawData::SnapshotPath(const QString& name) {
  // The folder is created on first use, so a volume without snapshots leaves nothing on disk. An
  // empty result means it could not be created, which SaveUndoState treats as a failed save.
  if (!undoFolder) {
    undoFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/varnolith-undo-XXXXXX"));
  }
  return undoFolder->isValid() ? undoFolder->filePath(name) : QString();
}

// Unlike SnapshotPath, this never creates the folder, so LoadOriginalData can ask for it without
// side effects.
QString TRawData::UndoFolder() const {
  return (undoFolder && undoFolder->isValid()) ? undoFolder->path() : QString();
}

TRawData::SnapshotGeometry TRawData::CurrentGeometry() const {
  SnapshotGeometry g;
  std::copy(dims, dims + 3, g.dims);
  std::copy(spacing, spacing + 3, g.spacing);
  return g;
}

int TRawData::SaveUndoState(int objectCreated) {
  TUndoObject::SaveUndoState(objectCreated);
  const int index = undoIndex;
  const QString name = SnapshotPath(kUndoFilePrefix + QString::number(index));

  bool written = false;
  if (!name.isEmpty() && buffer) {
    snapshotFile.setFileName(name);
    // The name depends only on the slot, so a reused slot finds its old file. Truncating drops any
    // old tail, which would otherwise fail the exact size check in ReadSnapshot.
    if (snapshotFile.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
      snapshotFile.setPermissions(kOwnerOnly);
      // Writes are buffered, so a full disk may show only at the flush; its result therefore
      // counts towards success.
      written = WriteVoxels(snapshotFile, buffer, voxelCount) && snapshotFile.flush();
      snapshotFile.close();
    }
  }
  if (!written) {
    // A half-written file must never be restored.
    if (!name.isEmpty()) QFile::remove(name);
    undoFileNames[index].clear();
    // With the name cleared, DropLastSnapshotFile has nothing to delete after a failed save.
    snapshotFile.setFileName(QString());
    ShowVolumeWarning("Error!", "Can not save undo file!");
    return -1;
  }

  if (!firstCopySaved) {
    firstCopySaved = true;
    const QString original = SnapshotPath(kOriginalFile);
    // QFile::copy refuses to overwrite, so a leftover original has to go first.
    QFile::remove(original);
    if (QFile::copy(name, original)) {
      QFile::setPermissions(original, kOwnerOnly);
      originalGeometry = CurrentGeometry();
    }
  }
  undoFileNames[index] = name;
  undoGeometry[index] = CurrentGeometry();
  return index;
}

// Returns false before touching the buffer when the snapshot does not fit, but throws when the
// read itself fails, as the buffer may then be partly overwritten. Both callers turn either
// outcome into a warning.
bool TRawData::ReadSnapshot(const QString& path, const SnapshotGeometry& geometry) {
  // Widened before multiplying, since 2048 x 2048 x 1024 voxels already exceed an int. Only the
  // product has to match: 512 x 512 x 100 and 512 x 100 x 512 both give 26,214,400 voxels, or
  // 52,428,800 bytes on disk.
  const long long count =
      static_cast<long long>(geometry.dims[0]) * geometry.dims[1] * geometry.dims[2];
  QFile file(path);
  // The voxel count of the volume must match: the buffer is filled in place.
  if (count != voxelCount || !file.open(QIODevice::ReadOnly) || file.size() != count * 2) {
    return false;
  }
  if (!ReadVoxels(file, buffer, count)) {
    throw std::runtime_error("Short read of a snapshot file");
  }
  const bool sameLayout = std::equal(dims, dims + 3, geometry.dims) &&
                          std::equal(spacing, spacing + 3, geometry.spacing);
  // The old dimensions and spacing must be in place before the image is rebuilt around the
  // restored voxels.
  if (!sameLayout) {
    std::copy(geometry.dims, geometry.dims + 3, dims);
    std::copy(geometry.spacing, geometry.spacing + 3, spacing);
    BuildImageData(0, nullptr);
  } else {
    VoxelsChanged();
  }
  return true;
}

int TRawData::RestoreUndoState(int index) {
  if (index < 0 || index >= kUndoRingSize) {
    ShowVolumeWarning("Error!", "Can not open undo file!");
    return 0;
  }
  try {
    const QString name = undoFileNames[index];
    // Restoring also renames snapshotFile, so a following DropLastSnapshotFile deletes this slot's
    // file.
    snapshotFile.setFileName(name);
    // A missing or mismatched snapshot is a failed undo, not a silent success.
    if (name.isEmpty() || !ReadSnapshot(name, undoGeometry[index])) {
      ShowVolumeWarning("Error!", "Can not open undo file!");
      return 0;
    }
  } catch (...) {
    ShowVolumeWarning("Error!", "Can not open undo file!");
    return 0;
  }
  // The voxels are already restored here, so an exception from a view is reported but the result
  // stays 1.
  try {
    emit volumeViewsRefreshRequested();
    emit renderRequested();
  } catch (...) {
    ShowVolumeWarning("Error!", "Can not open undo file!");
  }
  return 1;
}

void TRawData::LoadOriginalData() {
  if (!firstCopySaved) return;
  try {
    const QString original = UndoFolder().isEmpty() ? QString() : SnapshotPath(kOriginalFile);
    if (!original.isEmpty() && QFile::exists(original)) {
      if (!ReadSnapshot(original, originalGeometry)) {
        throw std::runtime_error("The original copy does not fit the volume");
      }
      QFile::remove(original);
    }
    emit volumeViewsRefreshRequested();
    // Cleared last, so a failed restore can be tried again; afterwards the next SaveUndoState
    // takes a new original copy.
    firstCopySaved = false;
  } catch (...) {
    ShowVolumeWarning("Error!", "Can not load original dicom file!");
  }
}

void TRawData::DropLastSnapshotFile() {
  // A closed QFile keeps its name, so this is the file of the latest save or restore.
  const QString name = snapshotFile.fileName();
  if (!name.isEmpty()) {
    QFile::remove(name);
  }
  snapshotFile.setFileName(QString());
}
