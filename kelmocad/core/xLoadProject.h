#pragma once
// xLoadProject: one load of a project pair: the whole project file and the whole data file,
// and the readers of the data file's records by byte offset (the layouts are xSaveProject's).
//
// Every record reader answers false when the data is empty, the offset is not inside it, or the
// record's counts run past the end of the data or point at points it does not hold; the target
// is then left as it was.
//
// @warning GUI thread only.

#include "xLoadSaveProject.h"

#include <QByteArray>
#include <QDomElement>

#include <cstdint>
#include <memory>

class QFile;
class vtkImageData;
class vtkPoints;
class vtkPolyData;

class xLoadProject : public xLoadSaveProject {
 public:
  using xLoadSaveProject::xLoadSaveProject;

  // Reads the project file whole (false when it cannot be read), then the data file (left empty
  // when it cannot be read: every record then fails).  The data file is mapped rather than read
  // where the system allows it: its records are copied once, straight from the file's pages into
  // the objects, instead of once into a buffer of the whole file and again from there.  The
  // data bytes then refer to the mapping and stay valid as long as this load does.
  bool ReadProjectFiles();
  const QByteArray& GetProjectBytes() const { return projectBytes; }
  // The data file's bytes, owned by the answer (a copy when the file is mapped), so they outlast
  // this load.
  bool HasDataBytes() const { return !dataBytes.isEmpty(); }
  QByteArray GetDataBytes() const {
    return mappedData ? QByteArray(dataBytes.constData(), dataBytes.size()) : dataBytes;
  }
  // For tests and for files read elsewhere.
  void SetDataBytes(const QByteArray& bytes) { dataBytes = bytes; }

  // The mesh gets new float32 points when N > 0 and a new triangle list when M > 0.
  bool ReadPolyDataRecord(std::int64_t offset, vtkPolyData* mesh) const;
  // The same for points and lines (the lines set when there are any ids).
  bool ReadLinesRecord(std::int64_t offset, vtkPolyData* mesh) const;
  // N > 0 resizes and fills `points`; N = 0 leaves them.
  bool ReadPointsRecord(std::int64_t offset, vtkPoints* points) const;
  // Sets dimensions, spacing and origin; with scalars (points, components and bytes per value
  // at least 1) allocates them and copies their bytes.  Scalars whose point count is not that of
  // the dimensions, whose type is unknown or whose bytes run past the data fail the record.
  bool ReadImageRecord(std::int64_t offset, vtkImageData* volume) const;
  // The caller's bytes of a byte record (PNG pictures among them).
  bool ReadBytesRecord(std::int64_t offset, QByteArray& bytes) const;

  // A volume record as it lies in the data, checked as ReadImageRecord checks it; `scalars`
  // points into the data (null without scalars) and is valid while this project lives.
  struct ImageRecord {
    double origin[3], spacing[3];
    std::int32_t dims[3], type, width, components, points;
    const char* scalars;
    std::int64_t scalarBytes;
  };
  bool ViewImageRecord(std::int64_t offset, ImageRecord& record) const;
  // The bytes of a byte record where they lie in the data.
  bool ViewBytesRecord(std::int64_t offset, const char*& bytes, std::int64_t& length) const;

  // Raw records (an int64 byte count n, then n bytes) of colours and masks.  HasRawRecord: the
  // record at offset lies inside the data and holds exactly `size` bytes.  ReadRawRecord copies
  // them into `destination` (which holds `size` bytes); false, the destination untouched, when
  // the record is not of that size or runs past the data.
  bool HasRawRecord(std::int64_t offset, std::int64_t size) const;
  bool ReadRawRecord(std::int64_t offset, void* destination, std::int64_t size) const;

  // The record whose offset the element holds (a one-value int64 array).
  bool ReadPolyDataAt(const QDomElement& element, vtkPolyData* mesh) const;
  bool ReadLinesAt(const QDomElement& element, vtkPolyData* mesh) const;
  bool ReadPointsAt(const QDomElement& element, vtkPoints* points) const;
  bool ReadImageAt(const QDomElement& element, vtkImageData* volume) const;
  // False when the element holds no 8-byte offset.
  static bool ReadOffset(const QDomElement& element, std::int64_t& offset);

  // Decodes a mesh record at byte 0 of `bytes` (the layout of a mesh record file).
  static bool DecodePolyData(const QByteArray& bytes, std::int64_t offset, vtkPolyData* mesh);

 private:
  QByteArray projectBytes;
  std::shared_ptr<QFile> mappedData;  // the open data file whose mapping dataBytes shows
  QByteArray dataBytes;
};
