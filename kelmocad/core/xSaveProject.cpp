/*
 * Collects the binary records of a save as a list of pieces and brings them to disk, together with
 * the project XML, through pending files that are renamed at the end. The append methods note the
 * running offset, then add pieces through AddOwned and AddBorrowed, which advance it, so the noted
 * value is where the record starts. A record that does not fit adds nothing but sets tooLarge,
 * after which WriteDataFile refuses. All appends must precede WriteDataFile, and CommitFiles needs
 * both writes to have succeeded.
 */
#include "xSaveProject.h"

#include <QFile>

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <climits>
#include <limits>
#include <cstring>
#include <utility>

namespace {

// Writes the pieces one after the other; false (and no file left) when any could not be
// written whole.
template <typename Pieces>
bool WriteWhole(const QString& path, const Pieces& pieces) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) return false;
  bool ok = true;
  for (const auto& piece : pieces) {
    const char* data = piece.first;
    std::int64_t left = piece.second;
    while (ok && left > 0) {
      // A write may take fewer bytes than asked, so the loop goes on with the rest; zero or a
      // negative result ends it as a failure.
      const qint64 written = file.write(data, left);
      ok = written > 0;
      data += written;
      left -= written;
    }
    if (!ok) break;
  }
  file.close();
  // The error state is asked after closing because closing can fail as well; a partial file must
  // not stay under the pending name.
  if (!ok || file.error() != QFileDevice::NoError) {
    QFile::remove(path);
    return false;
  }
  return true;
}

// Copies the value's bytes and moves the cursor behind them. memcpy is used since the cursor need
// not be aligned for T, and T alone decides the width written, so callers name it where the
// argument's type could differ.
template <typename T>
void PutValue(char*& out, T value) {
  std::memcpy(out, &value, sizeof(T));
  out += sizeof(T);
}

QByteArray Int64Bytes(std::int64_t value) {
  return QByteArray(reinterpret_cast<const char*>(&value), sizeof(value));
}

// The points as float32 xyz: the raw array when it is float already, a converted copy otherwise.
vtkSmartPointer<vtkFloatArray> FloatPoints(vtkPoints* points) {
  // Null points give an empty array, so callers write a count of zero without a case of their own.
  if (!points) return vtkSmartPointer<vtkFloatArray>::New();
  if (auto* floats = vtkFloatArray::SafeDownCast(points->GetData())) return floats;
  auto converted = vtkSmartPointer<vtkFloatArray>::New();
  converted->SetNumberOfComponents(3);
  converted->DeepCopy(points->GetData());
  return converted;
}

// What the volume record of an image holds: its 76-byte header and where its scalar bytes are.
struct ImageRecord {
  char header[76] = {};
  const void* scalars = nullptr;
  std::int64_t scalarBytes = 0;
  // Handed on to AddBorrowed, whose reference keeps the scalars alive until they are written.
  vtkDataArray* array = nullptr;
  bool fits = true;  // false when the point count does not fit the header's int32
};

// Fills the header in file order: six float64 (48 bytes) and seven int32 (28 bytes) make the 76. A
// null image gives zero dimensions, unit spacing and no scalars, which is still a valid record.
ImageRecord ImageRecordOf(vtkImageData* volume) {
  ImageRecord record;
  double origin[3] = {0, 0, 0}, spacing[3] = {1, 1, 1};
  int dims[3] = {0, 0, 0};
  vtkDataArray* scalars = nullptr;
  if (volume) {
    volume->GetOrigin(origin);
    volume->GetSpacing(spacing);
    volume->GetDimensions(dims);
    scalars = volume->GetPointData() ? volume->GetPointData()->GetScalars() : nullptr;
  }
  const std::int32_t type = scalars ? scalars->GetDataType() : 0;
  const std::int32_t width = scalars ? scalars->GetDataTypeSize() : 0;
  const std::int32_t components = scalars ? scalars->GetNumberOfComponents() : 0;
  const std::int64_t tuples = scalars ? scalars->GetNumberOfTuples() : 0;
  if (tuples > INT_MAX) {
    record.fits = false;
    return record;
  }
  const auto points = static_cast<std::int32_t>(tuples);
  char* out = record.header;
  for (const double v : origin) PutValue(out, v);
  for (const double v : spacing) PutValue(out, v);
  for (const int v : dims) PutValue<std::int32_t>(out, v);
  PutValue(out, type);
  PutValue(out, width);
  PutValue(out, components);
  PutValue(out, points);
  // Widened before multiplying, as the bytes may exceed int32 even when the points do not: 1024 x
  // 1024 x 1100 voxels of 2 bytes are 2,306,867,200 bytes.
  record.scalarBytes = static_cast<std::int64_t>(points) * components * width;
  record.scalars = record.scalarBytes ? scalars->GetVoidPointer(0) : nullptr;
  record.array = scalars;
  return record;
}

}  // namespace

xSaveProject::xSaveProject(const QString& folder, const QString& name, std::int32_t kind)
    : xLoadSaveProject(folder, name, kind), directory(std::make_shared<QDir>(GetFolder())) {}

// CommitFiles clears each flag once its pending file has been renamed, so after a full commit
// nothing is removed here.
xSaveProject::~xSaveProject() {
  // Whatever was written beside the pair and not committed goes.
  if (projectWritten) QFile::remove(PendingPath(ProjectFilePath()));
  if (dataWritten) QFile::remove(PendingPath(DataFilePath()));
}

bool xSaveProject::CreateProjectFolder() {
  if (directory->exists()) return true;
  return directory->mkpath(QStringLiteral("."));
}

// The limit is what an int-sized QByteArray can hold. tooLarge is never reset, so one refused
// record blocks the data file of this save for good.
bool xSaveProject::Fits(std::int64_t length) {
  if (length >= 0 && length <= INT_MAX) return true;
  tooLarge = true;
  return false;
}

void xSaveProject::AddOwned(QByteArray bytes) {
  offset += bytes.size();
  Piece piece;
  piece.owned = std::move(bytes);
  pieces.push_back(std::move(piece));
}

// Empty data adds no piece, which lets callers pass null for an empty array. A non-null data
// pointer is what marks a piece as borrowed when the pieces are read back.
void xSaveProject::AddBorrowed(const void* data, std::int64_t size, vtkObjectBase* keep) {
  if (size <= 0) return;
  offset += size;
  Piece piece;
  piece.data = static_cast<const char*>(data);
  piece.size = size;
  piece.keep = keep;
  pieces.push_back(std::move(piece));
}

QByteArray xSaveProject::GetData() const {
  QByteArray data;
  for (const Piece& piece : pieces)
    data += piece.data ? QByteArray(piece.data, static_cast<int>(piece.size)) : piece.owned;
  return data;
}

std::int64_t xSaveProject::AppendPolyData(vtkPolyData* mesh) {
  const std::int64_t at = offset;
  const vtkSmartPointer<vtkFloatArray> xyz = FloatPoints(mesh ? mesh->GetPoints() : nullptr);
  const std::int64_t n = xyz->GetNumberOfTuples();
  std::int64_t m = 0;
  vtkCellArray* polys = mesh ? mesh->GetPolys() : nullptr;
  vtkIdType size = 0;
  const vtkIdType* ids = nullptr;
  if (polys) {
    auto it = vtk::TakeSmartPointer(polys->NewIterator());
    for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
      it->GetCurrentCell(size, ids);
      // A polygon of n corners yields n - 2 triangles; cells with fewer than three corners are
      // dropped. This count sizes the buffer below, so the second pass must follow the same rule.
      if (size >= 3) m += size - 2;
    }
  }
  // Checked before anything is added, so a refused mesh leaves the offset unmoved. At 32 bytes per
  // triangle the limit is 67,108,863 triangles.
  if (!Fits(8 + 32 * m)) return at;
  AddOwned(Int64Bytes(n));
  AddBorrowed(n ? xyz->GetPointer(0) : nullptr, 12 * n, xyz);
  QByteArray cells(static_cast<int>(8 + 32 * m), Qt::Uninitialized);
  char* out = cells.data();
  PutValue<std::int64_t>(out, m);
  if (polys) {
    auto it = vtk::TakeSmartPointer(polys->NewIterator());
    for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
      it->GetCurrentCell(size, ids);
      // Fans the polygon around its first corner: a quad 10, 11, 12, 13 becomes 10, 11, 12 and 10,
      // 12, 13.
      for (vtkIdType k = 2; k < size; ++k) {
        const std::int64_t triangle[4] = {3, ids[0], ids[k - 1], ids[k]};
        std::memcpy(out, triangle, sizeof(triangle));
        out += sizeof(triangle);
      }
    }
  }
  AddOwned(std::move(cells));
  return at;
}

std::int64_t xSaveProject::AppendLines(vtkPolyData* mesh) {
  const std::int64_t at = offset;
  const vtkSmartPointer<vtkFloatArray> xyz = FloatPoints(mesh ? mesh->GetPoints() : nullptr);
  const std::int64_t n = xyz->GetNumberOfTuples();
  vtkCellArray* lines = mesh ? mesh->GetLines() : nullptr;
  const std::int64_t m = lines ? lines->GetNumberOfCells() : 0;
  const std::int64_t idCount = lines ? lines->GetNumberOfConnectivityIds() : 0;
  // One int64 for the line count, one per line for its length and one per point id: lines of 3 and
  // 2 points take 8 + 16 + 40 = 64 bytes.
  if (!Fits(8 + 8 * m + 8 * idCount)) return at;
  AddOwned(Int64Bytes(n));
  AddBorrowed(n ? xyz->GetPointer(0) : nullptr, 12 * n, xyz);
  QByteArray cells(static_cast<int>(8 + 8 * m + 8 * idCount), Qt::Uninitialized);
  char* out = cells.data();
  PutValue<std::int64_t>(out, m);
  if (lines) {
    vtkIdType size = 0;
    const vtkIdType* ids = nullptr;
    auto it = vtk::TakeSmartPointer(lines->NewIterator());
    for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
      it->GetCurrentCell(size, ids);
      PutValue<std::int64_t>(out, size);
      for (vtkIdType k = 0; k < size; ++k) PutValue<std::int64_t>(out, ids[k]);
    }
  }
  AddOwned(std::move(cells));
  return at;
}

std::int64_t xSaveProject::AppendPoints(vtkPoints* points) {
  const std::int64_t at = offset;
  const vtkSmartPointer<vtkFloatArray> xyz = FloatPoints(points);
  const std::int64_t n = xyz->GetNumberOfTuples();
  AddOwned(Int64Bytes(n));
  AddBorrowed(n ? xyz->GetPointer(0) : nullptr, 12 * n, xyz);
  return at;
}

std::int64_t xSaveProject::AppendImage(vtkImageData* volume) {
  const std::int64_t at = offset;
  const ImageRecord record = ImageRecordOf(volume);
  if (!record.fits) {
    tooLarge = true;
    return at;
  }
  AddOwned(QByteArray(record.header, sizeof(record.header)));
  AddBorrowed(record.scalars, record.scalarBytes, record.array);
  return at;
}

// The cheap header comparison comes first, and shared scalars need no byte comparison. Two images
// without scalars both have null pointers, so memcmp is not reached for them. An image whose point
// count does not fit never matches.
bool xSaveProject::SameImageRecord(vtkImageData* a, vtkImageData* b) {
  const ImageRecord first = ImageRecordOf(a), second = ImageRecordOf(b);
  if (!first.fits || !second.fits) return false;
  if (std::memcmp(first.header, second.header, sizeof(first.header)) != 0) return false;
  if (first.scalarBytes != second.scalarBytes) return false;
  return first.scalars == second.scalars ||
         std::memcmp(first.scalars, second.scalars, static_cast<size_t>(first.scalarBytes)) == 0;
}

std::int64_t xSaveProject::AppendBytes(const void* data, int length) {
  const std::int64_t at = offset;
  if (length < 0) length = 0;
  AddOwned(Int64Bytes(length) + QByteArray(static_cast<const char*>(data), length));
  return at;
}

std::int64_t xSaveProject::AppendSeeds(const void* seeds, int count) {
  constexpr int kSeedBytes = 40;
  // A negative count, or one above 53,687,091 whose byte count would overflow int, gives an empty
  // record.
  if (count < 0 || count > std::numeric_limits<int>::max() / kSeedBytes) count = 0;
  return AppendBytes(seeds, count * kSeedBytes);
}

std::int64_t xSaveProject::AppendBorrowedBytes(const void* data, std::int64_t length) {
  const std::int64_t at = offset;
  if (length < 0) length = 0;
  AddOwned(Int64Bytes(length));
  AddBorrowed(data, length, nullptr);
  return at;
}

// Runs once per save, before whichever file is written first; a second run would meet the pending
// file this save has just written.
void xSaveProject::SettleEarlierSave() {
  if (settled) return;
  settled = true;
  // A save cut off earlier is settled before this one writes the same pending files, so that
  // its leftovers never mix with this save's.
  RecoverInterruptedSave();
}

bool xSaveProject::WriteProjectFile(const QByteArray& xml) {
  SettleEarlierSave();
  const std::pair<const char*, std::int64_t> whole[] = {{xml.constData(), xml.size()}};
  projectWritten = WriteWhole(PendingPath(ProjectFilePath()), whole);
  return projectWritten;
}

bool xSaveProject::WriteDataFile() {
  if (tooLarge) return false;
  SettleEarlierSave();
  std::vector<std::pair<const char*, std::int64_t>> parts;
  parts.reserve(pieces.size());
  // The parts only point into the pieces, so the list must stay unchanged until WriteWhole
  // returns.
  for (const Piece& piece : pieces)
    parts.emplace_back(piece.data ? piece.data : piece.owned.constData(), piece.data ? piece.size : piece.owned.size());
  dataWritten = WriteWhole(PendingPath(DataFilePath()), parts);
  return dataWritten;
}

bool xSaveProject::CommitFiles() {
  if (!projectWritten || !dataWritten) return false;
  const QString data = DataFilePath();
  const QString project = ProjectFilePath();
  const QString previous = PreviousDataFilePath();
  // The marker says both pending files are whole: from here on a load completes this save.
  {
    // The marker carries no content, only its existence counts; the inner block closes it before
    // the first rename.
    QFile marker(CommitMarkerPath());
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  }
  // Takes the marker away so that the next load does not complete a save reported as failed.
  // Pending files not yet renamed keep their flags and go with the destructor.
  const auto fail = [this] {
    QFile::remove(CommitMarkerPath());
    return false;
  };
  // The old data file steps aside first, so that a failed rename can put it back and the old
  // pair stays whole.
  const bool hadData = QFile::exists(data);
  if (hadData) {
    QFile::remove(previous);
    if (!ReplaceFile(data, previous)) return fail();
  }
  if (!ReplaceFile(PendingPath(data), data)) {
    if (hadData) ReplaceFile(previous, data);
    return fail();
  }
  // The pending data file now bears its final name, so the destructor has nothing to remove for
  // it.
  dataWritten = false;
  // New data must not stay beside the old project file: the earlier data file is put back, or,
  // when there was none, the new one is deleted.
  if (!ReplaceFile(PendingPath(project), project)) {
    if (hadData)
      ReplaceFile(previous, data);
    else
      QFile::remove(data);
    return fail();
  }
  projectWritten = false;
  QFile::remove(CommitMarkerPath());
  QFile::remove(previous);
  return true;
}
