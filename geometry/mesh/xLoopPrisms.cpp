#include "xLoopPrisms.h"

#include "xClosestPoints.h"
#include "xLoopSurfaces.h"
#include "xMeshCleaning.h"
#include "xPointSequences.h"
#include "xPolyData.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <vector>

namespace {

float ReferenceHeight(vtkPolyData* reference) {
  double b[6] = {0, 0, 0, 0, 0, 0};
  if (reference && reference->GetNumberOfPoints() > 0) {
    reference->GetBounds(b);
  }
  return std::fabs(static_cast<float>(b[5] - b[4]));
}

void BuildCup(vtkPoints* loop, const float direction[3], float offset, float shift,
              float wall, vtkPolyData* out) {
  if (!loop || !out || loop->GetNumberOfPoints() < 3) {
    return;
  }
  vtkNew<vtkPoints> copy;
  copy->SetDataTypeToFloat();
  CopyPoints(loop, copy);
  float c[3];
  ComputePointsCentroid(copy, c);
  for (vtkIdType i = 0; i < copy->GetNumberOfPoints(); ++i) {
    double p[3];
    copy->GetPoint(i, p);
    double u[3] = {p[0] - c[0], p[1] - c[1], p[2] - c[2]};
    const double len = vtkMath::Norm(u);
    for (int k = 0; k < 3; ++k) {
      u[k] = len > 0.0 ? u[k] / len : 0.0;
      p[k] += offset * u[k] + shift * static_cast<double>(direction[k]);
    }
    copy->SetPoint(i, static_cast<float>(p[0]), static_cast<float>(p[1]),
                   static_cast<float>(p[2]));
  }
  float centre[3];
  ComputePointsCentroid(copy, centre);
  std::vector<vtkPoints*> loops{copy};
  OrientLoopsInPlane(loops, centre, direction, nullptr, false, true);
  FillLoopToCentroid(copy, out, 1);
  const int rings = static_cast<int>(std::floor(static_cast<double>(wall) / static_cast<double>(0.2f)));
  if (rings >= 1) {
    ExtrudeBoundary(out, wall, direction, true, false, rings);
  }
}

}  // namespace

void BuildLoopPrism(vtkPolyData* reference, vtkPoints* loop, const float direction[3],
                    float offset, float shift, vtkPolyData* out) {
  const float h = ReferenceHeight(reference);
  BuildCup(loop, direction, offset, shift, h / 2.f, out);
}

void BuildLoopPrismThrough(vtkPolyData* reference, vtkPoints* loop, const float direction[3],
                           vtkPolyData* out) {
  const float h = ReferenceHeight(reference);
  BuildCup(loop, direction, 0.01f, h, 2.f * h, out);
}

void CapBoundaryLoops(vtkPolyData* mesh, const float direction[3], vtkPolyData* out) {
  if (!mesh || !out) {
    return;
  }
  vtkNew<xPolyData> rims;
  ExtractBoundaryLoops(mesh, rims);
  if (rims->GetNumberOfLines() == 0) {
    if (out != mesh) CopyMesh(mesh, out, false, false);
    return;
  }
  const vtkIdType P = mesh->GetNumberOfPoints();
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(P + rims->GetNumberOfLines());
  for (vtkIdType i = 0; i < P; ++i) {
    points->SetPoint(i, mesh->GetPoint(i));
  }
  // Read everything from the mesh before the output is rebuilt: out may be the mesh.
  std::vector<vtkIdType> triangles;
  vtkNew<vtkIdList> cell;
  for (vtkIdType c = 0; c < mesh->GetPolys()->GetNumberOfCells(); ++c) {
    mesh->GetPolys()->GetCellAtId(c, cell);
    if (cell->GetNumberOfIds() == 3) {
      triangles.insert(triangles.end(), cell->begin(), cell->end());
    }
  }
  vtkNew<vtkIdList> ids;
  for (vtkIdType k = 0; k < rims->GetNumberOfLines(); ++k) {
    rims->GetLines()->GetCellAtId(k, ids);
    vtkIdType n = ids->GetNumberOfIds();
    if (n > 1 && ids->GetId(0) == ids->GetId(n - 1)) --n;
    vtkNew<vtkPoints> loop;
    loop->SetDataTypeToFloat();
    loop->SetNumberOfPoints(n);
    for (vtkIdType i = 0; i < n; ++i) loop->SetPoint(i, rims->GetPoint(ids->GetId(i)));
    std::vector<vtkPoints*> loops{loop};
    OrientLoopsInPlane(loops, nullptr, direction, nullptr, false, true);
    float c[3];
    ComputePointsCentroid(loop, c);
    points->SetPoint(P + k, c[0], c[1], c[2]);
    std::vector<vtkIdType> near;
    FindClosestPointIdsToVector(mesh, loop, near);
    for (size_t i = 0; i < near.size(); ++i) {
      triangles.insert(triangles.end(), {near[i], near[(i + 1) % near.size()], P + k});
    }
  }
  vtkNew<vtkCellArray> polys;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) polys->InsertNextCell(3, &triangles[t]);
  out->Initialize();
  out->SetPoints(points);
  out->SetPolys(polys);
  out->Modified();
}
