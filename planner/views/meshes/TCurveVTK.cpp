/*
 * Shows a list of points as a capped, triangulated tube. The points that pass the checks in
 * BuildTube are kept as a flat x, y, z list, so a new radius can be applied without asking for
 * them again. Rebuild makes the whole mesh anew from that list and the radius and hands it to the
 * base class, or takes mesh and actor away when there is nothing to draw.
 */
#include "TCurveVTK.h"

#include "PlannerGlobals.h"
#include "TRawData.h"

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkTriangleFilter.h>
#include <vtkTubeFilter.h>

#include <cmath>

namespace {

constexpr int kTubeSides = 18;

// A tube 2.5 mm thick in model units (millimetres when no volume is loaded).
double DefaultRadius() {
  const double diameter = 2.5;
  return (xRawDataGlobal ? xRawDataGlobal->MmToModel(diameter) : diameter) / 2.0;
}

}  // namespace

TCurveVTK::TCurveVTK(vtkRenderer* renderer) : TPolyObjectVTK(renderer), radius(DefaultRadius()) {
  vtkProperty* property = GetActor()->GetProperty();
  property->SetSpecular(1.0);
  property->SetSpecularPower(140);  // VTK limits the power to 128
}

TCurveVTK::~TCurveVTK() = default;

void TCurveVTK::SetPoints(int count, const double* points, double r) { BuildTube(count, points, r); }

void TCurveVTK::BuildTube(int count, const double* points, double r) {
  curvePoints.clear();
  if (points) {
    for (int i = 0; i < count; ++i) {
      const double* p = points + 3 * i;
      // A point that is not finite is left out, which joins its two neighbours directly.
      if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) continue;
      const size_t n = curvePoints.size();
      // Consecutive coincident points give vtkTubeFilter a segment without direction. Only exact
      // repeats of the last kept point go: A, A, B, A becomes A, B, A.
      if (n >= 3 && p[0] == curvePoints[n - 3] && p[1] == curvePoints[n - 2] && p[2] == curvePoints[n - 1])
        continue;
      curvePoints.insert(curvePoints.end(), p, p + 3);
    }
  }
  radius = r;
  Rebuild();
}

void TCurveVTK::Rebuild() {
  const vtkIdType count = static_cast<vtkIdType>(curvePoints.size() / 3);
  // Written as !(radius > 0) so that NaN is refused along with zero and negative values.
  if (count < 2 || !(radius > 0) || !std::isfinite(radius)) {
    hasTube = false;
    SetMesh(nullptr);
    DetachActor();
    return;
  }
  vtkNew<vtkPoints> points;
  // vtkPoints stores floats by default, which would round the coordinates.
  points->SetDataTypeToDouble();
  points->SetNumberOfPoints(count);
  for (vtkIdType i = 0; i < count; ++i) points->SetPoint(i, &curvePoints[static_cast<size_t>(3 * i)]);
  vtkNew<vtkCellArray> lines;
  lines->InsertNextCell(count);
  for (vtkIdType i = 0; i < count; ++i) lines->InsertCellPoint(i);
  vtkNew<vtkPolyData> polyline;
  polyline->SetPoints(points);
  polyline->SetLines(lines);

  vtkNew<vtkTubeFilter> tube;
  tube->SetInputData(polyline);
  tube->SetNumberOfSides(kTubeSides);
  tube->CappingOn();
  tube->SetRadius(radius);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(tube->GetOutputPort());
  // The caps come with points of their own; merging them with the wall's makes the tube a
  // closed surface.
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(triangles->GetOutputPort());
  clean->PointMergingOn();
  // With tolerance 0 only points at the same position merge, so fine detail is not collapsed.
  clean->SetTolerance(0);
  clean->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->ShallowCopy(clean->GetOutput());
  hasTube = mesh->GetNumberOfCells() > 0;
  SetMesh(mesh);
  AttachActor();
}

void TCurveVTK::ClearTube() {
  // The empty list sends Rebuild into its early exit; the radius stays as it was.
  curvePoints.clear();
  Rebuild();
}

void TCurveVTK::SetRadius(double r) {
  radius = r;
  // Without points only the number is stored, and the next SetPoints replaces it with its own r.
  if (!curvePoints.empty()) Rebuild();
  ResetCutCache();
}

void TCurveVTK::SetColorAndVisibility(double r, double g, double b, int visible) {
  SetColor(r, g, b);
  SetVisible(visible);
}
