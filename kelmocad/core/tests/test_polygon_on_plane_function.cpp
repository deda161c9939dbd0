// The polygon-on-plane function: signed in-plane distance on a tilted plane, segments, gradient
// against finite differences, the distance image's extent and values, and the band mesh.

#include "xPolygonOnPlaneFunction.h"

#include <gtest/gtest.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cmath>

namespace {

// The square (-1, -1) .. (1, 1) in the plane frame, placed on the plane through origin with
// normal.  u and v are the world directions of the frame's x and y.
struct TiltedSquare {
  double origin[3] = {3, -2, 5};
  double normal[3] = {0, 1 / std::sqrt(2.0), 1 / std::sqrt(2.0)};
  // u, v and normal are perpendicular unit vectors with u x v = normal, so the a, b and h given to
  // World are true distances. Changing one of them means changing the others.
  double u[3] = {1, 0, 0};
  double v[3] = {0, 1 / std::sqrt(2.0), -1 / std::sqrt(2.0)};
  vtkNew<xPolygonOnPlaneFunction> function;

  TiltedSquare() {
    vtkNew<vtkPoints> square;
    // Four corners without repeating the first. The function closes the outline itself, which is
    // why its polygon has five points while the vertex count stays 4.
    for (const auto& c : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
      double p[3];
      World(c.first, c.second, 0, p);
      square->InsertNextPoint(p);
    }
    function->SetPolygon(square, origin, normal);
  }
  // origin + a u + b v + h normal.
  void World(double a, double b, double h, double out[3]) const {
    for (int i = 0; i < 3; ++i) out[i] = origin[i] + a * u[i] + b * v[i] + h * normal[i];
  }
  double At(double a, double b, double h) {
    double x[3];
    World(a, b, h, x);
    return function->EvaluateFunction(x);
  }
};

TEST(PolygonOnPlaneFunction, SignedInPlaneDistanceIgnoresHeight) {
  TiltedSquare s;
  // The nearest side lies at a = 1, so the distance is 0.5, negative because the point is inside.
  EXPECT_NEAR(s.At(0.5, 0, 0), -0.5, 1e-5);
  EXPECT_NEAR(s.At(0.5, 0, 100), -0.5, 1e-4);  // far above the interior
  EXPECT_NEAR(s.At(3, 0, -7), 2.0, 1e-4);
  EXPECT_NEAR(s.At(2, 2, 0), std::sqrt(2.0), 1e-5);  // nearest is a corner
  EXPECT_NEAR(s.At(1, 0.3, 0), 0.0, 1e-5);
  EXPECT_EQ(s.function->GetVertexCount(), 4);
  EXPECT_EQ(s.function->GetPolygon()->GetNumberOfPoints(), 5);  // closed
  EXPECT_STREQ(s.function->GetClassName(), "xPolygonOnPlaneFunction");
  EXPECT_TRUE(s.function->IsA("vtkImplicitFunction"));
}

// Two vertices enclose no area, so there is no inside: points on either side of the segment get
// positive distances, 0.5 and 0.25. The band has no wall to build and comes out empty.
TEST(PolygonOnPlaneFunction, TwoVerticesAreASegmentWithoutBand) {
  vtkNew<xPolygonOnPlaneFunction> f;
  vtkNew<vtkPoints> segment;
  segment->InsertNextPoint(-1, 0, 0);
  segment->InsertNextPoint(1, 0, 0);
  const double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
  f->SetPolygon(segment, origin, normal);
  double x[3] = {0, 0.5, 0};
  EXPECT_NEAR(f->EvaluateFunction(x), 0.5, 1e-6);
  double y[3] = {0, -0.25, 0};
  EXPECT_NEAR(f->EvaluateFunction(y), 0.25, 1e-6);
  vtkNew<vtkPolyData> band;
  const float point[3] = {0, 0, 0};
  f->BuildBandMesh(band, point, 2.f);
  EXPECT_EQ(band->GetNumberOfPoints(), 0);
}

TEST(PolygonOnPlaneFunction, GradientPointsOutwardAndMatchesFiniteDifferences) {
  TiltedSquare s;
  // Two points inside and two outside, each with a single nearest boundary point. (0.5, 0.1) is
  // 0.5 from one side and 0.9 from the next, and (1.5, 1.8) is nearest to a corner. On a diagonal
  // of the square two sides would be equally near and the gradient would not be defined.
  for (const auto& ab : {std::pair{0.5, 0.1}, {2.0, 0.4}, {-0.2, -0.7}, {1.5, 1.8}}) {
    double x[3], g[3];
    s.World(ab.first, ab.second, 0.3, x);
    s.function->EvaluateGradient(x, g);
    EXPECT_NEAR(std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]), 1.0, 1e-5);
    for (int i = 0; i < 3; ++i) {
      const double h = 1e-3;
      double a[3] = {x[0], x[1], x[2]}, b[3] = {x[0], x[1], x[2]};
      a[i] -= h;
      b[i] += h;
      // Central difference along a world axis. The steps also leave the tilted plane, so a
      // gradient with a part along the normal would disagree.
      const double fd = (s.function->EvaluateFunction(b) - s.function->EvaluateFunction(a)) / (2 * h);
      EXPECT_NEAR(g[i], fd, 1e-2) << "component " << i;
    }
  }
}

TEST(PolygonOnPlaneFunction, DistanceImageCoversTheBoundsAndAgrees) {
  TiltedSquare s;
  s.function->BuildDistanceImage(0.0, 0.1);
  vtkImageData* image = s.function->GetDistanceImage();
  ASSERT_NE(image, nullptr);
  double origin[3];
  image->GetOrigin(origin);
  EXPECT_NEAR(origin[0], -1.1, 1e-5);  // margin 0 still adds one pixel
  int dims[3];
  image->GetDimensions(dims);
  // The square is 2 wide, which makes 20 pixels of 0.1, and one more on each side gives 22.
  EXPECT_EQ(dims[0], 22);
  EXPECT_EQ(dims[2], 1);
  for (const auto& ab : {std::pair{0.33, 0.12}, {-0.91, 0.5}, {0.0, 1.05}}) {
    double x[3];
    s.World(ab.first, ab.second, 4.0, x);
    // The points sit 4 above the plane, so the image lookup has to drop the height as the function
    // does. The tolerance is half a pixel.
    EXPECT_NEAR(s.function->DistanceImageValue(x), s.function->EvaluateFunction(x), 0.05);
  }
}

TEST(PolygonOnPlaneFunction, BandMeshIsTheSideWallAtThePointsHeight) {
  TiltedSquare s;
  vtkNew<vtkPolyData> band;
  double p[3];
  s.World(0, 0, 1.0, p);
  const float point[3] = {float(p[0]), float(p[1]), float(p[2])};
  s.function->BuildBandMesh(band, point, 2.f);
  // Four corners appear once in a lower and once in an upper ring, giving 8 points; four side
  // walls of two triangles each give 8 polygons.
  ASSERT_EQ(band->GetNumberOfPoints(), 8);
  EXPECT_EQ(band->GetNumberOfPolys(), 8);
  for (vtkIdType i = 0; i < 8; ++i) {
    double q[3];
    band->GetPoint(i, q);
    double height = 0;
    for (int c = 0; c < 3; ++c) height += (q[c] - s.origin[c]) * s.normal[c];
    // The 2 passed in is the full height, centred on the point: at height 1 the wall runs from 0
    // to 2, with the lower ring stored first.
    EXPECT_NEAR(height, i < 4 ? 0.0 : 2.0, 1e-5) << i;
  }
}

}  // namespace
