// The Dijkstra edge path: VTK's own filter as the reference, scalar weights, repelled points,
// early stops, the graph cache across inputs and the ends it cannot join.

#include "xDijkstraGraphGeodesicPath.h"
#include "../../mesh/tests/xTestMeshes.h"

#include <gtest/gtest.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkDijkstraGraphGeodesicPath.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkMinimalStandardRandomSequence.h>
#include <vtkPointData.h>

namespace {

int CountErrors(vtkObject* o, int* counter) {
  auto callback = vtkSmartPointer<vtkCallbackCommand>::New();
  callback->SetClientData(counter);
  callback->SetCallback([](vtkObject*, unsigned long, void* n, void*) { ++*static_cast<int*>(n); });
  return static_cast<int>(o->AddObserver(vtkCommand::ErrorEvent, callback));
}

double EndCost(xDijkstraGraphGeodesicPath* path) {
  vtkNew<vtkDoubleArray> w;
  path->GetCumulativeWeights(w);
  return w->GetValue(path->GetEndVertex());
}

}  // namespace

TEST(xDijkstraGraphGeodesicPathTest, CostsEqualVtksFilterForRandomPairs) {
  auto sphere = xtest::Sphere(5.0, 40);
  vtkNew<xDijkstraGraphGeodesicPath> ours;
  ours->SetInputData(sphere);
  vtkNew<vtkDijkstraGraphGeodesicPath> vtk;
  vtk->SetInputData(sphere);
  vtkNew<vtkMinimalStandardRandomSequence> random;
  random->SetSeed(7);
  const vtkIdType n = sphere->GetNumberOfPoints();
  for (int k = 0; k < 20; ++k) {
    random->Next();
    const auto a = static_cast<vtkIdType>(random->GetValue() * n) % n;
    random->Next();
    const auto b = static_cast<vtkIdType>(random->GetValue() * n) % n;
    for (int stop : {0, 1}) {
      ours->SetStartVertex(a);
      ours->SetEndVertex(b);
      ours->SetStopWhenEndReached(stop);
      ours->Update();
      vtk->SetStartVertex(a);
      vtk->SetEndVertex(b);
      vtk->SetStopWhenEndReached(stop);
      vtk->Update();
      SCOPED_TRACE(testing::Message() << a << " to " << b << " stop " << stop);
      vtkNew<vtkDoubleArray> reference;
      vtk->GetCumulativeWeights(reference);
      EXPECT_NEAR(EndCost(ours), reference->GetValue(b), 1e-5 * (1.0 + reference->GetValue(b)));
      vtkIdList* ids = ours->GetIdList();
      ASSERT_GE(ids->GetNumberOfIds(), 1);
      EXPECT_EQ(ids->GetId(0), b);  // from the end back to the start
      EXPECT_EQ(ids->GetId(ids->GetNumberOfIds() - 1), a);
      EXPECT_EQ(ours->GetOutput()->GetNumberOfPoints(), ids->GetNumberOfIds());
      double q[3];
      sphere->GetPoint(b, q);
      EXPECT_LT(vtkMath::Distance2BetweenPoints(ours->GetOutput()->GetPoint(0), q), 1e-10);
    }
  }
  // Without the early stop every point of the component is settled; with it some are not.
  ours->SetStopWhenEndReached(0);
  ours->SetEndVertex(1);
  ours->Update();
  vtkNew<vtkDoubleArray> all;
  ours->GetCumulativeWeights(all);
  EXPECT_GE(all->GetRange()[0], 0.0);
  ours->SetStopWhenEndReached(1);
  ours->SetStartVertex(0);  // the north pole, next to point 2
  ours->SetEndVertex(2);
  ours->Update();
  ours->GetCumulativeWeights(all);
  EXPECT_EQ(all->GetRange()[0], -1.0);
}

TEST(xDijkstraGraphGeodesicPathTest, ScalarWeightsAndRepelledPoints) {
  // A row of unit squares: 0-1-2 along the bottom, 3-4-5 along the top.
  auto strip = xtest::Grid(2, 1, 1.0);
  vtkNew<xDijkstraGraphGeodesicPath> path;
  path->SetInputData(strip);
  path->SetStartVertex(0);
  path->SetEndVertex(2);
  path->Update();
  EXPECT_NEAR(EndCost(path), 2.0, 1e-6);
  // Scalar 2 at the middle point: the edge into it costs a quarter.  Switching the weights on,
  // or changing the scalars, rebuilds the costs without a newer input.
  vtkNew<vtkFloatArray> s;
  s->SetNumberOfValues(6);
  s->Fill(1.f);
  s->SetValue(1, 2.f);
  strip->GetPointData()->SetScalars(s);
  path->UseScalarWeightsOn();
  path->Update();
  EXPECT_NEAR(EndCost(path), 1.25, 1e-6);
  s->SetValue(1, 0.f);  // 0 keeps the plain length
  s->Modified();
  path->Modified();
  path->Update();
  EXPECT_NEAR(EndCost(path), 2.0, 1e-6);
  path->UseScalarWeightsOff();

  // Repelling the bottom middle point sends the path over the top; repelling every way across
  // still crosses, at the blocked cost.
  path->RepelFunction = [] { return std::vector<vtkIdType>{1, -4, 0, 99}; };
  path->Modified();
  path->Update();
  EXPECT_EQ(path->GetIdList()->IsId(1), -1);
  EXPECT_LT(EndCost(path), 4.0);
  path->RepelFunction = [] { return std::vector<vtkIdType>{1, 4}; };
  path->Modified();
  path->Update();
  EXPECT_GE(EndCost(path), static_cast<double>(1.0e38f));
  EXPECT_EQ(path->GetIdList()->GetId(0), 2);
}

TEST(xDijkstraGraphGeodesicPathTest, UnjoinableEndsGiveAnErrorAndAnEmptyPath) {
  auto two = xtest::MeshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}},
                           {{0, 1, 2}, {3, 4, 5}});
  vtkNew<xDijkstraGraphGeodesicPath> path;
  int errors = 0;
  CountErrors(path, &errors);
  path->SetInputData(two);
  const std::pair<vtkIdType, vtkIdType> cases[] = {{0, 4}, {0, 6}, {-1, 2}, {0, -1}};
  for (const auto& c : cases) {
    errors = 0;
    path->SetStartVertex(c.first);
    path->SetEndVertex(c.second);
    path->Update();
    EXPECT_EQ(errors, 1) << c.first << " " << c.second;
    EXPECT_EQ(path->GetOutput()->GetNumberOfPoints(), 0);
    EXPECT_EQ(path->GetIdList()->GetNumberOfIds(), 0);
  }
  // Start equal to end: that single point.
  path->SetStartVertex(4);
  path->SetEndVertex(4);
  path->Update();
  EXPECT_EQ(path->GetOutput()->GetNumberOfPoints(), 1);

  // Quads bring no edges: only the start is settled.  A smaller mesh swapped in, older than the
  // last build, is read at its own size.
  auto smaller = xtest::Grid(1, 1, 1.0);
  auto quads = xtest::Grid(2, 2, 1.0);
  vtkNew<vtkCellArray> q;
  const vtkIdType quad[4] = {0, 1, 4, 3};
  q->InsertNextCell(4, quad);
  quads->SetPolys(q);
  path->SetInputData(quads);
  path->SetStartVertex(0);
  path->SetEndVertex(1);
  errors = 0;
  path->Update();
  EXPECT_EQ(errors, 1);
  path->SetInputData(smaller);
  path->SetEndVertex(3);
  errors = 0;
  path->Update();
  EXPECT_EQ(errors, 0);
  EXPECT_NEAR(EndCost(path), std::sqrt(2.0), 1e-6);
}
