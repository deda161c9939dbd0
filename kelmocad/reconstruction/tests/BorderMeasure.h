#pragma once
// The open border of a mesh as VTK's feature edges find it: its edges, their total length, the
// loops they form and the non-manifold edges beside them; what the border smoothing tests judge.

#include "MeshChecks.h"

#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cmath>

namespace vltest {

struct BorderMeasure {
  vtkSmartPointer<vtkPolyData> edges;
  double length = 0;
  vtkIdType loops = 0;
  vtkIdType nonManifold = 0;
};

inline BorderMeasure MeasureBorder(vtkPolyData* mesh) {
  BorderMeasure border;
  border.edges = BoundaryEdges(mesh);
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < border.edges->GetNumberOfCells(); ++c) {
    border.edges->GetCellPoints(c, ids);
    double a[3], b[3];
    border.edges->GetPoint(ids->GetId(0), a);
    border.edges->GetPoint(ids->GetId(1), b);
    border.length += std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
  }
  border.loops = BoundaryLoops(mesh)->GetNumberOfLines();
  border.nonManifold = OpenEdgeCount(mesh, kWithNonManifold) - border.edges->GetNumberOfLines();
  return border;
}

}  // namespace vltest
