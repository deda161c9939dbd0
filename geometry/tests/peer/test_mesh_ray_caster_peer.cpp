// The ray caster's first hits judged by vtkModifiedBSPTree on a real scan.

#include <gtest/gtest.h>

#include "xArchivedMeshes.h"
#include "xMeshRayCaster.h"

#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkModifiedBSPTree.h>
#include <vtkPoints.h>

#include <cmath>
#include <random>

TEST(MeshRayCasterPeer, ArmadilloFirstHitsMatchModifiedBSPTree) {
  QTemporaryDir dir;
  auto mesh = vltest::ReadArchivedOff(dir, "armadillo.off");
  if (!mesh) GTEST_SKIP() << "libcgal-demo's armadillo.off is missing";
  const xMeshRayCaster caster(mesh);
  ASSERT_EQ(caster.GetTriangleCount(), static_cast<std::uint32_t>(mesh->GetNumberOfPolys()));

  vtkNew<vtkModifiedBSPTree> bsp;
  bsp->SetDataSet(mesh);
  bsp->BuildLocator();

  double bounds[6], centre[3];
  mesh->GetBounds(bounds);
  mesh->GetCenter(centre);
  const double diagonal = mesh->GetLength();
  std::mt19937 random(5);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  int hits = 0, misses = 0, disagreements = 0;
  for (int r = 0; r < 2000; ++r) {
    // Origins around and inside the box, directions at random or at a vertex: rays from inside, from outside,
    // grazing and missing ones.
    double origin[3], direction[3];
    for (int a = 0; a < 3; ++a) {
      origin[a] = centre[a] + 0.8 * unit(random) * (bounds[2 * a + 1] - bounds[2 * a]);
      direction[a] = unit(random);
    }
    if (r % 2 == 0) {
      // Every other ray aims at the centroid of a triangle (through its inside, not grazing an
      // edge or a vertex): most of those hit, some first elsewhere.
      const vtkIdType cell =
          static_cast<vtkIdType>((unit(random) + 1.0) * 0.5 * (mesh->GetNumberOfCells() - 1));
      vtkIdType n = 0;
      const vtkIdType* ids = nullptr;
      mesh->GetCellPoints(cell, n, ids);
      double target[3] = {0, 0, 0};
      for (vtkIdType k = 0; k < n; ++k) {
        double p[3];
        mesh->GetPoint(ids[k], p);
        for (int a = 0; a < 3; ++a) target[a] += p[a] / static_cast<double>(n);
      }
      for (int a = 0; a < 3; ++a) direction[a] = target[a] - origin[a];
    }
    if (vtkMath::Normalize(direction) < 1e-3) continue;
    const double limit = 2.0 * diagonal;
    double hit[3];
    const bool found = caster.CastRay(origin, direction, hit, limit);

    const double end[3] = {origin[0] + limit * direction[0], origin[1] + limit * direction[1],
                           origin[2] + limit * direction[2]};
    // The nearest of all the crossings the peer finds along the segment.
    vtkNew<vtkPoints> crossings;
    vtkNew<vtkIdList> cells;
    bsp->IntersectWithLine(origin, end, 1e-9, crossings, cells);
    const bool peer = crossings->GetNumberOfPoints() > 0;
    double x[3] = {0, 0, 0}, t = 1e300;
    for (vtkIdType i = 0; i < crossings->GetNumberOfPoints(); ++i) {
      double c[3];
      crossings->GetPoint(i, c);
      const double distance = std::sqrt(vtkMath::Distance2BetweenPoints(c, origin));
      if (distance < t) t = distance, x[0] = c[0], x[1] = c[1], x[2] = c[2];
    }
    if (peer != found) {
      // A ray grazing the silhouette may be decided differently by the two.
      ++disagreements;
      continue;
    }
    if (!found) {
      ++misses;
      continue;
    }
    ++hits;
    EXPECT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(hit, x)), 0.0, 1e-4 * diagonal)
        << r << " ours " << std::sqrt(vtkMath::Distance2BetweenPoints(hit, origin)) << " peer " << t;
  }
  EXPECT_GT(hits, 1000);
  EXPECT_GT(misses, 50);
  EXPECT_LE(disagreements, 4);
}
