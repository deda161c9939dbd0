// The cell locator on libcgal-demo's bones scan, queried from 8 slotCount at once (each slot well
// over 255 queries, so its visit marks wrap), against CGAL's AABB_tree: closest points and the
// first interior crossings of segments.

#include "vtkCellLocator2.h"
#include "xArchivedMeshes.h"

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Simple_cartesian.h>
#include <gtest/gtest.h>
#include <vtkGenericCell.h>
#include <vtkIdList.h>
#include <vtkTriangle.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <list>
#include <random>
#include <thread>
#include <vector>

namespace {

using K = CGAL::Simple_cartesian<double>;
using Triangle = K::Triangle_3;
using Primitive = CGAL::AABB_triangle_primitive<K, std::vector<Triangle>::const_iterator>;
using Tree = CGAL::AABB_tree<CGAL::AABB_traits<K, Primitive>>;

// CGAL's predicates take kernel points, so the raw VTK coordinate triples pass through here on
// their way to the tree.
K::Point_3 P(const double x[3]) { return K::Point_3(x[0], x[1], x[2]); }

}  // namespace

// The same random queries go to both structures. The locator answers them on several threads into
// preallocated vectors, and only after the join does the main thread ask the tree and compare.
TEST(CellLocatorCgalPeer, EightSlotsAgreeWithAabbTree) {
  QTemporaryDir dir;
  auto mesh = vltest::ReadArchivedOff(dir, "bones.off");
  ASSERT_TRUE(mesh) << "libcgal-demo's data archive is needed";
  std::vector<Triangle> triangles;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    mesh->GetCellPoints(c, ids);
    double a[3], b[3], q[3];
    mesh->GetPoint(ids->GetId(0), a);
    mesh->GetPoint(ids->GetId(1), b);
    mesh->GetPoint(ids->GetId(2), q);
    triangles.emplace_back(P(a), P(b), P(q));
  }
  // The tree's primitives hold iterators into triangles, so that vector must neither grow nor go
  // away while the tree is in use.
  Tree tree(triangles.cbegin(), triangles.cend());
  tree.accelerate_distance_queries();

  vtkNew<vtkCellLocator2> locator;
  locator->SetDataSet(mesh);
  // Built on this thread before the others start, so they share a finished structure.
  locator->BuildLocator();

  double bounds[6];
  mesh->GetBounds(bounds);
  std::mt19937 random(5);
  auto around = [&] {
    std::array<double, 3> p;
    for (int a = 0; a < 3; ++a) {
      // A quarter of the extent is added on both sides: bounds of 0 to 10 give samples from -2.5
      // to 12.5, so some queries start outside the mesh's box.
      const double pad = 0.25 * (bounds[2 * a + 1] - bounds[2 * a]);
      p[a] = std::uniform_real_distribution<double>(bounds[2 * a] - pad, bounds[2 * a + 1] + pad)(random);
    }
    return p;
  };
  const std::size_t count = 4000;
  // Segment i runs from ends[2 * i] to ends[2 * i + 1], hence twice as many ends as points.
  std::vector<std::array<double, 3>> points(count), ends(2 * count);
  for (auto& p : points) p = around();
  for (auto& p : ends) p = around();

  std::vector<double> closest2(count);
  std::vector<int> hits(count);
  std::vector<double> hitT(count);
  const int slotCount = std::min(8, locator->GetNumberOfQuerySlots());
  std::vector<std::thread> threads;
  for (int slot = 0; slot < slotCount; ++slot) {
    threads.emplace_back([&, slot] {
      // The cell objects are scratch space the queries write to, so each thread owns its pair.
      vtkNew<vtkGenericCell> cell;
      vtkNew<vtkTriangle> triangle;
      // The queries are dealt out in strides: with 8 slots, slot 3 takes 3, 11, 19 and so on, 500
      // in all. No two threads write the same element, so the result vectors need no lock.
      for (std::size_t i = slot; i < count; i += slotCount) {
        double c[3], d2, t, x[3], pc[3];
        vtkIdType id;
        int sub;
        locator->FindClosestPoint(points[i].data(), c, cell, id, sub, d2, slot);
        closest2[i] = d2;
        hits[i] = locator->IntersectWithLine(ends[2 * i].data(), ends[2 * i + 1].data(), 0.0, t, x, pc, sub, id,
                                             triangle, slot);
        hitT[i] = t;
      }
    });
  }
  for (auto& thread : threads) thread.join();

  int crossings = 0;
  // The box diagonal divided by the divisions: a diagonal of 50 with 10 divisions gives 5. It
  // bounds how far an accepted crossing may lie behind the first one.
  const double leafDiagonal = std::sqrt(std::pow(bounds[1] - bounds[0], 2) + std::pow(bounds[3] - bounds[2], 2) +
                                        std::pow(bounds[5] - bounds[4], 2)) /
                              locator->GetNumberOfDivisions();
  for (std::size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    const double reference = CGAL::squared_distance(P(points[i].data()), tree.closest_point(P(points[i].data())));
    // The tolerance is absolute near zero and relative for large values: a squared distance of 100
    // allows about 1e-7.
    EXPECT_NEAR(closest2[i], reference, 1e-9 * (1.0 + reference));

    // The crossings strictly inside the segment's middle 98 %.
    const K::Point_3 a = P(ends[2 * i].data()), b = P(ends[2 * i + 1].data());
    std::list<Tree::Intersection_and_primitive_id<K::Segment_3>::Type> found;
    tree.all_intersections(K::Segment_3(a, b), std::back_inserter(found));
    const double length = std::sqrt(CGAL::squared_distance(a, b));
    // 2.0 lies beyond the end of the segment and stands for no crossing, which is why first <= 1.0
    // below means that one was found.
    double first = 2.0;
    bool nearLimit = false;
    for (const auto& f : found) {
      const K::Point_3* x = boost::get<K::Point_3>(&f.first);
      // A triangle lying in the segment's line yields a segment instead of a point and has no
      // single parameter to compare.
      if (!x) continue;
      const double t = std::sqrt(CGAL::squared_distance(a, *x)) / length;
      // Rounding can put a crossing this close to a cutoff on either side of it, so such a segment
      // is not judged.
      if (std::fabs(t - 0.01) < 1e-6 || std::fabs(t - 0.99) < 1e-6) nearLimit = true;
      if (t > 0.01 && t < 0.99) first = std::min(first, t);
    }
    if (nearLimit) continue;
    EXPECT_EQ(hits[i], first <= 1.0 ? 1 : 0);
    if (hits[i] == 1 && first <= 1.0) {
      ++crossings;
      // The walk accepts the first crossing met in the first leaf that holds one.
      EXPECT_GE(hitT[i], first - 1e-9);
      // With first at 0.30, a leaf diagonal of 2 and a length of 50, hitT may reach 0.34.
      EXPECT_LE(hitT[i] - first, leafDiagonal / length + 1e-9);
    }
  }
  EXPECT_GT(crossings, 100);
}
