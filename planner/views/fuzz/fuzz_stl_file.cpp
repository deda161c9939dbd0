// Fuzzes the STL reader of the mesh objects (binary and ASCII files, ReadStlFile, which
// TImplantVTK::LoadSTL reads implant, part and scan files through) with arbitrary bytes.  A read
// either fails with a reason, or gives a mesh with triangles whose every point is finite.
#include "StlFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <vtkObject.h>
#include <vtkPolyData.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_stl_file: %s\n", what);
  std::abort();
}

const QTemporaryDir& Folder() {
  static const auto dir = std::make_unique<QTemporaryDir>();
  return *dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(1) << 22)) return 0;
  const QString path = Folder().filePath("input.stl");
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) Fail("the input cannot be written");
    file.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  QString reason = "unset";
  const vtkSmartPointer<vtkPolyData> mesh = ReadStlFile(path, &reason);
  if (!mesh) {
    if (reason.isEmpty() || reason == "unset") Fail("refused without a reason");
    return 0;
  }
  if (!reason.isEmpty()) Fail("a read file left a reason");
  if (mesh->GetNumberOfPoints() == 0 || mesh->GetNumberOfPolys() == 0) Fail("a read mesh is empty");
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) Fail("a point is not finite");
  }
  return 0;
}
