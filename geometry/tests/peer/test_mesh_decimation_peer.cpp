// Heavy lightening of real meshes of libcgal-demo: a closed mesh must stay a closed two-manifold
// of the same topology (no edge of three triangles, no doubled triangle, no hole, no handle gained
// or lost), and an open one whose borders are free to move must not pinch them, so the booleans
// that follow a decimation accept the result.

#include "xArchivedMeshes.h"
#include "xMeshDecimation.h"
#include "xPolyData.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vtkPolyData.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Topology {
  long openEdges = 0;        // edges of one triangle
  long nonManifoldEdges = 0; // edges of three or more
  long doubledTriangles = 0; // the same three corners twice
  long pinchedPoints = 0;    // points on more than two open edges (two borders touching)
  long euler = 0;            // V - E + F of the points used
};

Topology Measure(vtkPolyData* mesh) {
  std::map<std::pair<vtkIdType, vtkIdType>, int> edges;
  std::set<std::array<vtkIdType, 3>> seen;
  std::set<vtkIdType> used;
  Topology t;
  long faces = 0;
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    const vtkIdType* ids = nullptr;
    vtkIdType n = 0;
    mesh->GetCellPoints(c, n, ids);
    if (n != 3) continue;
    ++faces;
    std::array<vtkIdType, 3> key = {ids[0], ids[1], ids[2]};
    std::sort(key.begin(), key.end());
    if (!seen.insert(key).second) ++t.doubledTriangles;
    for (int k = 0; k < 3; ++k) {
      used.insert(ids[k]);
      const vtkIdType a = ids[k], b = ids[(k + 1) % 3];
      ++edges[{std::min(a, b), std::max(a, b)}];
    }
  }
  std::map<vtkIdType, int> openAtPoint;
  for (const auto& e : edges) {
    if (e.second == 1) {
      ++t.openEdges;
      ++openAtPoint[e.first.first];
      ++openAtPoint[e.first.second];
    }
    if (e.second > 2) ++t.nonManifoldEdges;
  }
  for (const auto& p : openAtPoint) t.pinchedPoints += p.second > 2 ? 1 : 0;
  t.euler = long(used.size()) - long(edges.size()) + faces;
  return t;
}

}  // namespace

TEST(MeshDecimationPeer, RealClosedMeshesStayClosedTwoManifoldsOfTheirGenus) {
  QTemporaryDir dir;
  for (const std::string name : {"elephant.off", "knot.off", "bunny00.off", "armadillo.off"}) {
    for (const float ratio : {0.9f, 0.98f}) {
      SCOPED_TRACE(name + " ratio " + std::to_string(ratio));
      vtkSmartPointer<xPolyData> mesh = vltest::ReadArchivedOff(dir, name);
      ASSERT_TRUE(mesh) << "libcgal-demo's archive misses " << name;
      const Topology before = Measure(mesh);
      auto out = vtkSmartPointer<xPolyData>::New();
      DecimateMesh(mesh, out, ratio, nullptr, false, "Mesh Simplify", 5.f);
      const Topology after = Measure(out);
      // The refused collapses are few: a tenth is reached, and the heavier goal goes below it.
      EXPECT_LE(double(out->GetNumberOfPolys()), 0.11 * double(mesh->GetNumberOfPolys()));
      EXPECT_EQ(after.nonManifoldEdges, 0);
      EXPECT_EQ(after.doubledTriangles, 0);
      EXPECT_EQ(after.openEdges, before.openEdges);
      EXPECT_EQ(after.euler, before.euler);
    }
  }
}

TEST(MeshDecimationPeer, FreeOpenBordersAreNotPinched) {
  QTemporaryDir dir;
  vtkSmartPointer<xPolyData> mesh = vltest::ReadArchivedOff(dir, "elephant-with-holes.off");
  ASSERT_TRUE(mesh) << "libcgal-demo's archive misses elephant-with-holes.off";
  ASSERT_EQ(Measure(mesh).pinchedPoints, 0);
  // A mask that locks nothing leaves the borders free, as the region decimations give it.
  const std::vector<std::uint8_t> none(size_t(mesh->GetNumberOfPoints()), 0);
  for (const float ratio : {0.9f, 0.97f}) {
    SCOPED_TRACE(ratio);
    auto out = vtkSmartPointer<xPolyData>::New();
    DecimateMesh(mesh, out, ratio, none.data(), false, "Mesh Simplify", 5.f);
    const Topology after = Measure(out);
    // A small mesh (4,463 triangles): the borders' last collapses would pinch, so it stops early.
    EXPECT_LE(double(out->GetNumberOfPolys()), 0.15 * double(mesh->GetNumberOfPolys()));
    EXPECT_EQ(after.nonManifoldEdges, 0);
    EXPECT_EQ(after.doubledTriangles, 0);
    EXPECT_EQ(after.pinchedPoints, 0);
  }
}
