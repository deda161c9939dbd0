#pragma once
// xDijkstraGraphGeodesicPath: the shortest path over the edge graph of a mesh, VTK's Dijkstra
// filter under the program's name.  The output is one polyline of float points from the end
// vertex to the start vertex.

#include <vtkDijkstraGraphGeodesicPath.h>

class xDijkstraGraphGeodesicPath : public vtkDijkstraGraphGeodesicPath {
 public:
  static xDijkstraGraphGeodesicPath* New();
  vtkTypeMacro(xDijkstraGraphGeodesicPath, vtkDijkstraGraphGeodesicPath)

  xDijkstraGraphGeodesicPath(const xDijkstraGraphGeodesicPath&) = delete;
  void operator=(const xDijkstraGraphGeodesicPath&) = delete;

 protected:
  xDijkstraGraphGeodesicPath() = default;
  ~xDijkstraGraphGeodesicPath() override = default;
};
