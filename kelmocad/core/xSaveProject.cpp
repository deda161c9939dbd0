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
#include <vtkSmartPointer.h>

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// The files a save writes before they replace the pair.
QString Pending(const QString& path) { return path + QStringLiteral(".saving"); }

bool WriteWhole(const QString& path, const std::vector<const QByteArray*>& parts) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  for (const QByteArray* part : parts)
    if (file.write(*part) != part->size()) {
      file.close();
      QFile::remove(path);
      return false;
    }
  if (!file.flush()) {
    file.close();
    QFile::remove(path);
    return false;
  }
  file.close();
  if (file.error() != QFileDevice::NoError) {
    QFile::remove(path);
    return false;
  }
  return true;
}

// POSIX rename: replaces an existing target in one step.
bool ReplaceFile(const QString& from, const QString& to) {
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

void Put(char*& out, const void* data, size_t size) {
  if (size) std::memcpy(out, data, size);
  out += size;
}

template <typename T>
void PutValue(char*& out, T value) {
  Put(out, &value, sizeof(T));
}

// The points as float32 xyz: the raw array when it is float already, a converted copy otherwise.
vtkSmartPointer<vtkFloatArray> FloatPoints(vtkPoints* points) {
  if (!points) return vtkSmartPointer<vtkFloatArray>::New();
  if (auto* floats = vtkFloatArray::SafeDownCast(points->GetData())) return floats;
  auto converted = vtkSmartPointer<vtkFloatArray>::New();
  converted->SetNumberOfComponents(3);
  converted->DeepCopy(points->GetData());
  return converted;
}

}  // namespace

xSaveProject::xSaveProject(const QString& folder, const QString& name, std::int32_t kind)
    : xLoadSaveProject(folder, name, kind), directory(std::make_shared<QDir>(GetFolder())) {}

xSaveProject::~xSaveProject() {
  // Whatever was written beside the pair and not committed goes.
  if (projectWritten) QFile::remove(Pending(ProjectFilePath()));
  if (dataWritten) QFile::remove(Pending(DataFilePath()));
}

bool xSaveProject::CreateProjectFolder() {
  if (directory->exists()) return true;
  return directory->mkpath(QStringLiteral("."));
}

bool xSaveProject::Fits(std::int64_t length) {
  if (length >= 0 && length <= INT_MAX) return true;
  tooLarge = true;
  return false;
}

std::int64_t xSaveProject::Append(QByteArray chunk) {
  const std::int64_t at = offset;
  offset += chunk.size();
  chunks.push_back(std::move(chunk));
  return at;
}

std::int64_t xSaveProject::AppendPolyData(vtkPolyData* mesh) {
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
      if (size >= 3) m += size - 2;
    }
  }
  if (!Fits(16 + 12 * n + 32 * m)) return offset;
  QByteArray chunk(static_cast<int>(16 + 12 * n + 32 * m), Qt::Uninitialized);
  char* out = chunk.data();
  PutValue<std::int64_t>(out, n);
  Put(out, n ? xyz->GetPointer(0) : nullptr, static_cast<size_t>(12 * n));
  PutValue<std::int64_t>(out, m);
  if (polys) {
    auto it = vtk::TakeSmartPointer(polys->NewIterator());
    for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
      it->GetCurrentCell(size, ids);
      for (vtkIdType k = 2; k < size; ++k) {
        const std::int64_t triangle[4] = {3, ids[0], ids[k - 1], ids[k]};
        Put(out, triangle, sizeof(triangle));
      }
    }
  }
  return Append(std::move(chunk));
}

std::int64_t xSaveProject::AppendLines(vtkPolyData* mesh) {
  const vtkSmartPointer<vtkFloatArray> xyz = FloatPoints(mesh ? mesh->GetPoints() : nullptr);
  const std::int64_t n = xyz->GetNumberOfTuples();
  vtkCellArray* lines = mesh ? mesh->GetLines() : nullptr;
  const std::int64_t m = lines ? lines->GetNumberOfCells() : 0;
  const std::int64_t idCount = lines ? lines->GetNumberOfConnectivityIds() : 0;
  if (!Fits(16 + 12 * n + 8 * m + 8 * idCount)) return offset;
  QByteArray chunk(static_cast<int>(16 + 12 * n + 8 * m + 8 * idCount), Qt::Uninitialized);
  char* out = chunk.data();
  PutValue<std::int64_t>(out, n);
  Put(out, n ? xyz->GetPointer(0) : nullptr, static_cast<size_t>(12 * n));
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
  return Append(std::move(chunk));
}

std::int64_t xSaveProject::AppendPoints(vtkPoints* points) {
  const vtkSmartPointer<vtkFloatArray> xyz = FloatPoints(points);
  const std::int64_t n = xyz->GetNumberOfTuples();
  if (!Fits(8 + 12 * n)) return offset;
  QByteArray chunk(static_cast<int>(8 + 12 * n), Qt::Uninitialized);
  char* out = chunk.data();
  PutValue<std::int64_t>(out, n);
  Put(out, n ? xyz->GetPointer(0) : nullptr, static_cast<size_t>(12 * n));
  return Append(std::move(chunk));
}

std::int64_t xSaveProject::AppendImage(vtkImageData* volume) {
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
  const std::int32_t points = scalars ? static_cast<std::int32_t>(scalars->GetNumberOfTuples()) : 0;
  const std::int64_t bytes = static_cast<std::int64_t>(points) * components * width;
  if (!Fits(76 + bytes)) return offset;
  QByteArray chunk(static_cast<int>(76 + bytes), Qt::Uninitialized);
  char* out = chunk.data();
  Put(out, origin, sizeof(origin));
  Put(out, spacing, sizeof(spacing));
  Put(out, dims, sizeof(dims));
  PutValue(out, type);
  PutValue(out, width);
  PutValue(out, components);
  PutValue(out, points);
  Put(out, bytes ? scalars->GetVoidPointer(0) : nullptr, static_cast<size_t>(bytes));
  return Append(std::move(chunk));
}

std::int64_t xSaveProject::AppendBytes(const void* data, int length) {
  if (length < 0) length = 0;
  if (!Fits(8 + static_cast<std::int64_t>(length))) return offset;
  QByteArray chunk(8 + length, Qt::Uninitialized);
  char* out = chunk.data();
  PutValue<std::int64_t>(out, length);
  Put(out, length ? data : nullptr, static_cast<size_t>(length));
  return Append(std::move(chunk));
}

bool xSaveProject::WriteProjectFile(const QByteArray& xml) {
  projectWritten = WriteWhole(Pending(ProjectFilePath()), {&xml});
  return projectWritten;
}

bool xSaveProject::WriteDataFile() {
  if (tooLarge) return false;
  std::vector<const QByteArray*> parts;
  parts.reserve(chunks.size());
  for (const QByteArray& chunk : chunks) parts.push_back(&chunk);
  dataWritten = WriteWhole(Pending(DataFilePath()), parts);
  return dataWritten;
}

bool xSaveProject::CommitFiles() {
  if (!projectWritten || !dataWritten) return false;
  const QString data = DataFilePath();
  const QString project = ProjectFilePath();
  // The old data file steps aside first, so that a failed second rename can put it back and the
  // old pair stays whole.
  const QString previous = data + QStringLiteral(".previous");
  const bool hadData = QFile::exists(data);
  if (hadData) {
    QFile::remove(previous);
    if (!ReplaceFile(data, previous)) return false;
  }
  if (!ReplaceFile(Pending(data), data)) {
    if (hadData) ReplaceFile(previous, data);
    return false;
  }
  dataWritten = false;
  if (!ReplaceFile(Pending(project), project)) {
    if (hadData)
      ReplaceFile(previous, data);
    else
      QFile::remove(data);
    return false;
  }
  projectWritten = false;
  if (hadData) QFile::remove(previous);
  return true;
}
