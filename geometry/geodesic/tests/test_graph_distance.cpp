// Graph distance from seeds over mesh edges: limits, unreachable parts, repeated seeds.

#include "xGraphDistance.h"
#include "xMeshAccess.h"
#include "../../mesh/tests/xTestMeshes.h"

#include <gtest/gtest.h>

#include <vtkFloatArray.h>
#include <vtkIdTypeArray.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

// An empty list gives an array without values, which the tests use as a case separate from a null
// pointer.
vtkSmartPointer<vtkIdTypeArray> Seeds(std::initializer_list<vtkIdType> ids) {
  auto seeds = vtkSmartPointer<vtkIdTypeArray>::New();
  for (vtkIdType id : ids) seeds->InsertNextValue(id);
  return seeds;
}

// A strip 0-1-2-3 of unit edges along x, with a far point 4 reached only over a 10 long edge,
// and a separate triangle 5-6-7.
vtkSmartPointer<vtkPolyData> Strip() {
  // Edges 0-1, 0-2, 1-3 and 2-3 have length 1 and the diagonal 1-2 has sqrt(2). Point 4 hangs on 3
  // by an edge of 10 and on 1 by one of sqrt(101), about 10.05.
  return xtest::MeshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {11, 1, 0},
                        {50, 0, 0}, {51, 0, 0}, {50, 1, 0}},
                       {{0, 1, 2}, {1, 3, 2}, {1, 4, 3}, {5, 6, 7}});
}

}  // namespace

TEST(xGraphDistanceTest, FillsUnreachedAndRespectsTheLimit) {
  auto mesh = Strip();
  std::unique_ptr<xMeshTopology> topology;
  // The start value 42 is neither a distance in this mesh nor the fill value, so an entry that was
  // never written shows up.
  std::vector<float> d(8, 42.f);
  ComputeGraphDistanceFromSeeds(mesh, topology, Seeds({0}), d.data(), 5.f, -1.f);
  EXPECT_FLOAT_EQ(d[0], 0.f);
  EXPECT_FLOAT_EQ(d[1], 1.f);
  EXPECT_FLOAT_EQ(d[2], 1.f);
  EXPECT_FLOAT_EQ(d[3], 2.f);   // over 1 or 2, the first reached neighbour at the time
  EXPECT_FLOAT_EQ(d[4], -1.f);  // only over an edge beyond the limit
  for (int i : {5, 6, 7}) EXPECT_FLOAT_EQ(d[i], -1.f) << "other component " << i;

  // Limit 0: only the seeds.
  ComputeGraphDistanceFromSeeds(mesh, topology, Seeds({0}), d.data(), 0.f, 99.f);
  EXPECT_FLOAT_EQ(d[0], 0.f);
  // The array still holds the first run's distances, so points 1 to 7 must all be overwritten with
  // the new fill value.
  for (int i = 1; i < 8; ++i) EXPECT_FLOAT_EQ(d[i], 99.f) << i;
}

TEST(xGraphDistanceTest, BadInputLeavesTheTargetUntouched) {
  std::unique_ptr<xMeshTopology> topology;
  std::vector<float> d(8, 42.f);
  auto mesh = Strip();
  ComputeGraphDistanceFromSeeds(mesh, topology, Seeds({}), d.data(), 5.f, -1.f);
  ComputeGraphDistanceFromSeeds(mesh, topology, nullptr, d.data(), 5.f, -1.f);
  // The mesh has points 0 to 7, so -3 and 8 fall outside on either side and no usable seed
  // remains.
  ComputeGraphDistanceFromSeeds(mesh, topology, Seeds({-3, 8}), d.data(), 5.f, -1.f);
  auto empty = vtkSmartPointer<vtkPolyData>::New();
  ComputeGraphDistanceFromSeeds(empty, topology, Seeds({0}), d.data(), 5.f, -1.f);
  EXPECT_EQ(d, std::vector<float>(8, 42.f));

  vtkNew<vtkFloatArray> array;
  array->InsertNextValue(7.f);
  ComputeGraphDistanceArray(empty, topology, Seeds({0}), array, 5.f, -1.f);
  EXPECT_EQ(array->GetNumberOfTuples(), 1);
  ComputeGraphDistanceArray(mesh, topology, Seeds({6}), array, 5.f, -2.f);
  // The array had one value; a valid run resizes it to one per mesh point.
  ASSERT_EQ(array->GetNumberOfTuples(), 8);
  EXPECT_FLOAT_EQ(array->GetValue(6), 0.f);
  EXPECT_FLOAT_EQ(array->GetValue(5), 1.f);
  EXPECT_FLOAT_EQ(array->GetValue(0), -2.f);
}

TEST(xGraphDistanceTest, SeedsGivenTwiceReachEveryPointOnce) {
  // Repeated seeds must not overrun the one-entry-per-point front (the sanitizer run sees it).
  auto mesh = Strip();
  std::unique_ptr<xMeshTopology> topology;
  std::vector<float> once(8, 0.f), twice(8, 0.f);
  // The limit of 100 lets the run cross the long edge to point 4, so the comparison covers the
  // whole first component.
  ComputeGraphDistanceFromSeeds(mesh, topology, Seeds({1}), once.data(), 100.f, -1.f);
  ComputeGraphDistanceFromSeeds(mesh, topology, Seeds({1, 1, 1, 1}), twice.data(), 100.f, -1.f);
  EXPECT_EQ(once, twice);
  EXPECT_FLOAT_EQ(twice[1], 0.f);
}

TEST(xGraphDistanceTest, RepeatedSeedsAppearTwiceAndAMetricScalesEdges) {
  auto mesh = Strip();
  auto topology = std::make_unique<xMeshTopology>();
  topology->Build(mesh);
  // This call takes no fill value, so the caller sets the start values. Both arrays begin at -1
  // because they are compared whole, including points 5 to 7, which seed 1 cannot reach.
  std::vector<float> d(8, -1.f), again(8, -1.f);
  std::vector<vtkIdType> predecessors(8), queue(9);
  vtkNew<vtkIdTypeArray> reached;
  PropagateGraphDistance({GetPolysPointer(mesh), topology}, {GetPointsPointer(mesh), nullptr},
                         predecessors.data(), Seeds({1, 1}), d.data(), queue.data(), reached,
                         100.f);
  ASSERT_GE(reached->GetNumberOfTuples(), 2);
  EXPECT_EQ(reached->GetValue(0), 1);
  EXPECT_EQ(reached->GetValue(1), 1);
  EXPECT_EQ(predecessors[1], -1);
  // The direct edge from 1 wins with about 10.05 against 1 + 10 = 11 by way of 3, so the
  // predecessor is 1.
  EXPECT_FLOAT_EQ(d[4], std::sqrt(101.f));
  EXPECT_EQ(predecessors[4], 1);
  // The same run twice gives the same values.
  PropagateGraphDistance({GetPolysPointer(mesh), topology}, {GetPointsPointer(mesh), nullptr},
                         predecessors.data(), Seeds({1, 1}), again.data(), queue.data(),
                         nullptr, 100.f);
  // The second run reuses the predecessor and queue arrays as the first left them, so equality
  // also shows that their old contents do not matter. It passes null for the reached list, which
  // is optional.
  EXPECT_EQ(d, again);

  vtkNew<vtkTransform> scale;
  scale->Translate(5, 5, 5);  // the translation must not count
  scale->Scale(2, 2, 2);
  std::vector<float> scaled(8);
  ComputeGraphDistanceFromSeeds(mesh, topology, Seeds({0}), scaled.data(), 100.f, -1.f, scale);
  // Edge 0-1 becomes (2, 0, 0). Were the translation added to the edge vector, it would be (7, 5,
  // 5) with length about 9.95.
  EXPECT_FLOAT_EQ(scaled[1], 2.f);
  EXPECT_FLOAT_EQ(scaled[3], 4.f);
}
