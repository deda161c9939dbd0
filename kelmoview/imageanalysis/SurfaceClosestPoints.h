#pragma once
// SurfaceClosestPoints: the point of a triangle mesh closest to a query point, exactly (the
// closest point on the closest triangle, not the nearest vertex).
//
// The triangles are binned once in a uniform grid by their bounding boxes (about one triangle per
// bin); a query visits the bins in growing shells around its own and stops as soon as no bin
// left can hold anything nearer than the best found.  Built for best fit's iterative closest
// points, which asks a few thousand times of a surface of some thousand triangles: the build is
// one pass over the triangles and a query touches a handful of them.
//
// Polygons of more than three corners are split into fans; lines and vertices are left out.
// Immutable once built: queries from any number of threads.

#include <vector>

class vtkPolyData;

namespace vl::registration {

class SurfaceClosestPoints {
 public:
  explicit SurfaceClosestPoints(vtkPolyData* surface);

  bool Empty() const { return triangles.empty(); }
  // The closest point of the surface to `p` in `closest`; answers its squared distance (and
  // leaves `closest` as `p`, answering -1, for an empty surface).
  double Closest(const double p[3], double closest[3]) const;

 private:
  std::vector<double> corners;      // 9 per triangle
  std::vector<double> boxes;        // 6 per triangle: low and high x, y, z
  std::vector<int> triangles;       // triangle numbers, bin after bin
  std::vector<int> binStart;        // where each bin's triangles start in `triangles`, one more at the end
  double low[3] = {0, 0, 0};        // the grid's corner
  double binSize[3] = {1, 1, 1};
  int dims[3] = {0, 0, 0};

  int BinOf(double coordinate, int axis) const;
};

}  // namespace vl::registration
