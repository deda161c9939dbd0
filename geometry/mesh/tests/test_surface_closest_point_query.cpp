// The closest-point query: distances and sides on a sphere (closed form) and on a torus, whose
// saddle-shaped inner rim is judged by the exact torus and VTK's own signed distance;
// queries from many threads with their own slots agree with one thread.

#include "xSurfaceClosestPointQuery.h"
#include "xThreadSlotPool.h"
#include "xTestMeshes.h"

#include <gtest/gtest.h>

#include <vtkImplicitPolyDataDistance.h>
#include <vtkMath.h>
#include <vtkMinimalStandardRandomSequence.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// Ring radius 3, tube radius 1, wound counter-clockwise seen from outside: (u, v) grid cells
// split along their diagonal, u about the z axis and v about the tube.
vtkSmartPointer<vtkPolyData> OutwardTorus(int nu, int nv) {
  std::vector<std::array<double, 3>> points;
  std::vector<std::array<vtkIdType, 3>> triangles;
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      const double u = 2 * vtkMath::Pi() * i / nu, v = 2 * vtkMath::Pi() * j / nv;
      points.push_back({(3 + std::cos(v)) * std::cos(u), (3 + std::cos(v)) * std::sin(u),
                        std::sin(v)});
    }
  auto id = [&](int i, int j) { return static_cast<vtkIdType>((i % nu) * nv + (j % nv)); };
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      triangles.push_back({id(i, j), id(i + 1, j), id(i + 1, j + 1)});
      triangles.push_back({id(i, j), id(i + 1, j + 1), id(i, j + 1)});
    }
  return xtest::MeshOf(points, triangles);
}

}  // namespace

TEST(SurfaceClosestPointQuery, SphereDistancesAreSignedByTheSide) {
  auto sphere = xtest::Sphere(2.0, 40);
  const xSurfaceClosestPointQuery query(sphere);
  ASSERT_GT(query.GetSlotCount(), 0);
  // Radii inside and outside, along directions that hit faces, edges and vertices (the poles).
  const double directions[][3] = {{0, 0, 1}, {1, 0, 0}, {0.6, 0.0, 0.8}, {0.36, 0.48, 0.8}};
  for (const double radius : {0.5, 1.7, 2.5, 6.0}) {
    for (const auto& d : directions) {
      const double p[3] = {radius * d[0], radius * d[1], radius * d[2]};
      double closest[3];
      const double distance = query.FindClosestPoint(p, closest, 0);
      const double onSurface = std::sqrt(closest[0] * closest[0] + closest[1] * closest[1] +
                                         closest[2] * closest[2]);
      EXPECT_NEAR(onSurface, 2.0, 0.01);  // the facets lie within 2 (1 - cos(pi / 40)) inside
      const double gap = std::sqrt(vtkMath::Distance2BetweenPoints(p, closest));
      EXPECT_NEAR(std::fabs(distance), gap, 1e-6) << radius;
      EXPECT_EQ(distance < 0, radius < 2.0) << radius;
    }
  }
}

TEST(SurfaceClosestPointQueryThreads, TorusSidesAgreeWithVtkSignedDistanceFromManyThreads) {
  auto torus = OutwardTorus(48, 24);
  const xSurfaceClosestPointQuery query(torus);
  vtkNew<vtkImplicitPolyDataDistance> reference;
  reference->SetInput(torus);

  vtkNew<vtkMinimalStandardRandomSequence> random;
  random->SetSeed(7);
  std::vector<double> samples;
  for (int i = 0; i < 3000; ++i) {
    for (int k = 0; k < 3; ++k) {
      samples.push_back(random->GetRangeValue(-5.0, 5.0) * (k == 2 ? 0.4 : 1.0));
      random->Next();
    }
  }
  const vtkIdType n = static_cast<vtkIdType>(samples.size() / 3);
  std::vector<double> serial(n), parallel(n);
  for (vtkIdType i = 0; i < n; ++i) {
    double closest[3];
    serial[i] = query.FindClosestPoint(&samples[3 * i], closest, 0);
  }
  xThreadSlotPool pool;
  vtkSMPTools::For(0, n, pool.Grain(n), [&](vtkIdType begin, vtkIdType end) {
    const std::int32_t slot = pool.Acquire();
    for (vtkIdType i = begin; i < end; ++i) {
      double closest[3];
      parallel[i] = query.FindClosestPoint(&samples[3 * i], closest, slot);
    }
    pool.Release(slot);
  });
  int insideCount = 0;
  for (vtkIdType i = 0; i < n; ++i) {
    const double expected = reference->EvaluateFunction(&samples[3 * i]);
    ASSERT_DOUBLE_EQ(parallel[i], serial[i]) << i;
    ASSERT_NEAR(std::fabs(serial[i]), std::fabs(expected), 1e-5) << i;
    const double* q = &samples[3 * i];
    const double exact = std::hypot(std::hypot(q[0], q[1]) - 3.0, q[2]) - 1.0;
    // The facets lie within 0.01 of the exact torus.
    if (std::fabs(exact) > 0.02) {
      EXPECT_EQ(serial[i] < 0, exact < 0) << i;
    }
    if (serial[i] < 0) ++insideCount;
  }
  EXPECT_GT(insideCount, 100);  // the samples really probe both sides
}

// A prism whose cross-section has a 20 degree apex: next to the sharp apex edge and its corners
// the normal of whichever triangle was found may face away from the point; the edge's and the
// corner's own normals do not.
TEST(SurfaceClosestPointQuery, SharpEdgesAndCornersKeepTheOutsideSign) {
  const double h = 10.0 * std::tan(vtkMath::RadiansFromDegrees(10.0));
  auto knife = xtest::MeshOf(
      {{0, 0, 0}, {-10, h, 0}, {-10, -h, 0}, {0, 0, 1}, {-10, h, 1}, {-10, -h, 1}},
      {{3, 4, 5}, {0, 2, 1}, {0, 1, 4}, {0, 4, 3}, {1, 2, 5}, {1, 5, 4}, {2, 0, 3}, {2, 3, 5}});
  const xSurfaceClosestPointQuery query(knife);
  struct Case {
    double angle, z, r, expected;
  };
  // Beside the apex edge (z inside the prism) and beside its corners (below and above it).
  const Case cases[] = {{75, 0.5, 0.5, 0.5},         {-75, 0.5, 0.5, 0.5},
                        {75, 0.2, 0.3, 0.3},         {-75, 0.8, 0.3, 0.3},
                        {75, -0.1, 0.3, std::hypot(0.3, 0.1)},
                        {-75, 1.1, 0.3, std::hypot(0.3, 0.1)},
                        {180, 0.5, 0.5, -0.5 * std::sin(vtkMath::RadiansFromDegrees(10.0))}};
  for (const Case& c : cases) {
    const double a = vtkMath::RadiansFromDegrees(c.angle);
    const double p[3] = {c.r * std::cos(a), c.r * std::sin(a), c.z};
    double closest[3];
    EXPECT_NEAR(query.FindClosestPoint(p, closest, 0), c.expected, 1e-5)
        << c.angle << " " << c.z;
  }
}

TEST(SurfaceClosestPointQuery, NoTrianglesOrBadSlotGiveNoDistance) {
  auto sphere = xtest::Sphere(1.0, 8);
  const xSurfaceClosestPointQuery query(sphere);
  vtkNew<vtkPolyData> empty;
  const xSurfaceClosestPointQuery none(empty);
  const double p[3] = {3, 0, 0};
  double closest[3];
  EXPECT_EQ(none.FindClosestPoint(p, closest, 0), DBL_MAX);
  EXPECT_EQ(query.FindClosestPoint(p, closest, query.GetSlotCount()), DBL_MAX);
  EXPECT_EQ(query.FindClosestPoint(p, closest, -1), DBL_MAX);
  EXPECT_EQ(closest[0], 3.0);
}
