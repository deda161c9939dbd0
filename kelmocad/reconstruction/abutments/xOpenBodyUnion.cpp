#include "xOpenBodyUnion.h"

#include "RunCarveBoolean.h"
#include "xRimFans.h"

#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkStaticCellLocator.h>

#include <algorithm>
#include <cmath>

namespace {

// How far a lid's centre stands out of the body, in rim radii.
constexpr double kLift = 0.3;

}  // namespace

bool UniteOpenBody(vtkPolyData* body, vtkPolyData* solid, vtkPolyData* out, bool inDialog, const std::string& title,
                   std::string& message) {
  message.clear();
  if (!body || !solid || !out || body->GetNumberOfPolys() == 0) return false;
  vtkNew<vtkPolyData> closed, fans, united;
  // Raised lids: an abutment's rounded band ends flat in its rim's plane.
  CloseRimsWithFans(body, closed, fans, kLift);
  const BooleanResult outcome =
      RunCarveBoolean(closed, solid, united, nullptr, 0, inDialog, title, false, false, nullptr, true);
  if (!outcome.ok) {
    message = outcome.message;
    return false;
  }
  if (fans->GetNumberOfPolys() == 0) {
    out->DeepCopy(united);
    return true;
  }
  // The faces left of the fans lie on them; the body's and the solid's lie off them but for their
  // edges, so a face's centroid tells which it is.
  double b[6];
  closed->GetBounds(b);
  const double diagonal = std::sqrt((b[1] - b[0]) * (b[1] - b[0]) + (b[3] - b[2]) * (b[3] - b[2]) +
                                    (b[5] - b[4]) * (b[5] - b[4]));
  const double tolerance = std::max(1e-6 * diagonal, 1e-9);
  vtkNew<vtkStaticCellLocator> locator;
  locator->SetDataSet(fans);
  locator->BuildLocator();
  vtkNew<vtkCellArray> kept;
  for (const RimTriangle& t : MeshTriangles(united)) {
    double p[3][3];
    for (int k = 0; k < 3; ++k) united->GetPoint(t[k], p[k]);
    const double centre[3] = {(p[0][0] + p[1][0] + p[2][0]) / 3, (p[0][1] + p[1][1] + p[2][1]) / 3,
                              (p[0][2] + p[1][2] + p[2][2]) / 3};
    double nearest[3], d2 = 0.0;
    vtkIdType cell = -1;
    int sub = 0;
    locator->FindClosestPoint(centre, nearest, cell, sub, d2);
    if (cell < 0 || d2 > tolerance * tolerance) kept->InsertNextCell({t[0], t[1], t[2]});
  }
  if (kept->GetNumberOfCells() == 0) {
    message = "nothing of the body is left outside the solid";
    return false;
  }
  vtkNew<vtkPolyData> opened;
  opened->SetPoints(united->GetPoints());
  opened->SetPolys(kept);
  // Drops the fans' centres and the points only their faces used.
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputData(opened);
  clean->PointMergingOff();
  clean->ConvertPolysToLinesOff();
  clean->ConvertLinesToPointsOff();
  clean->Update();
  out->DeepCopy(clean->GetOutput());
  return true;
}
