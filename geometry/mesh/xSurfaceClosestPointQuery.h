#pragma once
// xSurfaceClosestPointQuery: the nearest surface point of a triangle mesh and the signed
// distance to it, for many threads at once.  The record holds the mesh's vertex adjacency, a
// vtkCellLocator2 over its triangles, a float copy of its points, its triangles and their unit
// normals, and one scratch triangle per query slot (an xThreadSlotPool's slot count), so that
// queries with different slots may run at the same time.
//
// The sign follows the triangles' winding (counter-clockwise seen from outside): a point lies
// behind the surface when it is on the inner side of the closest feature's pseudo-normal, the
// face normal inside a triangle, the sum of the two face normals on an edge and the angle-
// weighted vertex normal at a corner (barycentric weights below 1e-6 count as zero).  These
// normals give the right side for every point near a closed, consistently oriented mesh.
//
// The record does not observe its mesh: build a new one after the mesh changed.  Only the
// mesh's triangles are located; a mesh with other polygons is located as having none.

#include <vtkSmartPointer.h>
#include <vtkType.h>

#include <memory>
#include <vector>

class vtkCellLocator2;
class vtkPolyData;
class vtkTriangle;
class xMeshTopology;

class xSurfaceClosestPointQuery {
 public:
  explicit xSurfaceClosestPointQuery(vtkPolyData* mesh);
  ~xSurfaceClosestPointQuery();
  xSurfaceClosestPointQuery(const xSurfaceClosestPointQuery&) = delete;
  xSurfaceClosestPointQuery& operator=(const xSurfaceClosestPointQuery&) = delete;

  int GetSlotCount() const { return static_cast<int>(scratch.size()); }

  // Writes the closest surface point and returns the distance to it, negative behind the
  // surface.  A mesh without triangles, or a slot outside [0, GetSlotCount()), gives the
  // largest double and closest = point.
  double FindClosestPoint(const double point[3], double closest[3], int slot) const;

 private:
  vtkSmartPointer<vtkPolyData> mesh;
  std::unique_ptr<xMeshTopology> topology;
  vtkSmartPointer<vtkCellLocator2> locator;
  std::vector<float> points;
  std::vector<vtkIdType> polys;
  std::vector<float> cellNormals;
  // Cell ids of the mesh count its vertices and lines before its polygons.
  vtkIdType firstPoly = 0;
  std::vector<vtkSmartPointer<vtkTriangle>> scratch;
};
