// TBB (behind vtkSMPTools) before Qt, whose emit macro its headers use as a name.
#include <vtkSMPTools.h>

#include "xMeshAreaCut.h"

#include "RunCarveBoolean.h"
#include "vtkStaticPointLocator2.h"
#include "xMeshCleaning.h"
#include "xPolygonOnPlaneFunction.h"

#include <vtkCellArray.h>
#include <vtkClipPolyData.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolygon.h>

#include <algorithm>
#include <atomic>

namespace {

// True when some point of `probe` lies on `mesh` (within 1e-6 of one of its points).
bool AnyPointOn(vtkPolyData* probe, vtkPolyData* mesh) {
  if (!mesh->GetPoints() || mesh->GetNumberOfPoints() == 0) return false;
  vtkNew<vtkStaticPointLocator2> locator;
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  std::atomic<bool> hit{false};
  vtkSMPTools::For(0, probe->GetNumberOfPoints(), [&](vtkIdType begin, vtkIdType end) {
    double p[3], q[3];
    for (vtkIdType i = begin; i < end && !hit.load(std::memory_order_relaxed); ++i) {
      probe->GetPoint(i, p);
      const vtkIdType id = locator->FindClosestPoint(p);
      if (id < 0) continue;
      mesh->GetPoint(id, q);
      if (vtkMath::Distance2BetweenPoints(p, q) < 1e-12) hit.exchange(true);
    }
  });
  return hit.load();
}

bool HasPolys(vtkPolyData* mesh) { return mesh && mesh->GetNumberOfPolys() > 0; }

}  // namespace

void BuildAreaPrism(xPolygonOnPlaneFunction* polygon, const double centre[3], double length, vtkPolyData* out) {
  out->Initialize();
  if (!polygon || polygon->GetVertexCount() < 3) return;
  const float c[3] = {float(centre[0]), float(centre[1]), float(centre[2])};
  vtkNew<vtkPolyData> wall;
  polygon->BuildBandMesh(wall, c, float(length));
  const vtkIdType n = polygon->GetVertexCount();
  // The caps: the flattened polygon triangulated once, laid on the bottom ring (0 .. n-1) and,
  // turned over, on the top ring (n .. 2n-1).
  vtkNew<vtkPolygon> flat;
  flat->GetPointIds()->SetNumberOfIds(n);
  flat->GetPoints()->SetNumberOfPoints(n);
  for (vtkIdType i = 0; i < n; ++i) {
    flat->GetPointIds()->SetId(i, i);
    flat->GetPoints()->SetPoint(i, polygon->GetPolygon()->GetPoint(i));
  }
  vtkNew<vtkIdList> corners;
  if (!flat->Triangulate(corners) || corners->GetNumberOfIds() < 3) return;
  vtkNew<vtkCellArray> polys;
  polys->DeepCopy(wall->GetPolys());
  for (vtkIdType t = 0; t + 2 < corners->GetNumberOfIds(); t += 3) {
    const vtkIdType a = corners->GetId(t), b = corners->GetId(t + 1), d = corners->GetId(t + 2);
    const vtkIdType bottom[3] = {a, b, d}, top[3] = {n + a, n + d, n + b};
    polys->InsertNextCell(3, bottom);
    polys->InsertNextCell(3, top);
  }
  vtkNew<vtkPolyData> prism;
  prism->SetPoints(wall->GetPoints());
  prism->SetPolys(polys);
  MakeOrientationConsistent(prism, out, true);
}

xMeshAreaCutReport CutMeshByArea(vtkPolyData* worldMesh, xPolygonOnPlaneFunction* polygon, bool invert, bool inDialog,
                                 vtkPolyData* out) {
  xMeshAreaCutReport report;
  out->DeepCopy(worldMesh);
  if (!polygon || polygon->GetVertexCount() < 3 || !HasPolys(worldMesh)) return report;
  double bounds[6], centre[3];
  worldMesh->GetBounds(bounds);
  for (int c = 0; c < 3; ++c) centre[c] = 0.5 * (bounds[2 * c] + bounds[2 * c + 1]);
  const double length =
      std::max({bounds[1] - bounds[0], bounds[3] - bounds[2], bounds[5] - bounds[4]}) + 10.0;
  vtkNew<vtkPolyData> prism;
  BuildAreaPrism(polygon, centre, length, prism);
  if (!HasPolys(prism)) return report;

  // Without invert the mesh minus the prism keeps the pieces the prism does not reach; with
  // invert what is left is the mesh inside the prism.
  vtkNew<vtkPolyData> result;
  const BooleanResult status = RunCarveBoolean(worldMesh, prism, result, nullptr, invert ? 1 : 2, inDialog, "Mesh Cut",
                                               false, false, nullptr, !invert);
  // A failed job hands back the mesh unchanged: that is no cut, whatever the verification says.
  if (status.ok && !AnyPointOn(prism, result)) {
    if (!HasPolys(result)) {
      report.outcome = xAreaCutOutcome::kEmptied;
      out->Initialize();
      return report;
    }
    out->DeepCopy(result);
    report.outcome = xAreaCutOutcome::kChanged;
    return report;
  }

  report.clipped = true;
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputData(worldMesh);
  clip->SetClipFunction(polygon);
  clip->SetValue(0.0);
  clip->SetInsideOut(invert);
  clip->Update();
  vtkPolyData* clipped = clip->GetOutput();
  if (clipped->GetNumberOfPolys() == worldMesh->GetNumberOfPolys()) return report;
  if (!HasPolys(clipped)) {
    report.outcome = xAreaCutOutcome::kEmptied;
    out->Initialize();
    return report;
  }
  CleanMesh(clipped, out, false, false, inDialog, "Mesh Clean");
  report.outcome = xAreaCutOutcome::kChanged;
  return report;
}
