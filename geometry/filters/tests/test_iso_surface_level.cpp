// Grid values on the contour level: flying edges makes triangles of no area there (three
// crossings at one grid point), which KeepValuesOffLevel prevents without moving the surface.
#include "xIsoSurface.h"

#include <gtest/gtest.h>

#include <vtkCell.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTriangle.h>

#include <cmath>

namespace {

// A ball of radius 4 round the centre of a 0.5 mm grid, as a signed distance (material above 0):
// the six grid points at the ball's poles lie exactly on the level.
vtkNew<vtkImageData> Ball() {
  vtkNew<vtkImageData> image;
  image->SetDimensions(25, 25, 25);
  image->SetSpacing(0.5, 0.5, 0.5);
  image->AllocateScalars(VTK_DOUBLE, 1);
  auto* values = static_cast<double*>(image->GetScalarPointer());
  const auto d = [](int i) { return 0.5 * i - 6.0; };
  for (int z = 0, i = 0; z < 25; ++z)
    for (int y = 0; y < 25; ++y)
      for (int x = 0; x < 25; ++x, ++i) values[i] = 4.0 - std::sqrt(d(x) * d(x) + d(y) * d(y) + d(z) * d(z));
  return image;
}

struct Surface {
  long long needles = 0;  // triangles whose float corners span no area
  double farthest = 0;    // the largest distance of a vertex from the sphere
};

Surface Measure(vtkImageData* image) {
  vtkNew<vtkPolyData> mesh;
  EXPECT_TRUE(ExtractIsoSurface(image, 0.0f, mesh));
  Surface s;
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    double p[3][3];
    for (int k = 0; k < 3; ++k) {
      mesh->GetPoint(mesh->GetCell(c)->GetPointId(k), p[k]);
      for (double& v : p[k]) v = static_cast<float>(v);
    }
    if (vtkTriangle::TriangleArea(p[0], p[1], p[2]) < 1e-10) ++s.needles;
  }
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    s.farthest = std::max(s.farthest, std::abs(std::hypot(p[0] - 6, p[1] - 6, p[2] - 6) - 4.0));
  }
  return s;
}

}  // namespace

TEST(IsoSurfaceLevel, ValuesKeptOffTheLevelLeaveNoNeedlesAndTheSurfaceInPlace) {
  vtkNew<vtkImageData> image = Ball();
  const Surface before = Measure(image);
  EXPECT_GT(before.needles, 0) << "the poles on the level give needles";

  auto* values = static_cast<double*>(image->GetScalarPointer());
  const long long count = image->GetNumberOfPoints();
  EXPECT_EQ(KeepValuesOffLevel(values, count, 0.0, 1e-3 * 0.5), 6) << "the six poles";
  image->Modified();
  const Surface after = Measure(image);
  EXPECT_EQ(after.needles, 0);
  EXPECT_LT(after.farthest, before.farthest + 1e-3);

  // Values off the level, a zero gap and no values change nothing.
  EXPECT_EQ(KeepValuesOffLevel(values, count, 0.0, 1e-3 * 0.5), 0);
  EXPECT_EQ(KeepValuesOffLevel(values, count, 0.0, 0.0), 0);
  EXPECT_EQ(KeepValuesOffLevel(nullptr, count, 0.0, 1.0), 0);
}
