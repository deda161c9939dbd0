// Both static point locators on the vertices of OpenCASCADE's head sample, queried from 8 threads
// at once, against nanoflann's k-d tree and VTK's own vtkStaticPointLocator: nearest point, the N
// nearest, all within a radius and the nearest within a radius.

#include "vtkStaticPointLocator2.h"
#include "vtkStaticPointLocator3.h"

#include <gtest/gtest.h>
#include <nanoflann.hpp>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>
#include <vtkSmartPointer.h>
#include <vtkStaticPointLocator.h>

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <random>
#include <thread>
#include <vector>

namespace {

const char* kHead = "/usr/share/opencascade/data/stl/head.stl";

// Lets nanoflann read the VTK points in place. The pointer is borrowed, so the points must outlive
// the tree built on this adaptor.
struct Cloud {
  vtkPoints* points;
  size_t kdtree_get_point_count() const { return static_cast<size_t>(points->GetNumberOfPoints()); }
  // The one-argument GetPoint hands back a buffer shared by its callers, so this accessor suits
  // one thread at a time; the tree is searched only from the test's main thread.
  float kdtree_get_pt(size_t i, size_t dim) const { return static_cast<float>(points->GetPoint(i)[dim]); }
  template <class Box>
  bool kdtree_get_bbox(Box&) const {
    // False tells nanoflann to work out the bounding box itself from the points.
    return false;
  }
};
using Tree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, Cloud>, Cloud, 3>;

// Copies the point into a local array so that eight threads can call it at once. The id must be
// valid; Ask filters out negative ids from the radius search before coming here.
double Distance2(vtkPoints* points, vtkIdType id, const std::array<double, 3>& x) {
  double p[3];
  points->GetPoint(id, p);
  return (p[0] - x[0]) * (p[0] - x[0]) + (p[1] - x[1]) * (p[1] - x[1]) + (p[2] - x[2]) * (p[2] - x[2]);
}

// Runs body(i) for i in [0, count) on 8 threads.
template <typename Body>
void OnEightThreads(std::size_t count, Body body) {
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < 8; ++t) {
    // t is captured by value because the loop changes it while threads start; the rest may be
    // references since all threads are joined before the function returns.
    threads.emplace_back([&, t] {
      // Thread 3 takes 3, 11, 19 and so on, so no index is handled twice and a body that writes
      // only slot i needs no lock.
      for (std::size_t i = t; i < count; i += 8) body(i);
    });
  }
  for (auto& thread : threads) thread.join();
}

struct Answers {
  std::vector<double> closest;
  std::vector<std::vector<double>> nearest;  // squared distances, nearest first
  std::vector<std::vector<vtkIdType>> within;
  std::vector<double> closestWithin;  // -1 when none
};

template <typename Locator>
Answers Ask(Locator* locator, vtkPoints* points, const std::vector<std::array<double, 3>>& queries, int n,
            double radius) {
  Answers a;
  // All slots exist before the threads start, so no outer vector reallocates while they write.
  a.closest.resize(queries.size());
  a.nearest.resize(queries.size());
  a.within.resize(queries.size());
  a.closestWithin.resize(queries.size());
  OnEightThreads(queries.size(), [&](std::size_t i) {
    const double* x = queries[i].data();
    a.closest[i] = Distance2(points, locator->FindClosestPoint(x), queries[i]);
    vtkNew<vtkIdList> ids;
    locator->FindClosestNPoints(n, x, ids);
    // Distances are kept instead of ids because equally distant vertices may be returned in a
    // different order by different locators.
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) a.nearest[i].push_back(Distance2(points, ids->GetId(k), queries[i]));
    locator->FindPointsWithinRadius(radius, x, ids);
    a.within[i].assign(ids->GetPointer(0), ids->GetPointer(0) + ids->GetNumberOfIds());
    // Sorted so that the comparison does not depend on the order in which a locator reports the
    // ids.
    std::sort(a.within[i].begin(), a.within[i].end());
    double d2 = 0;
    const vtkIdType id = locator->FindClosestPointWithinRadius(radius, x, d2);
    a.closestWithin[i] = id < 0 ? -1.0 : Distance2(points, id, queries[i]);
  });
  return a;
}

}  // namespace

TEST(PointLocatorsPeer, EightThreadsAgreeWithNanoflannAndVtk) {
  ASSERT_TRUE(QFileInfo::exists(kHead)) << "occt-misc is not installed";
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName(kHead);
  reader->Update();
  vtkPolyData* mesh = reader->GetOutput();
  vtkPoints* points = mesh->GetPoints();
  ASSERT_GT(points->GetNumberOfPoints(), 1000);

  double b[6];
  mesh->GetBounds(b);
  std::mt19937 random(11);
  std::vector<std::array<double, 3>> queries;
  // Around the mesh (some well outside its box) and on its vertices.
  for (int i = 0; i < 3000; ++i) {
    std::array<double, 3> q;
    for (int a = 0; a < 3; ++a) {
      // A fifth of the extent is added on both sides: a box side from 0 to 10 gives queries from
      // -2 to 12.
      const double pad = 0.2 * (b[2 * a + 1] - b[2 * a]);
      q[a] = std::uniform_real_distribution<double>(b[2 * a] - pad, b[2 * a + 1] + pad)(random);
    }
    queries.push_back(q);
  }
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); i += 97) {
    double p[3];
    points->GetPoint(i, p);
    queries.push_back({p[0], p[1], p[2]});
  }
  const int n = 6;
  const double radius = 0.02 * mesh->GetLength();

  Cloud cloud{points};
  Tree tree(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
  tree.buildIndex();
  vtkNew<vtkStaticPointLocator> vtk;
  vtk->SetDataSet(mesh);
  // Built before Ask starts its threads, so that they share a finished locator.
  vtk->BuildLocator();
  const Answers reference = Ask(vtk.Get(), points, queries, n, radius);

  vtkNew<vtkStaticPointLocator2> second;
  second->SetDataSet(mesh);
  second->BuildLocator();
  vtkNew<vtkStaticPointLocator3> third;
  third->SetDataSet(mesh);
  third->BuildLocator();
  for (const Answers& ours : {Ask(second.Get(), points, queries, n, radius), Ask(third.Get(), points, queries, n, radius)}) {
    for (std::size_t i = 0; i < queries.size(); ++i) {
      SCOPED_TRACE(i);
      const float x[3] = {float(queries[i][0]), float(queries[i][1]), float(queries[i][2])};
      std::vector<unsigned> index(n);
      std::vector<float> kd(n);
      // kd receives squared distances in ascending order, the same measure as Distance2, so the
      // two compare directly.
      ASSERT_EQ(tree.knnSearch(x, n, index.data(), kd.data()), static_cast<size_t>(n));
      // Absolute near zero and relative for large values: a squared distance of 0 allows 1e-5, one
      // of 99 allows 1e-3.
      const double tolerance = 1e-5 * (1.0 + reference.closest[i]);
      EXPECT_NEAR(ours.closest[i], reference.closest[i], tolerance);
      EXPECT_NEAR(ours.closest[i], kd[0], 1e-4 * (1.0 + kd[0]));
      ASSERT_EQ(ours.nearest[i].size(), static_cast<size_t>(n));
      for (int k = 0; k < n; ++k) {
        // Both sides come from Distance2 in double precision, so this bound is tight; nanoflann
        // computes in float and gets 1e-4 below.
        EXPECT_NEAR(ours.nearest[i][k], reference.nearest[i][k], 1e-9 * (1.0 + reference.nearest[i][k]));
        EXPECT_NEAR(ours.nearest[i][k], kd[k], 1e-4 * (1.0 + kd[k]));
      }
      EXPECT_EQ(ours.within[i], reference.within[i]);
      // A miss is -1 on both sides, so this also checks that the locators agree on whether
      // anything lies within the radius.
      EXPECT_DOUBLE_EQ(ours.closestWithin[i], reference.closestWithin[i]);
    }
  }
}
