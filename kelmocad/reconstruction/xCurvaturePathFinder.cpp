/*
 * Runs one Dijkstra search over a private mesh whose points are weighted by how concave the
 * surface is. The constructor does the costly part once: curvature, then weights, then the wiring
 * of the search to the mesh. Each FindPath call afterwards changes only the two end points and
 * updates, so one object can serve many queries. Changes made to the label's mesh later do not
 * reach it.
 */
#include "xCurvaturePathFinder.h"

#include "xDijkstraGraphGeodesicPath.h"
#include "xMeshLabel.h"

#include <vtkCurvatures.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

#include <algorithm>

xCurvaturePathFinder::xCurvaturePathFinder(const xMeshLabel& label)
    : mesh(vtkSmartPointer<vtkPolyData>::New()), path(vtkSmartPointer<xDijkstraGraphGeodesicPath>::New()) {
  vtkNew<vtkPolyData> copy;
  copy->SetPoints(label.GetMesh()->GetPoints());
  copy->SetPolys(label.GetMesh()->GetPolys());
  vtkNew<vtkCurvatures> curvatures;
  curvatures->SetInputData(copy);
  curvatures->SetCurvatureTypeToMinimum();
  curvatures->Update();
  // The deep copy parts the result from the filter and from the point and cell arrays borrowed
  // from the label.
  mesh->DeepCopy(curvatures->GetOutput());
  vtkDataArray* minimum = mesh->GetPointData()->GetArray("Minimum_Curvature");
  const vtkIdType n = mesh->GetNumberOfPoints();
  auto named = vtkSmartPointer<vtkFloatArray>::New();
  named->SetName("CurvatureMin");
  named->SetNumberOfValues(n);
  // The path's weight: 1 on flat or convex ground, growing with the concavity (its edges cost
  // length / weight^2).
  auto weight = vtkSmartPointer<vtkFloatArray>::New();
  weight->SetName("PathWeight");
  weight->SetNumberOfValues(n);
  for (vtkIdType i = 0; i < n; ++i) {
    const double k = minimum ? minimum->GetTuple1(i) : 0.0;
    named->SetValue(i, float(k));
    // A curvature of -2 gives weight 3, so an edge costs a ninth of its length; 1.5 gives weight 1
    // and the full length.
    weight->SetValue(i, float(1.0 + std::max(0.0, -k)));
  }
  if (minimum) mesh->GetPointData()->RemoveArray("Minimum_Curvature");
  mesh->GetPointData()->AddArray(named);
  mesh->GetPointData()->SetScalars(weight);
  path->SetInputData(mesh);
  path->UseScalarWeightsOn();
  path->StopWhenEndReachedOn();
}

xCurvaturePathFinder::~xCurvaturePathFinder() = default;

std::vector<vtkIdType> xCurvaturePathFinder::FindPath(vtkIdType start, vtkIdType end) {
  std::vector<vtkIdType> ids;
  const vtkIdType n = mesh->GetNumberOfPoints();
  if (start < 0 || end < 0 || start >= n || end >= n) return ids;
  path->SetStartVertex(start);
  path->SetEndVertex(end);
  path->Update();
  vtkIdList* list = path->GetIdList();
  for (vtkIdType i = 0; list && i < list->GetNumberOfIds(); ++i) ids.push_back(list->GetId(i));
  return ids;
}
