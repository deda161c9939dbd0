#include "xReconstructionBottomClip.h"

#include "xLoopOnSurface.h"
#include "xMeshAppend.h"
#include "xMeshRayCaster.h"

#include <vtkCellArray.h>
#include <vtkClipPolyData.h>
#include <vtkDoubleArray.h>
#include <vtkGenericCell.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStaticCellLocator.h>
#include <vtkTriangleFilter.h>

#include <cmath>
#include <vector>

void BuildRimOffsetBand(vtkPolyData* surface, vtkPoints* rim, float offset, float width, const float direction[3],
                        vtkPolyData* out) {
  if (!surface || !rim || !out || surface->GetNumberOfPolys() == 0 || rim->GetNumberOfPoints() < 3) return;
  // Beyond the rim the surface's own continuation, inside it the surface itself: no reference
  // steers either side, so a wall and a shoulder margin both keep their slope.
  vtkNew<vtkPolyData> outer;
  vtkNew<vtkPolyData> inner;
  BuildLoopBand(surface, rim, width, nullptr, false, false, 1, 2, outer);
  BuildLoopBand(surface, rim, -width, nullptr, false, true, 1, 2, inner);
  std::vector<vtkPolyData*> parts{outer, inner};
  vtkNew<vtkPolyData> band;
  AppendMeshes(parts, band, false, false, false);
  if (band->GetNumberOfPoints() == 0) return;
  vtkNew<vtkPoints> moved;
  moved->SetDataTypeToDouble();
  moved->SetNumberOfPoints(band->GetNumberOfPoints());
  for (vtkIdType i = 0; i < band->GetNumberOfPoints(); ++i) {
    double p[3];
    band->GetPoint(i, p);
    for (int k = 0; k < 3; ++k) p[k] += offset * direction[k];
    moved->SetPoint(i, p);
  }
  out->Initialize();
  out->SetPoints(moved);
  out->SetPolys(band->GetPolys());
}

void ClipMeshBySurfaceAlongDirection(vtkPolyData* mesh, vtkPolyData* band, const float direction[3], bool insideOut,
                                     float offset, vtkPolyData* out) {
  if (!mesh || !out) return;
  if (!band || band->GetNumberOfPolys() == 0 || mesh->GetNumberOfPoints() == 0) {
    if (out != mesh) out->DeepCopy(mesh);
    return;
  }
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(band);
  triangles->PassLinesOff();
  triangles->PassVertsOff();
  triangles->Update();
  vtkPolyData* surface = triangles->GetOutput();
  const xMeshRayCaster caster(surface);
  vtkNew<vtkStaticCellLocator> locator;
  locator->SetDataSet(surface);
  locator->BuildLocator();
  double bounds[6];
  surface->GetBounds(bounds);
  const double reach = 2.0 * std::sqrt((bounds[1] - bounds[0]) * (bounds[1] - bounds[0]) +
                                       (bounds[3] - bounds[2]) * (bounds[3] - bounds[2]) +
                                       (bounds[5] - bounds[4]) * (bounds[5] - bounds[4])) +
                       1.0;
  double forward[3] = {direction[0], direction[1], direction[2]};
  double backward[3] = {-direction[0], -direction[1], -direction[2]};

  // The height of every point above the band along the direction, read where its line along the
  // direction meets the band (the nearer crossing of the two ways), else at the band's nearest point.
  vtkNew<vtkDoubleArray> height;
  height->SetName("BandHeight");
  height->SetNumberOfTuples(mesh->GetNumberOfPoints());
  vtkNew<vtkGenericCell> cell;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    for (int k = 0; k < 3; ++k) p[k] += offset * direction[k];
    double up[3];
    double down[3];
    const bool hitUp = caster.CastRay(p, forward, up, reach);
    const bool hitDown = caster.CastRay(p, backward, down, reach);
    double value = 0.0;
    if (hitUp || hitDown) {
      double tUp = 0.0;
      double tDown = 0.0;
      for (int k = 0; k < 3; ++k) {
        tUp += (up[k] - p[k]) * forward[k];
        tDown += (p[k] - down[k]) * forward[k];
      }
      value = (hitUp && (!hitDown || tUp < tDown)) ? -tUp : tDown;
    } else {
      double closest[3];
      vtkIdType cellId = -1;
      int subId = 0;
      double distance2 = 0.0;
      locator->FindClosestPoint(p, closest, cell, cellId, subId, distance2);
      for (int k = 0; k < 3; ++k) value += (p[k] - closest[k]) * forward[k];
    }
    height->SetValue(i, value);
  }

  vtkNew<vtkPolyData> scored;
  scored->SetPoints(mesh->GetPoints());
  scored->SetPolys(mesh->GetPolys());
  scored->GetPointData()->SetScalars(height);
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputData(scored);
  clip->SetValue(0.0);
  clip->SetInsideOut(insideOut);
  clip->Update();
  vtkNew<vtkTriangleFilter> result;
  result->SetInputConnection(clip->GetOutputPort());
  result->PassLinesOff();
  result->PassVertsOff();
  result->Update();
  vtkPolyData* kept = result->GetOutput();
  kept->GetPointData()->RemoveArray("BandHeight");
  out->DeepCopy(kept);
}
