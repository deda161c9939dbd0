// The brush footprint of xEdgeDistanceGather on libcgal-demo's bunny against VTK's own Dijkstra
// search (vtkDijkstraGraphGeodesicPath): the gathered points are exactly those whose cumulative
// edge weight from the seed is at most the radius, each with that weight; a scaling metric
// scales the distances.
#include "xArchivedMeshes.h"
#include "xEdgeDistanceGather.h"

#include <gtest/gtest.h>

#include <vtkDijkstraGraphGeodesicPath.h>
#include <vtkDoubleArray.h>
#include <vtkMath.h>
#include <vtkTransform.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// The cumulative weights of VTK's search from seed towards the point farthest from it in space,
// whose path is longer than any radius asked here, so every point within it is settled.
vtkSmartPointer<vtkDoubleArray> VtkWeights(vtkPolyData* mesh, vtkIdType seed) {
  double s[3], p[3];
  mesh->GetPoint(seed, s);
  vtkIdType far = seed;
  double best = -1;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    mesh->GetPoint(i, p);
    const double d = vtkMath::Distance2BetweenPoints(s, p);
    if (d > best) best = d, far = i;
  }
  vtkNew<vtkDijkstraGraphGeodesicPath> path;
  path->SetInputData(mesh);
  path->SetStartVertex(seed);
  path->SetEndVertex(far);
  path->Update();
  auto weights = vtkSmartPointer<vtkDoubleArray>::New();
  path->GetCumulativeWeights(weights);
  return weights;
}

}  // namespace

TEST(EdgeDistanceGatherPeer, TheBunnyFootprintIsVtkDijkstrasBall) {
  QTemporaryDir dir;
  auto bunny = vltest::ReadArchivedOff(dir, "bunny00.off");
  ASSERT_TRUE(bunny) << "libcgal-demo's data archive is needed";
  const double diagonal = bunny->GetLength();
  xEdgeDistanceGather gather;
  gather.Build(bunny);
  ASSERT_EQ(gather.GetNumberOfPoints(), bunny->GetNumberOfPoints());
  vtkNew<vtkTransform> doubled;
  doubled->Scale(2, 2, 2);
  xEdgeDistanceGather scaled;
  scaled.Build(bunny, doubled);

  const vtkIdType n = bunny->GetNumberOfPoints();
  const struct {
    vtkIdType seed;
    double radius;
  } cases[] = {{0, 0.03}, {n / 3, 0.08}, {n / 2, 0.15}, {n - 1, 0.05}};
  std::vector<vtkIdType> out, outScaled;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed << " radius " << c.radius);
    const double r = c.radius * diagonal;
    vtkSmartPointer<vtkDoubleArray> weights = VtkWeights(bunny, c.seed);
    std::set<vtkIdType> expected;
    for (vtkIdType i = 0; i < weights->GetNumberOfTuples(); ++i)
      if (weights->GetValue(i) <= r) expected.insert(i);
    gather.Gather(c.seed, r, out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.front(), c.seed);
    EXPECT_GT(expected.size(), 10u) << "a footprint of some size";
    EXPECT_EQ(std::set<vtkIdType>(out.begin(), out.end()), expected);
    EXPECT_EQ(std::set<vtkIdType>(out.begin(), out.end()).size(), out.size()) << "each point once";
    for (vtkIdType i : out) EXPECT_NEAR(gather.Distance(i), weights->GetValue(i), 1e-9 * diagonal);
    // Twice the metric, twice the radius: the same points.
    scaled.Gather(c.seed, 2 * r, outScaled);
    std::sort(out.begin(), out.end());
    std::sort(outScaled.begin(), outScaled.end());
    EXPECT_EQ(outScaled, out);
  }
  gather.Gather(n, 1.0, out);
  EXPECT_TRUE(out.empty()) << "a seed outside the mesh";
}
