// The triangle hierarchy's nearest hits judged by vtkOBBTree on a real scan.

#include <gtest/gtest.h>

#include "xArchivedMeshes.h"
#include "xTriangleBVH.h"

#include <vtkCellArrayIterator.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkOBBTree.h>
#include <vtkTriangle.h>

#include <cmath>
#include <random>
#include <vector>

// Rays are aimed at vertices and edge midpoints, where a hit test is most likely to let a ray
// through between neighbouring triangles. Each ray can face two checks: if it clearly crosses the
// surface at its target it must hit there or sooner, and if vtkOBBTree finds a crossing before the
// target, both distances must agree.
TEST(TriangleBVHPeer, ArmadilloNearestHitsMatchObbTreeAndNoRaySlipsThroughVertices) {
  QTemporaryDir dir;
  auto mesh = vltest::ReadArchivedOff(dir, "armadillo.off");
  if (!mesh) GTEST_SKIP() << "libcgal-demo's armadillo.off is missing";

  // Three floats per point. ReadArchivedOff stores single-precision points, so the cast back from
  // double loses nothing and both trees see the same geometry.
  std::vector<float> points(3 * static_cast<std::size_t>(mesh->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    for (int a = 0; a < 3; ++a) points[3 * i + a] = static_cast<float>(p[a]);
  }
  std::vector<std::uint32_t> triangles;
  auto it = vtk::TakeSmartPointer(mesh->GetPolys()->NewIterator());
  for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    it->GetCurrentCell(n, ids);
    // Reading three ids is enough because ReadArchivedOff rejects any other face size. Triangle i
    // here is also cell i of the mesh, which unitNormal and the ray loop rely on.
    for (int k = 0; k < 3; ++k) triangles.push_back(static_cast<std::uint32_t>(ids[k]));
  }
  // Built from raw pointers into the two vectors and passed to both Build and Trace, so neither
  // vector may grow from here on.
  const xTriangleSource source{points.data(), triangles.data(), 12};
  xTriangleBVH bvh;
  ASSERT_TRUE(bvh.Build(static_cast<std::uint32_t>(triangles.size() / 3), source));

  vtkNew<vtkOBBTree> obb;
  obb->SetDataSet(mesh);
  obb->SetTolerance(0.0);
  obb->BuildLocator();

  double bounds[6];
  mesh->GetBounds(bounds);
  const double diagonal = mesh->GetLength();
  // GetPointCells and GetCellEdgeNeighbors below look up cells by point and need these links.
  mesh->BuildLinks();
  const auto unitNormal = [&](vtkIdType cell, double n[3]) {
    const std::uint32_t* t = &triangles[3 * static_cast<std::size_t>(cell)];
    double a[3], b[3], c[3];
    mesh->GetPoint(t[0], a);
    mesh->GetPoint(t[1], b);
    mesh->GetPoint(t[2], c);
    vtkTriangle::ComputeNormal(a, b, c, n);
  };
  // A fixed seed repeats the same rays on every run, so the ray number in a failure message is
  // enough to find it again.
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<vtkIdType> triangle(0, mesh->GetNumberOfPolys() - 1);
  int compared = 0, crossings = 0;
  for (int r = 0; r < 600; ++r) {
    // From a random point around the box to a vertex or an edge midpoint of a random triangle.
    const vtkIdType cell = triangle(random);
    const std::uint32_t* t = &triangles[3 * static_cast<std::size_t>(cell)];
    // A draw of 0.5 gives corner 1; the remainder keeps the index within 0 to 2 even if a draw
    // rounds up to 1.
    const int corner = static_cast<int>(unit(random) * 3.0) % 3;
    const bool onEdge = unit(random) < 0.5;
    double target[3], other[3];
    mesh->GetPoint(t[corner], target);
    mesh->GetPoint(t[(corner + 1) % 3], other);
    vtkNew<vtkIdList> sharing;
    if (onEdge) {
      for (int a = 0; a < 3; ++a) target[a] = 0.5 * (target[a] + other[a]);
      mesh->GetCellEdgeNeighbors(cell, t[corner], t[(corner + 1) % 3], sharing);
      // The neighbour query leaves out the cell it is asked about, so it is added to complete the
      // set around the edge.
      sharing->InsertNextId(cell);
    } else {
      mesh->GetPointCells(t[corner], sharing);
    }
    double origin[3];
    for (int a = 0; a < 3; ++a) {
      const double span = bounds[2 * a + 1] - bounds[2 * a];
      // With bounds 0 to 10 the origin falls between -10 and 20, so it may also lie inside the
      // box.
      origin[a] = bounds[2 * a] - span + 3.0 * span * unit(random);
    }
    double d[3] = {target[0] - origin[0], target[1] - origin[1], target[2] - origin[2]};
    // Normalize returns the length d had before scaling it to one, so distances along the ray are
    // in mesh units.
    const double length = vtkMath::Normalize(d);
    // The surface must be crossed there, not grazed: every triangle at the target faces the ray
    // the same way and clearly.
    int front = 0, back = 0;
    for (vtkIdType i = 0; i < sharing->GetNumberOfIds(); ++i) {
      double n[3];
      unitNormal(sharing->GetId(i), n);
      const double cosine = vtkMath::Dot(n, d);
      front += cosine > 0.2;
      back += cosine < -0.2;
    }
    // Triangles within 0.2 of edge-on count on neither side. Six triangles with five in front and
    // one edge-on give 5 against 6, so the ray is not held to the crossing check.
    const bool crossing = (front == 0) != (back == 0) &&
                          front + back == sharing->GetNumberOfIds();
    xRayQuery ray;
    for (int a = 0; a < 3; ++a) {
      ray.Origin[a] = static_cast<float>(origin[a]);
      ray.Direction[a] = static_cast<float>(d[a]);
    }
    ray.MinT = 0.0f;
    // On each axis origin and target are at most two spans apart, so twice the box diagonal
    // reaches the target.
    ray.MaxT = static_cast<float>(2.0 * diagonal);
    xRayHit hit;
    const bool hits = bvh.Trace(ray, source, hit);
    if (crossing) {
      ++crossings;
      ASSERT_TRUE(hits) << "ray " << r << " slipped through";
      // Only an upper bound, since another part of the surface may lie in front of the target.
      EXPECT_LE(hit.T, length * (1.0 + 1e-5)) << r;
    }

    // The nearest crossing of vtkOBBTree along the segment, stopped short of the target so that
    // its own edge tolerance does not decide.
    vtkNew<vtkPoints> found;
    vtkNew<vtkIdList> cells;
    const double stop[3] = {origin[0] + d[0] * length * 0.999, origin[1] + d[1] * length * 0.999,
                            origin[2] + d[2] * length * 0.999};
    obb->IntersectWithLine(origin, stop, found, cells);
    if (found->GetNumberOfPoints() == 0) continue;
    double nearest = 1e300;
    for (vtkIdType i = 0; i < found->GetNumberOfPoints(); ++i) {
      double x[3];
      found->GetPoint(i, x);
      // Taking the minimum makes the result independent of the order in which the crossings are
      // listed.
      nearest = std::min(nearest, std::sqrt(vtkMath::Distance2BetweenPoints(x, origin)));
    }
    ASSERT_TRUE(hits) << r;
    EXPECT_NEAR(hit.T, nearest, 1e-4 * diagonal) << r;
    ++compared;
  }
  // Rays that graze or find nothing are skipped silently, so these counts keep the test from
  // passing with hardly anything checked.
  EXPECT_GT(crossings, 200);
  EXPECT_GT(compared, 100);
}
