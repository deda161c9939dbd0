#pragma once
// A connector's full connection tube closed into a solid for CGAL: each open end gets a fan
// about its centroid, and the whole is oriented to bound its volume.  The peer tests and the
// unit bridge benchmark unite it with the crowns as the reference of a unit bridge.

#include "xCgalJudges.h"
#include "xCrownConnector.h"

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

namespace vltest {

inline CgalMesh CappedConnectionTube(vtkPolyData* tube) {
  // Points column by column, rows 1 .. SplineSamples - 2 of the grid in each.
  const int columns = xCrownConnector::ContourResolution, rows = xCrownConnector::SplineSamples - 2;
  vtkNew<vtkPolyData> closed;
  closed->DeepCopy(tube);
  vtkPoints* points = closed->GetPoints();
  vtkCellArray* polys = closed->GetPolys();
  for (int row : {0, rows - 1}) {
    double centre[3] = {0, 0, 0};
    for (int i = 0; i < columns; ++i) {
      double p[3];
      points->GetPoint(i * rows + row, p);
      for (int k = 0; k < 3; ++k) centre[k] += p[k] / columns;
    }
    const vtkIdType c = points->InsertNextPoint(centre);
    for (int i = 0; i < columns; ++i) {
      // Each cap runs against the tube's own edges along its end.
      const vtkIdType here = i * rows + row, next = ((i + 1) % columns) * rows + row;
      const vtkIdType fan[3] = {c, row == 0 ? next : here, row == 0 ? here : next};
      polys->InsertNextCell(3, fan);
    }
  }
  CgalMesh mesh = cgaljudge::ToMesh(closed);
  if (cgaljudge::IsClosed(mesh)) cgaljudge::OrientToBoundAVolume(mesh);
  return mesh;
}

}  // namespace vltest
