// The distance map on the processor: the kernels' geometry (distances to triangles, degenerate
// ones included; the crossing test's tie-break on shared edges), DistanceMapCpu against the
// closed form of a sphere, grids with one voxel along an axis, refused arguments, and the
// GPU-less DistanceMap's count error.

#include "xDistanceMapMath.h"
#include "xDistanceMapHost.h"
#include "xGpuLogCallback.h"
#include "xTriangleCells.h"

#include <gtest/gtest.h>

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkCubeSource.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <cmath>
#include <string>
#include <vector>

namespace dmaptest {

using dmap::Float3;

struct Lines {
  std::vector<std::string> lines;
  Lines() {
    CUDA::LogCallback = [this](const QString& l) { lines.push_back(l.toStdString()); };
  }
  ~Lines() { CUDA::LogCallback = nullptr; }
  bool HasPrefix(const std::string& prefix) const {
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

// A triangulated sphere of radius r about the origin, as flat arrays.
struct Mesh {
  std::vector<vtkIdType> triangles;
  std::vector<float> points;
  std::int64_t Triangles() const { return static_cast<std::int64_t>(triangles.size() / 3); }
  std::int64_t Points() const { return static_cast<std::int64_t>(points.size() / 3); }
};

Mesh ToMesh(vtkPolyData* poly) {
  Mesh m;
  const xTriangleCells cells(poly->GetPolys());
  m.triangles.assign(cells.Data(), cells.Data() + 3 * cells.NumberOfTriangles());
  for (vtkIdType i = 0; i < poly->GetNumberOfPoints(); ++i) {
    double p[3];
    poly->GetPoint(i, p);
    for (double c : p) m.points.push_back(static_cast<float>(c));
  }
  return m;
}

Mesh SphereMesh(double r, int resolution) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(r);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  sphere->Update();
  return ToMesh(sphere->GetOutput());
}

struct Volume {
  int n[3];
  double origin[3];
  float h;
  std::vector<double> out;
  std::vector<std::int32_t> nearest;
  Volume(int nx, int ny, int nz, double o, float h)
      : n{nx, ny, nz}, origin{o, o, o}, h(h), out(size_t(nx) * ny * nz, 0.0), nearest(out.size(), 7) {}
  bool Run(const Mesh& m, int band = 1, const DistanceMapProgress& progress = {}) {
    return DistanceMapCpu(m.triangles.data(), m.Triangles(), m.points.data(), m.Points(), origin, h, n[0], n[1], n[2],
                          out.data(), band, progress, nearest.data());
  }
  double Centre(int a, int i) const { return static_cast<double>(static_cast<float>(i) * h) + origin[a]; }
};

}  // namespace dmaptest

using namespace dmaptest;

TEST(DistanceMapKernels, TriangleDistances) {
  const Float3 A{0, 0, 0}, B{2, 0, 0}, C{0, 2, 0};
  struct Case {
    const char* what;
    Float3 p;
    float expected;
  } cases[] = {
      {"on the triangle", {0.5f, 0.5f, 0.f}, 0.f},
      {"above the inside", {0.5f, 0.5f, 3.f}, 3.f},
      {"beyond the hypotenuse: its edge, not the plane", {2.f, 2.f, 0.f}, std::sqrt(2.f)},
      {"beyond corner A", {-1.f, -1.f, 1.f}, std::sqrt(3.f)},
      {"below edge AB", {1.f, -2.f, 0.f}, 2.f},
  };
  for (const Case& c : cases) EXPECT_NEAR(dmap::TriangleDistance(c.p, A, B, C), c.expected, 1e-5f) << c.what;

  // Triangles without area are their edges or their point, never NaN.
  const Float3 p{1.f, 1.f, 0.f};
  EXPECT_NEAR(dmap::TriangleDistance(p, A, A, A), std::sqrt(2.f), 1e-6f);
  EXPECT_NEAR(dmap::TriangleDistance(p, A, B, B), 1.f, 1e-6f);
  EXPECT_NEAR(dmap::TriangleDistance(p, A, B, Float3{1, 0, 0}), 1.f, 1e-6f);
  EXPECT_NEAR(dmap::TriangleDistance(Float3{3, 0, 0}, A, B, Float3{1, 0, 0}), 1.f, 1e-6f);
}

TEST(DistanceMapKernels, AGridLineThroughASharedEdgeCountsOnce) {
  // Two triangles side by side in the y-z plane, sharing the edge (0, 0)-(2, 2), and the grid
  // points on it, at its ends and beside it.
  const double a[2] = {0, 0}, b[2] = {2, 2}, left[2] = {0, 2}, right[2] = {2, 0};
  struct Point {
    double y, z;
    int expected;  // how many of the two contain it
  } points[] = {{1, 1, 1}, {0.5, 0.5, 1}, {1, 0.5, 1}, {0.5, 1, 1}, {3, 3, 0}, {-1, 0.5, 0}};
  for (const Point& p : points) {
    double w1, w2, w3;
    const int hits = dmap::ProjectedContains(p.y, p.z, a[0], a[1], b[0], b[1], left[0], left[1], w1, w2, w3) +
                     dmap::ProjectedContains(p.y, p.z, a[0], a[1], right[0], right[1], b[0], b[1], w1, w2, w3);
    EXPECT_EQ(hits, p.expected) << p.y << " " << p.z;
  }
  // The weights of a contained point add up to 1 and give it back.
  double w1, w2, w3;
  ASSERT_TRUE(dmap::ProjectedContains(0.5, 1, a[0], a[1], b[0], b[1], left[0], left[1], w1, w2, w3));
  EXPECT_NEAR(w1 + w2 + w3, 1.0, 1e-12);
  EXPECT_NEAR(w1 * a[0] + w2 * b[0] + w3 * left[0], 0.5, 1e-12);
  // Seen edge-on, a triangle holds no point.
  EXPECT_FALSE(dmap::ProjectedContains(1, 1, 0, 0, 2, 2, 3, 3, w1, w2, w3));
}

TEST(DistanceMapCpu, ASphereWithinHalfAVoxelOfItsClosedForm) {
  const double r = 1.0;
  const Mesh sphere = SphereMesh(r, 96);
  Volume v(40, 36, 44, -1.6, 0.08f);
  std::vector<double> reports;
  ASSERT_TRUE(v.Run(sphere, 1, [&](double f) { reports.push_back(f); }));
  // The facets lie inside the sphere by up to r (1 - cos(pi / 96)).
  const double tessellation = r * (1.0 - std::cos(M_PI / 96.0));
  double worst = 0.0;
  int inside = 0;
  for (int k = 0; k < v.n[2]; ++k)
    for (int j = 0; j < v.n[1]; ++j)
      for (int i = 0; i < v.n[0]; ++i) {
        const double x = v.Centre(0, i), y = v.Centre(1, j), z = v.Centre(2, k);
        const double d = v.out[size_t(i + v.n[0] * (j + v.n[1] * k))];
        worst = std::max(worst, std::fabs(d - (std::sqrt(x * x + y * y + z * z) - r)));
        inside += d < 0;
        ASSERT_GE(v.nearest[size_t(i * v.n[1] * v.n[2] + j * v.n[2] + k)], 0);
      }
  EXPECT_LE(worst, 0.5 * v.h + tessellation);
  const double expectedInside = 4.0 / 3.0 * M_PI * r * r * r / std::pow(v.h, 3);
  EXPECT_NEAR(inside, expectedInside, 0.03 * expectedInside);
  // Thirteen reports, rising to 1.
  ASSERT_EQ(reports.size(), 13u);
  EXPECT_NEAR(reports.front(), 1.0 / 13.0, 1e-12);
  EXPECT_EQ(reports.back(), 1.0);
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
}

TEST(DistanceMapCpu, OneVoxelAxesKeepTheBandAndTheSigns) {
  // A plane of voxels through the sphere's centre: no sweep has a range, so only the triangles'
  // bands give distances and the rest keeps the far distance; the signs hold either way.
  const Mesh sphere = SphereMesh(1.0, 48);
  Volume v(1, 30, 30, -1.45, 0.1f);
  v.origin[0] = 0.0;
  ASSERT_TRUE(v.Run(sphere));
  const double far = static_cast<double>(static_cast<float>(1 + 30 + 30) * v.h);
  int band = 0, farInside = 0, farOutside = 0;
  for (int k = 0; k < 30; ++k)
    for (int j = 0; j < 30; ++j) {
      const double y = v.Centre(1, j), z = v.Centre(2, k), d = v.out[size_t(j + 30 * k)];
      const double exact = std::sqrt(y * y + z * z) - 1.0;
      if (std::fabs(std::fabs(d) - far) < 1e-6) {
        (d < 0 ? farInside : farOutside)++;
        EXPECT_EQ(d < 0, exact < 0) << j << " " << k;
      } else {
        // Some triangle's band reached it: never nearer than the surface, and exact within a
        // voxel of it, where the nearest triangle's own band lies.
        ++band;
        EXPECT_GE(std::fabs(d), std::fabs(exact) - 0.01) << j << " " << k;
        if (std::fabs(exact) < v.h) {
          EXPECT_NEAR(d, exact, 0.01) << j << " " << k;
        }
        if (std::fabs(exact) > 0.5 * v.h) {
          EXPECT_EQ(d < 0, exact < 0) << j << " " << k;
        }
      }
    }
  EXPECT_GT(band, 50);
  // The bands of triangles beyond the plane are clamped into it, so the inside may be reached
  // throughout; the corners are not.
  EXPECT_GT(farOutside, 20);
  EXPECT_EQ(farInside + farOutside + band, 900);
}

TEST(DistanceMapCpu, RefusesWhatItCannotDo) {
  const Mesh sphere = SphereMesh(1.0, 8);
  Volume v(4, 4, 4, -1.5, 1.0f);
  Mesh none;
  EXPECT_FALSE(v.Run(none));
  v.h = 0.f;
  EXPECT_FALSE(v.Run(sphere));
  v.h = 1.f;
  // 2^31 voxels or more do not fit the device's indices.
  EXPECT_FALSE(DistanceMapCpu(sphere.triangles.data(), sphere.Triangles(), sphere.points.data(), sphere.Points(),
                              v.origin, 1.f, 2048, 1024, 1024, v.out.data(), 1, {}, v.nearest.data()));
}

TEST(DistanceMapCpu, WithoutCudaTheDeviceRoutineReportsTheCountError) {
  const Mesh sphere = SphereMesh(1.0, 8);
  Volume v(4, 4, 4, -1.5, 1.0f);
  Lines log;
  EXPECT_FALSE(DistanceMap(sphere.triangles.data(), sphere.Triangles(), sphere.points.data(), sphere.Points(),
                           v.origin, v.h, 4, 4, 4, v.out.data(), 1, {}, v.nearest.data()));
#ifndef VL_WITH_CUDA
  EXPECT_EQ(log.lines, std::vector<std::string>{"CUDA::cudaGetDeviceCount::Error"});
#endif
  ASSERT_TRUE(v.Run(sphere));
  EXPECT_TRUE(log.HasPrefix("DistanceMapCpu::Part1::"));
  EXPECT_TRUE(log.HasPrefix("DistanceMapCpu::Part2::"));
}

// A cube whose faces' diagonals lie on grid lines along x: each such line crosses each face
// once, so the parity gives every voxel away from the surface its side.
TEST(DistanceMapCpu, GridLinesThroughSharedEdgesKeepTheSigns) {
  vtkNew<vtkCubeSource> cube;
  cube->SetBounds(-1, 1, -1, 1, -1, 1);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cube->GetOutputPort());
  triangles->Update();
  const Mesh m = ToMesh(triangles->GetOutput());
  Volume v(13, 13, 13, -1.5, 0.25f);
  ASSERT_TRUE(v.Run(m));
  int compared = 0;
  for (int k = 0; k < 13; ++k)
    for (int j = 0; j < 13; ++j)
      for (int i = 0; i < 13; ++i) {
        const double p[3] = {v.Centre(0, i), v.Centre(1, j), v.Centre(2, k)};
        double outside = -1.0;
        for (double c : p) outside = std::max(outside, std::fabs(c) - 1.0);
        if (std::fabs(outside) < 0.5 * v.h) continue;
        ++compared;
        const double d = v.out[size_t(i + 13 * (j + 13 * k))];
        ASSERT_EQ(d < 0, outside < 0) << i << " " << j << " " << k;
      }
  EXPECT_GT(compared, 1000);
}
