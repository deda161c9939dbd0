#pragma once
// xCurvaturePathFinder: shortest paths over a mesh label's surface that prefer its concave
// creases (where margin lines run): a copy of the label's mesh with its per-point minimum
// curvature ("CurvatureMin", vtkCurvatures) and a Dijkstra edge path whose edges are cheaper
// the more concave the point they lead to.  The tuning values are kept for the margin tools.
//
// @warning GUI thread only.

#include <vtkSmartPointer.h>

#include <array>
#include <vector>

class vtkPolyData;
class xDijkstraGraphGeodesicPath;
class xMeshLabel;

class xCurvaturePathFinder {
 public:
  explicit xCurvaturePathFinder(const xMeshLabel& label);
  ~xCurvaturePathFinder();
  xCurvaturePathFinder(const xCurvaturePathFinder&) = delete;
  xCurvaturePathFinder& operator=(const xCurvaturePathFinder&) = delete;

  // The copy of the label's mesh (label frame) with "CurvatureMin".
  vtkPolyData* GetMesh() const { return mesh; }
  // The point ids of the cheapest path from start to end (end first); empty when none.
  std::vector<vtkIdType> FindPath(vtkIdType start, vtkIdType end);
  const std::array<double, 6>& GetParameters() const { return parameters; }

 private:
  vtkSmartPointer<vtkPolyData> mesh;
  vtkSmartPointer<xDijkstraGraphGeodesicPath> path;
  std::array<double, 6> parameters{3.0, 5.0, 0.1, 4, 10, 6.0};
};
