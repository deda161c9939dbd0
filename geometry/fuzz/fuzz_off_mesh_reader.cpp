// Fuzzes the OFF reader (text and binary forms, TOffMeshReader, through which the implant and
// the CAD import take OFF files) with arbitrary bytes.  A read either fails with a reason and no
// mesh (and then writes no STL file), or gives polygons of at least three corners whose indices
// name existing points, every point finite.
#include "TOffMeshReader.h"

#include <QByteArray>
#include <QString>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_off_mesh_reader: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(1) << 22)) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
  TOffMeshReader reader = TOffMeshReader::FromBytes(bytes, "input.off");
  vtkPolyData* mesh = reader.GetPolyData();
  if (!mesh) {
    if (reader.GetError().isEmpty()) Fail("refused without a reason");
    // Nothing is written for a refused file (no stand-in triangle).
    if (reader.WriteSTL("/nonexistent-folder/never.stl") || reader.GetError().isEmpty()) {
      Fail("a refused file was written");
    }
    return 0;
  }
  if (!reader.GetError().isEmpty()) Fail("a read file left a reason");
  if (reader.HasInvalidCoordinates()) Fail("a read file has invalid coordinates");
  const vtkIdType points = mesh->GetNumberOfPoints();
  if (mesh->GetNumberOfPolys() == 0) Fail("a read mesh has no faces");
  for (vtkIdType i = 0; i < points; ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) Fail("a point is not finite");
  }
  vtkNew<vtkIdList> ids;
  vtkCellArray* polys = mesh->GetPolys();
  for (polys->InitTraversal(); polys->GetNextCell(ids);) {
    if (ids->GetNumberOfIds() < 3) Fail("a face has fewer than three corners");
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) {
      if (ids->GetId(k) < 0 || ids->GetId(k) >= points) Fail("a face names a missing point");
    }
  }
  return 0;
}
