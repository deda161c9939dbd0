/*
 * Fills a grid with signed distances to a polygon's outline, spreading the rows over threads; each
 * row writes its own stretch of values, so no lock is needed.
 */
#include "xPolygonDistanceGrid.h"

#include "xMeshGeometry.h"

#include <vtkSMPTools.h>

#include <cmath>
#include <cstddef>

void SamplePolygonDistanceGrid(int count, const float* polygon, double x0, double y0, double step,
                               int nx, int ny, double* values) {
  if (!values || nx <= 0 || ny <= 0) return;
  vtkSMPTools::For(0, ny, [&](vtkIdType b, vtkIdType e) {
    for (vtkIdType y = b; y < e; ++y)
      for (int x = 0; x < nx; ++x) {
        const float p[3] = {static_cast<float>(x0 + x * step),
                            static_cast<float>(y0 + static_cast<double>(y) * step), 0.f};
        // The root turns a squared distance into a length; the inside test then supplies the sign.
        const double d = std::sqrt(static_cast<double>(PolygonDistance2F(count, polygon, p)));
        values[static_cast<std::size_t>(y) * static_cast<std::size_t>(nx) + static_cast<std::size_t>(x)] =
            PointInPolygonXY(count, polygon, p) ? -d : d;
      }
  });
}
