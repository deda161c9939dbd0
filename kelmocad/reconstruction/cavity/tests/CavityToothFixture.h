#pragma once
// A prepared tooth for the cavity bottom tests: the jaw model is a dome-shaped height field
// (z = 3 - 0.05 r^2 over a 14 mm square, 0.25 mm spacing) with a bowl-shaped cavity of depth 1
// sunk into its top inside r < 2; the cavity label's surface is the model's triangles within
// r < 2 and the margin line runs along that patch's rim.  The library crown is the same dome
// without the cavity, within r < 4.5.

#include "../../../core/tests/CADRuntimeFixture.h"
#include "TestSupport.h"
#include "xDocument.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xToothInfo.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <memory>
#include <vector>

namespace cavitytest {

constexpr double kCavityRadius = 2.0;

inline double DomeHeight(double x, double y) { return 3.0 - 0.05 * (x * x + y * y); }

inline double CavityDepth(double x, double y) {
  const double r2 = (x * x + y * y) / (kCavityRadius * kCavityRadius);
  return r2 < 1.0 ? (1.0 - r2) * (1.0 - r2) : 0.0;
}

// The grid's triangles whose three corners pass the test, over compacted points.
template <typename Keep, typename Height>
vtkSmartPointer<vtkPolyData> HeightField(double half, double spacing, Keep keep, Height height) {
  const int n = int(std::lround(2 * half / spacing)) + 1;
  vtkNew<vtkPoints> all;
  all->SetDataTypeToFloat();
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const double x = -half + i * spacing, y = -half + j * spacing;
      all->InsertNextPoint(x, y, height(x, y));
    }
  vtkNew<vtkCellArray> polys;
  const auto inside = [&](vtkIdType id) {
    double p[3];
    all->GetPoint(id, p);
    return keep(p[0], p[1]);
  };
  for (int j = 0; j + 1 < n; ++j)
    for (int i = 0; i + 1 < n; ++i) {
      const vtkIdType a = j * n + i, b = a + 1, c = a + n, d = c + 1;
      const vtkIdType t1[3] = {a, b, d}, t2[3] = {a, d, c};
      if (inside(a) && inside(b) && inside(d)) polys->InsertNextCell(3, t1);
      if (inside(a) && inside(d) && inside(c)) polys->InsertNextCell(3, t2);
    }
  vtkNew<vtkPolyData> raw;
  raw->SetPoints(all);
  raw->SetPolys(polys);
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  CleanMesh(raw, mesh, false, false, false, "Mesh Clean");
  return mesh;
}

inline vtkSmartPointer<vtkPolyData> ToothModel() {
  return HeightField(7.0, 0.25, [](double, double) { return true; },
                     [](double x, double y) { return DomeHeight(x, y) - CavityDepth(x, y); });
}

inline vtkSmartPointer<vtkPolyData> CavitySurface() {
  return HeightField(7.0, 0.25, [](double x, double y) { return x * x + y * y < kCavityRadius * kCavityRadius; },
                     [](double x, double y) { return DomeHeight(x, y) - CavityDepth(x, y); });
}

inline vtkSmartPointer<vtkPolyData> LibraryCrown() {
  return HeightField(7.0, 0.25, [](double x, double y) { return x * x + y * y < 4.5 * 4.5; },
                     [](double x, double y) { return DomeHeight(x, y); });
}

// The rim of a patch in loop order (no closing repeat).
inline std::vector<Vec3f> RimOf(vtkPolyData* patch) {
  vtkNew<vtkPolyData> loops;
  ExtractBoundaryLoops(patch, loops);
  std::vector<Vec3f> rim;
  vtkNew<vtkIdList> ids;
  loops->GetLines()->InitTraversal();
  if (!loops->GetLines()->GetNextCell(ids)) return rim;
  vtkIdType count = ids->GetNumberOfIds();
  if (count > 1 && ids->GetId(count - 1) == ids->GetId(0)) --count;
  for (vtkIdType k = 0; k < count; ++k) {
    double p[3];
    loops->GetPoint(ids->GetId(k), p);
    rim.push_back(Vec3f{float(p[0]), float(p[1]), float(p[2])});
  }
  return rim;
}

struct CavityToothFixture {
  explicit CavityToothFixture(int quadrant = 3) : tooth(quadrant, 6, QString(), 0) {
    vltest::App();
    model = std::make_shared<xMeshLabel>(QStringLiteral("Model"), 0, runtime.document->NextObjectId(), ToothModel(),
                                         false);
    runtime.document->AddObject(model, false);
    xMarginLine* margin = tooth.GetMarginLine(0);
    margin->GetMarginMesh()->DeepCopy(CavitySurface());
    margin->SetLinePoints(RimOf(margin->GetMarginMesh()));
  }
  CADRuntimeFixture runtime;
  std::shared_ptr<xMeshLabel> model;
  xToothInfo tooth;
};

}  // namespace cavitytest
