#pragma once
// The top of a grooved block as a triangle mesh with point and cell normals: a plateau at z = 1
// for 1 <= |x| <= 2 with steep flanks down to z = 0 at |x| = 2.5, and a V groove from the plateau
// down to z = 0 at x = 0, over y in [-3, 3].  Its creases run along grid lines: convex at
// |x| = 2 and |x| = 1, concave at |x| = 2.5 and x = 0.

#include "../../mesh/tests/xTestMeshes.h"
#include "xMeshNormals.h"

#include <cmath>

namespace xtest {

inline double GrooveHeight(double x) {
  const double a = std::fabs(x);
  if (a >= 2.5) return 0.0;
  if (a >= 2.0) return (2.5 - a) * 2.0;
  if (a >= 1.0) return 1.0;
  return a;
}

// step divides 0.5, so that every crease lies on a grid line.
inline vtkSmartPointer<vtkPolyData> GroovedBlock(double step = 0.1) {
  const int n = static_cast<int>(std::lround(6.0 / step));
  auto mesh = Grid(n, n, step, -3.0, -3.0);
  vtkPoints* points = mesh->GetPoints();
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    p[2] = GrooveHeight(p[0]);
    points->SetPoint(i, p);
  }
  ComputeMeshNormals(mesh);
  return mesh;
}

}  // namespace xtest
