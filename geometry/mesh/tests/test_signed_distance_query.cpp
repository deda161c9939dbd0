// Signed distances to a cube next to its faces, edges and corners, on the surface, and from many
// threads at once.

#include "xSignedDistanceQuery.h"
#include "xThreadSlotPool.h"
#include "xTestMeshes.h"

#include <gtest/gtest.h>

#include <vtkSMPTools.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>

namespace {

vtkSmartPointer<vtkPolyData> UnitCube() {
  // [0, 1]^3, triangles counter-clockwise seen from outside.
  return xtest::MeshOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                       {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                        {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}});
}

}  // namespace

TEST(SignedDistanceQuery, FacesEdgesAndCornersOfACubeGetTheirSide) {
  auto cube = UnitCube();
  xSignedDistanceQuery query(cube);
  struct Case {
    double p[3];
    double distance;
    double closest[3];
  };
  const double s2 = std::sqrt(2.0), s3 = std::sqrt(3.0);
  const Case cases[] = {
      {{0.3, 0.4, 1.5}, 0.5, {0.3, 0.4, 1.0}},            // above the middle of the top
      {{0.3, 0.4, 0.8}, -0.2, {0.3, 0.4, 1.0}},           // just below it
      {{1.2, 0.5, 1.2}, 0.2 * s2, {1.0, 0.5, 1.0}},       // beyond an edge
      {{0.95, 0.5, 0.97}, -0.03, {0.95, 0.5, 1.0}},       // just inside near that edge
      {{1.1, 1.1, 1.1}, 0.1 * s3, {1.0, 1.0, 1.0}},       // beyond a corner
      {{-0.2, -0.1, -0.3}, std::sqrt(0.14), {0, 0, 0}},   // beyond the opposite corner
      {{0.98, 0.99, 0.97}, -0.01, {0.98, 1.0, 0.97}},     // just inside near a corner
      {{0.0, 0.0, 0.0}, 0.0, {0.0, 0.0, 0.0}},            // a corner itself
      {{0.5, 0.25, 0.0}, 0.0, {0.5, 0.25, 0.0}},          // on a face
  };
  for (const Case& c : cases) {
    double closest[3];
    const double d = query.SignedDistance(c.p, closest, 0);
    EXPECT_NEAR(d, c.distance, 1e-6) << c.p[0] << " " << c.p[1] << " " << c.p[2];
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(closest[a], c.closest[a], 1e-6);
    if (c.distance == 0.0) {
      EXPECT_FALSE(std::signbit(d)) << "positive zero on the surface";
    }
  }
  double closest[3];
  const double p[3] = {2, 2, 2};
  EXPECT_EQ(query.SignedDistance(p, closest, query.GetSlotCount()), DBL_MAX);
  vtkNew<vtkPolyData> empty;
  xSignedDistanceQuery none(empty);
  EXPECT_EQ(none.SignedDistance(p, closest, 0), DBL_MAX);
  EXPECT_EQ(closest[0], 2.0);
}

// The exact signed distance to [0, 1]^3 judges a lattice of points round the cube, many of
// them with their closest point on an edge or at a corner, where the side is decided by the
// candidate normals of the feature.
TEST(SignedDistanceQuery, ALatticeRoundTheCubeMatchesTheExactBoxDistance) {
  auto cube = UnitCube();
  xSignedDistanceQuery query(cube);
  const auto exact = [](const double p[3]) {
    double outside = 0, inside = -DBL_MAX;
    for (int a = 0; a < 3; ++a) {
      const double d = std::max(-p[a], p[a] - 1.0);  // beyond the slab along axis a
      outside += d > 0 ? d * d : 0.0;
      inside = std::max(inside, d);
    }
    return outside > 0 ? std::sqrt(outside) : inside;
  };
  int wrongSide = 0, count = 0;
  for (int i = -3; i <= 13; ++i)
    for (int j = -3; j <= 13; ++j)
      for (int k = -3; k <= 13; ++k) {
        const double p[3] = {0.1 * i + 0.013, 0.1 * j - 0.007, 0.1 * k + 0.003};
        double closest[3];
        const double d = query.SignedDistance(p, closest, 0);
        const double expected = exact(p);
        ++count;
        if ((d < 0) != (expected < 0)) ++wrongSide;
        EXPECT_NEAR(d, expected, 1e-6) << p[0] << " " << p[1] << " " << p[2];
      }
  EXPECT_EQ(wrongSide, 0) << "of " << count;
}

TEST(SignedDistanceQueryThreads, ConcurrentQueriesOnTheirOwnSlotsAgreeWithOneThread) {
  auto sphere = xtest::Sphere(3.0, 40);
  xSignedDistanceQuery query(sphere);
  const vtkIdType n = 4000;
  auto sample = [](vtkIdType i, double p[3]) {
    p[0] = std::sin(0.37 * i) * 5.0;
    p[1] = std::cos(0.11 * i) * 5.0;
    p[2] = std::sin(0.05 * i + 1.0) * 5.0;
  };
  std::vector<double> serial(static_cast<size_t>(n)), parallel(static_cast<size_t>(n));
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3], c[3];
    sample(i, p);
    serial[static_cast<size_t>(i)] = query.SignedDistance(p, c, 0);
  }
  xThreadSlotPool pool;
  vtkSMPTools::For(0, n, 64, [&](vtkIdType b, vtkIdType e) {
    const int slot = pool.Acquire();
    for (vtkIdType i = b; i < e; ++i) {
      double p[3], c[3];
      sample(i, p);
      parallel[static_cast<size_t>(i)] = query.SignedDistance(p, c, slot);
    }
    pool.Release(slot);
  });
  EXPECT_EQ(serial, parallel);
  int inside = 0;
  for (double d : serial) inside += d < 0 ? 1 : 0;
  EXPECT_GT(inside, 0);
}
