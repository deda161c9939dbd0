// SaveStlFile: binary STL through one buffer and one save file.

#include "SaveStlFile.h"

#include "MessageSink.h"
#include "TSimpleLogger.h"

#include <QSaveFile>

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr char kHeaderText[] = "Tarvelonix (Binary STL)";
constexpr int kHeaderSize = 80;
constexpr int kTriangleSize = 50;

// Appends one triangle record: normal, three corners, attribute 0 (the machine is little-endian,
// as STL is).
void AppendTriangle(char*& out, const double a[3], const double b[3], const double c[3]) {
  const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (length > 0.0) {
    for (double& x : n) x /= length;
  } else {
    n[0] = n[1] = n[2] = 0.0;
  }
  float values[12];
  for (int i = 0; i < 3; ++i) {
    values[i] = static_cast<float>(n[i]);
    values[3 + i] = static_cast<float>(a[i]);
    values[6 + i] = static_cast<float>(b[i]);
    values[9 + i] = static_cast<float>(c[i]);
  }
  std::memcpy(out, values, sizeof(values));
  out[48] = 0;
  out[49] = 0;
  out += kTriangleSize;
}

std::int64_t CountTriangles(vtkPolyData* mesh) {
  std::int64_t count = 0;
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  for (vtkCellArray* cells : {mesh->GetPolys(), mesh->GetStrips()}) {
    if (!cells) continue;
    auto it = vtk::TakeSmartPointer(cells->NewIterator());
    for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
      it->GetCurrentCell(n, ids);
      if (n >= 3) count += n - 2;
    }
  }
  return count;
}

}  // namespace

bool SaveStlFile(const QString& path, vtkPolyData* mesh) {
  if (!mesh || !mesh->GetPoints() || mesh->GetNumberOfPoints() == 0) return false;
  const std::int64_t triangles = CountTriangles(mesh);
  if (triangles == 0 || triangles > 0xffffffffLL) return false;

  std::vector<char> bytes(static_cast<size_t>(kHeaderSize + 4 + triangles * kTriangleSize), 0);
  std::memcpy(bytes.data(), kHeaderText, sizeof(kHeaderText) - 1);
  const auto count = static_cast<std::uint32_t>(triangles);
  std::memcpy(bytes.data() + kHeaderSize, &count, 4);
  char* out = bytes.data() + kHeaderSize + 4;

  vtkPoints* points = mesh->GetPoints();
  double a[3], b[3], c[3];
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  if (vtkCellArray* polys = mesh->GetPolys()) {
    auto it = vtk::TakeSmartPointer(polys->NewIterator());
    for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
      it->GetCurrentCell(n, ids);
      if (n < 3) continue;
      points->GetPoint(ids[0], a);
      for (vtkIdType k = 2; k < n; ++k) {  // a fan about the first corner
        points->GetPoint(ids[k - 1], b);
        points->GetPoint(ids[k], c);
        AppendTriangle(out, a, b, c);
      }
    }
  }
  if (vtkCellArray* strips = mesh->GetStrips()) {
    auto it = vtk::TakeSmartPointer(strips->NewIterator());
    for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
      it->GetCurrentCell(n, ids);
      for (vtkIdType k = 2; k < n; ++k) {  // every second triangle turns round to keep the sense
        const bool even = k % 2 == 0;
        points->GetPoint(ids[even ? k - 2 : k - 1], a);
        points->GetPoint(ids[even ? k - 1 : k - 2], b);
        points->GetPoint(ids[k], c);
        AppendTriangle(out, a, b, c);
      }
    }
  }

  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
      !file.commit()) {
    GlobalLog("SaveStlFile: can not save " + path + ": " + file.errorString());
    vl::ShowOkMessage(vl::MessageKind::Warning, QStringLiteral("Warning"),
                      QStringLiteral("Can not save file:") + path);
    return false;
  }
  return true;
}
