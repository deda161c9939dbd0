/*
 * Turns a saved pair of files into VTK objects: the project file is kept as bytes, and the data
 * file, mapped or read, is decoded record by record from byte offsets held in XML elements.
 * ReadProjectFiles or SetDataBytes must come first, because the member readers look only at
 * dataBytes. A reader puts a Cursor at its offset and checks the counts against the bytes left
 * before it trusts them; the mesh readers fill local arrays and touch the target only once the
 * whole record has passed.
 */
#include "xLoadProject.h"

#include "xSerialize.h"

#include <QFile>

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkIdTypeArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cstring>
#include <limits>

namespace {

// Reads values from a byte range and never past its end: every take is checked first.
class Cursor {
 public:
  // Keeps a bare pointer, so the byte array must outlive the cursor and stay unchanged. The offset
  // is not checked here; callers ask Inside before the first take.
  Cursor(const QByteArray& bytes, std::int64_t offset) : data(bytes.constData()), size(bytes.size()), at(offset) {}

  bool Inside() const { return size > 0 && at >= 0 && at < size; }
  std::int64_t Left() const { return size - at; }
  template <typename T>
  bool Take(T& value) {
    return TakeBytes(&value, sizeof(T));
  }
  bool TakeBytes(void* out, std::int64_t count) {
    // Comparing with what is left, instead of adding count to the position, cannot overflow for a
    // huge count read from the file. A refused take moves nothing and writes nothing.
    if (count < 0 || count > Left()) return false;
    if (count) std::memcpy(out, data + at, static_cast<size_t>(count));
    at += count;
    return true;
  }
  // `count` items of `width` bytes fit in what is left.
  bool Holds(std::int64_t count, std::int64_t width) const { return count >= 0 && count <= Left() / width; }

 private:
  const char* data;
  std::int64_t size;
  std::int64_t at;
};

// The VTK scalar types a volume record may hold.
bool IsScalarType(std::int32_t type) {
  switch (type) {
    case VTK_CHAR: case VTK_SIGNED_CHAR: case VTK_UNSIGNED_CHAR: case VTK_SHORT: case VTK_UNSIGNED_SHORT:
    case VTK_INT: case VTK_UNSIGNED_INT: case VTK_LONG: case VTK_UNSIGNED_LONG: case VTK_LONG_LONG:
    case VTK_UNSIGNED_LONG_LONG: case VTK_FLOAT: case VTK_DOUBLE:
      return true;
    default:
      return false;
  }
}

// Callers check Holds(n, 12) first, so n is not negative and the allocation is bounded by the data
// left. A point is three 4-byte floats, hence 12 bytes.
vtkSmartPointer<vtkPoints> TakePoints(Cursor& cursor, std::int64_t n) {
  auto values = vtkSmartPointer<vtkFloatArray>::New();
  values->SetNumberOfComponents(3);
  values->SetNumberOfTuples(n);
  if (!cursor.TakeBytes(values->GetPointer(0), 12 * n)) return nullptr;
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetData(values);
  return points;
}

bool ReadFile(const QString& path, QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  bytes = file.readAll();
  // After a read error readAll returns whatever it had, with no sign of failure, so the error
  // state decides.
  return file.error() == QFileDevice::NoError;
}

// Maps the whole file read-only and shows it as `bytes` (which then do not own their data); the
// mapping lasts as long as `file`.  False (nothing kept) when the file cannot be opened or
// mapped, is empty, or is larger than a byte array can show.
bool MapFile(const QString& path, std::shared_ptr<QFile>& file, QByteArray& bytes) {
  auto opened = std::make_shared<QFile>(path);
  if (!opened->open(QIODevice::ReadOnly)) return false;
  const qint64 size = opened->size();
  if (size <= 0 || size > std::numeric_limits<int>::max()) return false;
  const uchar* mapped = opened->map(0, size);
  if (!mapped) return false;
  bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), static_cast<int>(size));
  // Closing the file would drop the mapping under bytes, so the open file is handed to the caller.
  // On the earlier returns the local pointer closes it.
  file = std::move(opened);
  return true;
}

}  // namespace

bool xLoadProject::ReadProjectFiles() {
  // A save that was cut off between its renames leaves a pair to be completed or put back.
  RecoverInterruptedSave();
  if (!ReadFile(ExistingPairPath(ProjectFilePath()), projectBytes)) {
    projectBytes.clear();
    return false;
  }
  // dataBytes may still show the previous mapping, so it is emptied before the file behind it is
  // released.
  dataBytes.clear();
  mappedData.reset();
  if (!MapFile(ExistingPairPath(DataFilePath()), mappedData, dataBytes) &&
      !ReadFile(ExistingPairPath(DataFilePath()), dataBytes))
    dataBytes.clear();
  return true;
}

bool xLoadProject::DecodePolyData(const QByteArray& bytes, std::int64_t offset, vtkPolyData* mesh) {
  Cursor cursor(bytes, offset);
  if (!mesh || !cursor.Inside()) return false;
  std::int64_t n = 0;
  if (!cursor.Take(n) || !cursor.Holds(n, 12)) return false;
  vtkSmartPointer<vtkPoints> points = TakePoints(cursor, n);
  std::int64_t m = 0;
  // A cell takes 32 bytes: four int64, the corner count 3 and three point ids. Checking room for
  // all m cells here lets the loop take each one without testing the result, and bounds both
  // arrays before they are allocated.
  if (!points || !cursor.Take(m) || !cursor.Holds(m, 32)) return false;
  auto offsets = vtkSmartPointer<vtkIdTypeArray>::New();
  offsets->SetNumberOfValues(m + 1);
  auto connectivity = vtkSmartPointer<vtkIdTypeArray>::New();
  connectivity->SetNumberOfValues(3 * m);
  // Offsets mark where each triangle starts in the connectivity, with one extra at the end: two
  // triangles give 0, 3, 6 over six ids.
  vtkIdType* o = offsets->GetPointer(0);
  vtkIdType* c = connectivity->GetPointer(0);
  o[0] = 0;
  for (std::int64_t t = 0; t < m; ++t) {
    std::int64_t cell[4];
    cursor.TakeBytes(cell, sizeof(cell));
    // Each cell is a triangle of points the record holds.
    if (cell[0] != 3) return false;
    for (int k = 1; k < 4; ++k) {
      if (cell[k] < 0 || cell[k] >= n) return false;
      c[3 * t + k - 1] = cell[k];
    }
    o[t + 1] = 3 * (t + 1);
  }
  if (n > 0) mesh->SetPoints(points);
  if (m > 0) {
    auto triangles = vtkSmartPointer<vtkCellArray>::New();
    triangles->SetData(offsets, connectivity);
    mesh->SetPolys(triangles);
  }
  return true;
}

bool xLoadProject::ReadPolyDataRecord(std::int64_t offset, vtkPolyData* mesh) const {
  return DecodePolyData(dataBytes, offset, mesh);
}

bool xLoadProject::ReadLinesRecord(std::int64_t offset, vtkPolyData* mesh) const {
  Cursor cursor(dataBytes, offset);
  if (!mesh || !cursor.Inside()) return false;
  std::int64_t n = 0;
  if (!cursor.Take(n) || !cursor.Holds(n, 12)) return false;
  vtkSmartPointer<vtkPoints> points = TakePoints(cursor, n);
  std::int64_t m = 0;
  // Lines vary in length, so m can only be bounded by the 8-byte count each one must have; the ids
  // are checked line by line below.
  if (!points || !cursor.Take(m) || !cursor.Holds(m, 8)) return false;
  auto offsets = vtkSmartPointer<vtkIdTypeArray>::New();
  offsets->SetNumberOfValues(m + 1);
  auto connectivity = vtkSmartPointer<vtkIdTypeArray>::New();
  vtkIdType* o = offsets->GetPointer(0);
  o[0] = 0;
  std::int64_t total = 0;
  for (std::int64_t line = 0; line < m; ++line) {
    std::int64_t count = 0;
    if (!cursor.Take(count) || !cursor.Holds(count, 8)) return false;
    for (std::int64_t k = 0; k < count; ++k) {
      std::int64_t id = 0;
      cursor.Take(id);
      if (id < 0 || id >= n) return false;
      connectivity->InsertNextValue(id);
    }
    // Running total of ids: lines of 2 and 3 points give offsets 0, 2, 5.
    total += count;
    o = offsets->GetPointer(0);
    o[line + 1] = total;
  }
  if (n > 0) mesh->SetPoints(points);
  if (m > 0 && total > 0) {
    auto lines = vtkSmartPointer<vtkCellArray>::New();
    lines->SetData(offsets, connectivity);
    mesh->SetLines(lines);
  }
  return true;
}

bool xLoadProject::ReadPointsRecord(std::int64_t offset, vtkPoints* points) const {
  Cursor cursor(dataBytes, offset);
  if (!points || !cursor.Inside()) return false;
  std::int64_t n = 0;
  if (!cursor.Take(n) || !cursor.Holds(n, 12)) return false;
  if (n == 0) return true;
  vtkSmartPointer<vtkPoints> read = TakePoints(cursor, n);
  if (!read) return false;
  // Float storage makes the raw copy of 12 bytes per point fit. A change of type leaves an empty
  // array, which the next line then resizes. Modified is needed because VTK cannot notice a
  // memcpy.
  points->SetDataTypeToFloat();
  if (points->GetNumberOfPoints() != n) points->SetNumberOfPoints(n);
  std::memcpy(points->GetVoidPointer(0), read->GetVoidPointer(0), static_cast<size_t>(12 * n));
  points->Modified();
  return true;
}

bool xLoadProject::ViewImageRecord(std::int64_t offset, ImageRecord& record) const {
  Cursor cursor(dataBytes, offset);
  if (!cursor.Inside()) return false;
  // Fields are taken one at a time because they lie unpadded in the data: two triples of doubles
  // (48 bytes), three int32 dimensions (12) and four int32 values (16) make the 76 bytes skipped
  // below to reach the scalars.
  if (!cursor.TakeBytes(record.origin, sizeof(record.origin)) ||
      !cursor.TakeBytes(record.spacing, sizeof(record.spacing)) || !cursor.TakeBytes(record.dims, sizeof(record.dims)) ||
      !cursor.Take(record.type) || !cursor.Take(record.width) || !cursor.Take(record.components) ||
      !cursor.Take(record.points))
    return false;
  if (record.dims[0] < 0 || record.dims[1] < 0 || record.dims[2] < 0) return false;
  record.scalars = nullptr;
  record.scalarBytes = 0;
  if (record.points >= 1 && record.components >= 1 && record.width >= 1) {
    const std::int64_t expected = static_cast<std::int64_t>(record.dims[0]) * record.dims[1] * record.dims[2];
    if (record.points != expected || !IsScalarType(record.type)) return false;
    // The size of a type such as VTK_LONG depends on the platform, so the stored width must match
    // the size here before the bytes can be used as they are. A temporary array supplies that
    // size, and TakeSmartPointer frees it.
    if (vtk::TakeSmartPointer(vtkDataArray::CreateDataArray(record.type))->GetDataTypeSize() != record.width)
      return false;
    if (!cursor.Holds(static_cast<std::int64_t>(record.points) * record.components, record.width)) return false;
    record.scalars = dataBytes.constData() + offset + 76;
    record.scalarBytes = static_cast<std::int64_t>(record.points) * record.components * record.width;
  }
  return true;
}

bool xLoadProject::ReadImageRecord(std::int64_t offset, vtkImageData* volume) const {
  ImageRecord record;
  if (!volume || !ViewImageRecord(offset, record)) return false;
  volume->SetDimensions(record.dims);
  volume->SetSpacing(record.spacing);
  volume->SetOrigin(record.origin);
  if (record.scalars) {
    volume->AllocateScalars(record.type, record.components);
    vtkDataArray* allocated = volume->GetPointData()->GetScalars();
    // The byte count of what VTK allocated must equal the record's, or the copy below would not
    // fit.
    if (!allocated || allocated->GetNumberOfValues() * allocated->GetDataTypeSize() != record.scalarBytes)
      return false;
    std::memcpy(allocated->GetVoidPointer(0), record.scalars, static_cast<size_t>(record.scalarBytes));
    allocated->Modified();
  }
  return true;
}

bool xLoadProject::ViewBytesRecord(std::int64_t offset, const char*& bytes, std::int64_t& length) const {
  Cursor cursor(dataBytes, offset);
  if (!cursor.Inside()) return false;
  std::int64_t count = 0;
  if (!cursor.Take(count) || !cursor.Holds(count, 1)) return false;
  // The payload starts after the int64 count. A count of 0 succeeds with length 0.
  bytes = dataBytes.constData() + offset + 8;
  length = count;
  return true;
}

bool xLoadProject::ReadBytesRecord(std::int64_t offset, QByteArray& bytes) const {
  const char* data = nullptr;
  std::int64_t length = 0;
  // The int limit keeps the cast below exact. This constructor copies, so the answer does not
  // depend on the mapping.
  if (!ViewBytesRecord(offset, data, length) || length > std::numeric_limits<int>::max()) return false;
  bytes = QByteArray(data, static_cast<int>(length));
  return true;
}

bool xLoadProject::HasRawRecord(std::int64_t offset, std::int64_t size) const {
  const char* data = nullptr;
  std::int64_t length = 0;
  return size >= 0 && ViewBytesRecord(offset, data, length) && length == size;
}

bool xLoadProject::ReadRawRecord(std::int64_t offset, void* destination, std::int64_t size) const {
  const char* data = nullptr;
  std::int64_t length = 0;
  if (size < 0 || !ViewBytesRecord(offset, data, length) || length != size) return false;
  if (size > 0) std::memcpy(destination, data, static_cast<size_t>(size));
  return true;
}

bool xLoadProject::ReadOffset(const QDomElement& element, std::int64_t& offset) {
  // Read into a local so that offset keeps its value when the element is refused. Whether the
  // offset lies inside the data is left to the record reader.
  std::int64_t value = 0;
  if (!xSerialize::ReadValues(element, &value, 1, 8)) return false;
  offset = value;
  return true;
}

bool xLoadProject::ReadPolyDataAt(const QDomElement& element, vtkPolyData* mesh) const {
  std::int64_t offset = 0;
  return ReadOffset(element, offset) && ReadPolyDataRecord(offset, mesh);
}

bool xLoadProject::ReadLinesAt(const QDomElement& element, vtkPolyData* mesh) const {
  std::int64_t offset = 0;
  return ReadOffset(element, offset) && ReadLinesRecord(offset, mesh);
}

bool xLoadProject::ReadPointsAt(const QDomElement& element, vtkPoints* points) const {
  std::int64_t offset = 0;
  return ReadOffset(element, offset) && ReadPointsRecord(offset, points);
}

bool xLoadProject::ReadImageAt(const QDomElement& element, vtkImageData* volume) const {
  std::int64_t offset = 0;
  return ReadOffset(element, offset) && ReadImageRecord(offset, volume);
}
