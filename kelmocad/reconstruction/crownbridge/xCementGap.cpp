#include "xCementGap.h"

#include "xCrownBottomParameters.h"
#include "xDistanceMapAligned.h"
#include "xImageRowPasses.h"
#include "xIsoSurface.h"
#include "xMeshCleaning.h"
#include "xMeshDecimation.h"
#include "xMeshFilterRunner.h"
#include "xMeshRegions.h"
#include "xReconstructionBottom.h"

#include <QCoreApplication>

#include <vtkCellArray.h>
#include <vtkClipPolyData.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkGenericCell.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkReverseSense.h>
#include <vtkStaticCellLocator.h>
#include <vtkTransform.h>
#include <vtkTriangle.h>

#include <algorithm>
#include <cmath>

namespace {

// +1 when the mesh's area-weighted normal leans along direction, -1 otherwise.
double FacingSign(vtkPolyData* mesh, const double direction[3]) {
  double sum = 0.0;
  vtkPoints* points = mesh->GetPoints();
  vtkCellArray* polys = mesh->GetPolys();
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  for (polys->InitTraversal(); polys->GetNextCell(n, ids);) {
    if (n != 3) continue;
    double a[3], b[3], c[3], normal[3];
    points->GetPoint(ids[0], a);
    points->GetPoint(ids[1], b);
    points->GetPoint(ids[2], c);
    double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    vtkMath::Cross(u, v, normal);
    sum += vtkMath::Dot(normal, direction);
  }
  return sum < 0.0 ? -1.0 : 1.0;
}

void Reverse(vtkPolyData* mesh) {
  vtkNew<vtkReverseSense> reverse;
  reverse->SetInputData(mesh);
  reverse->ReverseCellsOn();
  reverse->ReverseNormalsOff();
  reverse->Update();
  vtkNew<vtkPolyData> copy;
  copy->SetPoints(reverse->GetOutput()->GetPoints());
  copy->SetPolys(reverse->GetOutput()->GetPolys());
  mesh->ShallowCopy(copy);
}

// The die's "Weights" at every point of mesh, read at its nearest point on the die; also the
// points lying beneath the die within reach are put onto it.
void ReadWeightsAndLift(vtkPolyData* mesh, vtkPolyData* die, vtkFloatArray* dieWeights, double dieSign, double reach,
                        vtkDoubleArray* out) {
  vtkNew<vtkStaticCellLocator> locator;
  locator->SetDataSet(die);
  locator->BuildLocator();
  vtkNew<vtkGenericCell> cell;
  vtkPoints* points = mesh->GetPoints();
  out->SetNumberOfTuples(points->GetNumberOfPoints());
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3], q[3];
    points->GetPoint(i, p);
    vtkIdType cellId = -1;
    int subId = 0;
    double d2 = 0.0;
    locator->FindClosestPoint(p, q, cell, cellId, subId, d2);
    if (cellId < 0) {
      out->SetValue(i, -1.0);
      continue;
    }
    double pcoords[3], weights[8], dist2 = 0.0, closest[3];
    cell->EvaluatePosition(q, closest, subId, pcoords, dist2, weights);
    double w = 0.0;
    for (vtkIdType k = 0; k < std::min<vtkIdType>(cell->GetNumberOfPoints(), 8); ++k)
      w += weights[k] * dieWeights->GetValue(cell->GetPointId(k));
    out->SetValue(i, w);
    if (std::sqrt(d2) > reach || cell->GetNumberOfPoints() != 3) continue;
    double a[3], b[3], c[3], normal[3];
    cell->GetPoints()->GetPoint(0, a);
    cell->GetPoints()->GetPoint(1, b);
    cell->GetPoints()->GetPoint(2, c);
    vtkTriangle::ComputeNormal(a, b, c, normal);
    const double offset[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
    if (dieSign * vtkMath::Dot(offset, normal) < 0.0) points->SetPoint(i, q);
  }
  points->Modified();
}

}  // namespace

bool ApplyCementGap(const xCementGapInput& input, const xCrownBottomParameters& parameters, vtkPolyData* out) {
  vtkPolyData* top = input.topRegion;
  auto* dieWeights = input.die ? vtkFloatArray::SafeDownCast(input.die->GetPointData()->GetArray("Weights")) : nullptr;
  if (!top || !out || top->GetNumberOfPolys() == 0 || !dieWeights) return false;
  vtkNew<vtkPolyData> region;
  CleanMesh(top, region, false, false, false, "Mesh Clean");
  if (region->GetNumberOfPolys() == 0) return false;

  // The distance volume in the insertion frame: d is -x, so the rows walk against it and the
  // side opposite d needs no room for the tool.
  vtkNew<vtkImageData> volume;
  vtkNew<vtkTransform> frame;
  const float r = 0.5f * parameters.ToolDiameter;
  const float margins[6] = {r, 0.0f, r, r, r, r};
  const float gap = parameters.Offset != 0.0f ? parameters.Offset : 0.2f;
  const DistanceMapLimits limits = ComputeDistanceMapAligned(
      region, volume, frame, input.direction, parameters.Offset, margins, std::max(input.volumeSamples, 8), false,
      QCoreApplication::translate("xCrownBottom", "Crown Bottom Offset"));
  if (volume->GetNumberOfPoints() == 0) return false;

  // Nothing behind the surface along the insertion axis may lie nearer than the surface itself:
  // the crown could not be put on over it (undercuts blocked out, or tolerated up to a limit).
  LimitDistanceSlopeAlongRows(volume, parameters.AllowUndercuts ? parameters.UndercutsUpTo : 0.0);
  vtkDataArray* scalars = volume->GetPointData()->GetScalars();
  auto* values = static_cast<double*>(scalars->GetVoidPointer(0));
  for (vtkIdType i = 0; i < scalars->GetNumberOfTuples(); ++i) values[i] -= gap;
  scalars->Modified();

  if (parameters.ApplyTool) {
    vtkNew<vtkPolyData> milling;
    RunMeshJob(
        [&] {
          if (input.decimateBeforeMilling)
            DecimateMesh(region, milling, 0.75f, nullptr, false, "Mesh Simplify", 5.0f);
          else
            milling->DeepCopy(region);
          xReconstructionBottom::CompensateMillingTool(volume, frame, milling, input.millingPath, parameters,
                                                       limits.second - gap, input.tightSpacing);
        },
        true, QCoreApplication::translate("xCrownBottom", "Apply Milling Tool").toStdString());
  }

  vtkNew<vtkPolyData> surface;
  if (!ExtractIsoSurface(volume, 0.0f, surface)) return false;
  DecimateMesh(surface, surface, 0.25f, nullptr, true, "Mesh Simplify", 5.0f);
  vtkPoints* points = surface->GetPoints();
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    frame->TransformPoint(p, p);
    points->SetPoint(i, p);
  }
  points->Modified();
  CleanMesh(surface, surface, false, false, false, "Mesh Clean");

  // Trimmed back to the part over the die beyond the top loop (the level surface also wraps the
  // die's foot), points beneath the die lifted onto it.
  const double* spacing = volume->GetSpacing();
  const double reach = 2.0 * std::max({spacing[0], spacing[1], spacing[2]});
  vtkNew<vtkDoubleArray> beyond;
  beyond->SetName("Beyond");
  ReadWeightsAndLift(surface, input.die, dieWeights, FacingSign(input.die, input.direction), reach, beyond);
  for (vtkIdType i = 0; i < beyond->GetNumberOfTuples(); ++i)
    beyond->SetValue(i, beyond->GetValue(i) - static_cast<double>(input.topDistance));
  surface->GetPointData()->SetScalars(beyond);
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputData(surface);
  clip->SetValue(0.0);
  clip->Update();
  vtkNew<vtkPolyData> trimmed;
  CleanMesh(clip->GetOutput(), trimmed, false, false, false, "Mesh Clean");
  if (trimmed->GetNumberOfPolys() == 0) return false;

  // The one piece at the far end along the insertion direction.
  double b[6];
  trimmed->GetBounds(b);
  const double half = 0.5 * std::sqrt((b[1] - b[0]) * (b[1] - b[0]) + (b[3] - b[2]) * (b[3] - b[2]) +
                                      (b[5] - b[4]) * (b[5] - b[4]));
  float far[3];
  for (int k = 0; k < 3; ++k) far[k] = static_cast<float>(0.5 * (b[2 * k] + b[2 * k + 1]) + half * input.direction[k]);
  vtkNew<vtkPolyData> kept;
  ExtractRegionNearestPoint(trimmed, kept, far);
  if (kept->GetNumberOfPolys() == 0) return false;
  if (FacingSign(kept, input.direction) < 0.0) Reverse(kept);
  out->ShallowCopy(kept);
  return true;
}
