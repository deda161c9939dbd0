#include "xTubeImprint.h"

#include "RunCarveBoolean.h"
#include "xRimFans.h"

#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStaticCellLocator.h>

#include <algorithm>
#include <cmath>

namespace {

double Diagonal(vtkPolyData* mesh) {
  double b[6];
  mesh->GetBounds(b);
  return std::sqrt((b[1] - b[0]) * (b[1] - b[0]) + (b[3] - b[2]) * (b[3] - b[2]) + (b[5] - b[4]) * (b[5] - b[4]));
}

}  // namespace

bool ImprintTube(vtkPolyData* body, vtkPolyData* tube, vtkPolyData* out, vtkPolyData* curve,
                 const std::string& title, std::string& message) {
  message.clear();
  if (!body || !tube || !out) return false;
  vtkNew<vtkPolyData> closed, pieces, edges;
  CloseRimsWithFans(body, closed);
  const BooleanResult outcome =
      RunCarveBoolean(closed, tube, pieces, curve ? edges.Get() : nullptr, 5, true, title, false, false, nullptr, true);
  if (!outcome.ok) {
    message = outcome.message;
    if (out != body) out->DeepCopy(body);
    return false;
  }
  // Pieces of the body lie on its surface, the tube's and the fans' off it (but for their edges).
  vtkNew<vtkStaticCellLocator> locator;
  locator->SetDataSet(body);
  locator->BuildLocator();
  const double tolerance = std::max(1e-6 * Diagonal(body), 1e-9);
  const auto OnBody = [&locator, tolerance](const double p[3]) {
    double nearest[3], d2 = 0.0;
    vtkIdType cell = -1;
    int sub = 0;
    locator->FindClosestPoint(p, nearest, cell, sub, d2);
    return cell >= 0 && d2 <= tolerance * tolerance;
  };
  vtkNew<vtkCellArray> kept;
  for (const RimTriangle& t : MeshTriangles(pieces)) {
    double a[3], b[3], c[3];
    pieces->GetPoint(t[0], a);
    pieces->GetPoint(t[1], b);
    pieces->GetPoint(t[2], c);
    const double centre[3] = {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
    if (OnBody(centre)) kept->InsertNextCell({t[0], t[1], t[2]});
  }
  vtkNew<vtkPolyData> split;
  split->SetPoints(pieces->GetPoints());
  split->SetPolys(kept);
  // Drops the points only the tube and the fans used, and joins the pieces along the crossing:
  // each piece brings its own copy of the crossing's points, equal but for a float's rounding.
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputData(split);
  clean->PointMergingOn();
  clean->ToleranceIsAbsoluteOn();
  clean->SetAbsoluteTolerance(1e-6 * std::max(1.0, Diagonal(body)));
  clean->ConvertPolysToLinesOff();
  clean->ConvertLinesToPointsOff();
  clean->Update();
  out->DeepCopy(clean->GetOutput());
  if (curve && edges->GetNumberOfPoints() == 0) curve->Initialize();
  if (curve && edges->GetNumberOfPoints() > 0) {
    // The crossing on the fans is no part of the body.
    vtkNew<vtkCellArray> lines;
    vtkNew<vtkIdList> ids;
    vtkCellArray* source = edges->GetLines();
    if (source) {
      source->InitTraversal();
      while (source->GetNextCell(ids))
        for (vtkIdType k = 0; k + 1 < ids->GetNumberOfIds(); ++k) {
          double p[3], q[3];
          edges->GetPoint(ids->GetId(k), p);
          edges->GetPoint(ids->GetId(k + 1), q);
          const double middle[3] = {(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2};
          if (OnBody(middle)) lines->InsertNextCell({ids->GetId(k), ids->GetId(k + 1)});
        }
    }
    vtkNew<vtkPolyData> onBody;
    onBody->SetPoints(edges->GetPoints());
    onBody->SetLines(lines);
    vtkNew<vtkCleanPolyData> cleanCurve;
    cleanCurve->SetInputData(onBody);
    cleanCurve->PointMergingOn();
    cleanCurve->SetTolerance(0.0);
    cleanCurve->Update();
    curve->DeepCopy(cleanCurve->GetOutput());
  }
  return true;
}
