#pragma once
// xSaveProject: one save of a project pair.  Records append their binary data while they write
// their XML (each append answers the record's byte offset in the data file); the pair then lands
// in two steps: WriteProjectFile and WriteDataFile write beside the pair, CommitFiles renames
// both over it, in an order that leaves a whole old or new pair for the next load at every moment
// (xLoadSaveProject::RecoverInterruptedSave).  Until the commit the old pair stays as it was, and
// a save that fails on the way leaves it so (the files written beside it are removed).
//
// Large arrays (points, voxels) are not copied: the record keeps a reference to the array (and
// the array alive) until the data file is written, so the owners must not change them meanwhile
// (the save job runs while the GUI thread waits).  Counts, headers and converted cells are
// copied into small pieces of their own.
//
// Records, all little-endian, no padding between them:
// - mesh: int64 N, N x 3 float32, int64 M, M x (int64 3, three int64 point ids): 16 + 12N + 32M
// - lines: int64 N, N x 3 float32, int64 M, per line int64 n and n int64 ids
// - points: int64 N, N x 3 float32
// - volume: origin, spacing (3 float64 each), dimensions, scalar type, bytes per value,
//   components, points (int32 each), then the raw scalars: 76 + scalar bytes
// - bytes (PNG pictures among them): int64 L, then L bytes
//
// @warning One thread at a time (the save job's).

#include "xLoadSaveProject.h"

#include <QByteArray>
#include <QDir>

#include <vtkObjectBase.h>
#include <vtkSmartPointer.h>

#include <cstdint>
#include <memory>
#include <vector>

class vtkImageData;
class vtkObjectBase;
class vtkPoints;
class vtkPolyData;

class xSaveProject : public xLoadSaveProject {
 public:
  xSaveProject(const QString& folder, const QString& name, std::int32_t kind);
  ~xSaveProject() override;

  // True when the folder exists or could be made with its missing parents.
  bool CreateProjectFolder();

  // Each returns the record's offset and advances the running offset by its length.  A mesh's
  // polygons are written as triangles (larger polygons fanned), its points as float32.
  std::int64_t AppendPolyData(vtkPolyData* mesh);
  std::int64_t AppendLines(vtkPolyData* mesh);
  std::int64_t AppendPoints(vtkPoints* points);
  std::int64_t AppendImage(vtkImageData* volume);
  // True when AppendImage would write the same bytes for both images, so that one record can
  // serve both: an owner then stores the first record's offset for the second image too (a
  // reader reads an offset as often as it is named, each time into an image of its own).
  static bool SameImageRecord(vtkImageData* a, vtkImageData* b);
  std::int64_t AppendBytes(const void* data, int length);
  // A record of `count` tooth seeds of 40 bytes each (the byte count 40 x count, then the seeds),
  // copied now.
  std::int64_t AppendSeeds(const void* seeds, int count);
  // The same record without copying the bytes: they must stay as they are until the data file
  // is written.
  std::int64_t AppendBorrowedBytes(const void* data, std::int64_t length);
  std::int64_t GetDataOffset() const { return offset; }
  // The data file's bytes as they will be written (a copy; for checks).
  QByteArray GetData() const;

  // Write the project file's bytes and the data chunks beside the pair; false when a file could
  // not be written whole (or a record was too large to be appended).
  bool WriteProjectFile(const QByteArray& xml);
  bool WriteDataFile();
  // Renames both written files over the pair (see RecoverInterruptedSave for the steps); false,
  // the old pair restored, when a step fails.
  bool CommitFiles();

 private:
  // A piece of the data file: bytes of its own, or `size` bytes at `data` that `keep` holds.
  struct Piece {
    QByteArray owned;
    const char* data = nullptr;
    std::int64_t size = 0;
    vtkSmartPointer<vtkObjectBase> keep;
  };
  void AddOwned(QByteArray bytes);
  void AddBorrowed(const void* data, std::int64_t size, vtkObjectBase* keep);
  // False, and the data file refused, for a piece larger than one buffer holds.
  bool Fits(std::int64_t length);
  void SettleEarlierSave();

  std::shared_ptr<QDir> directory;
  std::vector<Piece> pieces;
  std::int64_t offset = 0;
  bool projectWritten = false;
  bool dataWritten = false;
  bool tooLarge = false;
  bool settled = false;
};
