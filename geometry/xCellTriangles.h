#pragma once
// xCellTriangles: the triangles that the 2D cells of one polygonal mesh cover, for tests that
// work on triangles (the collision filter's triangle test).  A triangle is itself; a strip gives
// its consecutive triples (triples that repeat a point are left out); a quad or larger polygon
// is triangulated by ear cutting the first time it is asked for, and kept, so that a polygon met
// by many box pairs is triangulated once and a concave polygon covers no more than itself.
// Vertices and lines cover no triangle.
//
// Reads the mesh as it is when asked; one object serves one thread and one unchanged mesh.

#include <vtkNew.h>
#include <vtkType.h>

#include <unordered_map>
#include <vector>

class vtkIdList;
class vtkPolyData;
class vtkPolygon;

class xCellTriangles {
 public:
  explicit xCellTriangles(vtkPolyData* mesh);
  ~xCellTriangles();
  xCellTriangles(const xCellTriangles&) = delete;
  xCellTriangles& operator=(const xCellTriangles&) = delete;

  // The triangles of cell `cell` as 9 coordinates each (the three corners in the mesh's space),
  // and how many there are through `count`; null with count 0 for a cell that covers none.
  // The pointer stays valid until the next call.
  const double* Get(vtkIdType cell, int& count);

 private:
  void Triangulate(vtkIdType n, const vtkIdType* ids, std::vector<double>& out);

  vtkPolyData* Mesh;
  bool OnlyTriangles = false;  // every cell a triangle: read three points, cache nothing
  double Single[9] = {};
  std::vector<double> Scratch;
  std::unordered_map<vtkIdType, std::vector<double>> Polygons;
  vtkNew<vtkPolygon> Polygon;
  vtkNew<vtkIdList> Corners;
};
