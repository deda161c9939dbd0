// The fast-marching distance filter: its settings, its mesh cache across runs and inputs, and
// the input it refuses.

#include "GW_GeodesicMesh.h"
#include "vtkFastMarchingGeodesicDistance.h"
#include "xGeodesicTestInputs.h"

#include <gtest/gtest.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkPointData.h>

#include <cmath>
#include <string>

namespace {

using xtest::Ids;

// Counts the filter's VTK errors (and keeps them off the console).
struct ErrorCount {
  explicit ErrorCount(vtkObject* o) {
    callback->SetClientData(&count);
    callback->SetCallback([](vtkObject*, unsigned long, void* data, void*) { ++*static_cast<int*>(data); });
    o->AddObserver(vtkCommand::ErrorEvent, callback);
  }
  int count = 0;
  vtkNew<vtkCallbackCommand> callback;
};

vtkSmartPointer<vtkFastMarchingGeodesicDistance> Filter(vtkPolyData* mesh, vtkIdList* seeds) {
  auto f = vtkSmartPointer<vtkFastMarchingGeodesicDistance>::New();
  f->SetInputData(mesh);
  f->SetSeeds(seeds);
  f->SetFieldDataName("Weights");
  f->GenerateDistanceArrayOn();
  return f;
}

std::vector<float> Weights(vtkFastMarchingGeodesicDistance* f) {
  auto* a = vtkFloatArray::SafeDownCast(f->GetOutput()->GetPointData()->GetArray("Weights"));
  if (!a) return {};
  return std::vector<float>(a->GetPointer(0), a->GetPointer(0) + a->GetNumberOfTuples());
}

}  // namespace

TEST(vtkFastMarchingGeodesicDistanceTest, StopsAndCountsWhatItFixed) {
  auto grid = xtest::Grid(10, 10, 1.0);
  auto f = Filter(grid, Ids({0}));
  f->SetDistanceStopCriterion(4.f);
  f->SetNotVisitedValue(4.f);
  f->Update();
  const auto w = Weights(f);
  ASSERT_EQ(w.size(), 121u);
  EXPECT_EQ(w[0], 0.f);
  int reached = 0;
  float largest = 0.f;
  for (float d : w) {
    if (d != 4.f) ++reached;
    largest = std::max(largest, d);
  }
  // The stopping point reads its own distance (at least 4); every other point at most that.
  EXPECT_GE(f->GetMaximumDistance(), 4.f);
  EXPECT_EQ(f->GetMaximumDistance(), largest);
  EXPECT_GE(f->GetNumberOfVisitedPoints(), reached);
  EXPECT_EQ(w[120], 4.f);
  EXPECT_LT(f->GetNumberOfVisitedPoints(), 121);

  // A destination that is a seed stops after the first step; with a stop distance it is ignored.
  f->SetDistanceStopCriterion(-1.f);
  f->SetDestinationVertexStopCriterion(Ids({0}));
  f->Update();
  EXPECT_EQ(f->GetNumberOfVisitedPoints(), 1);
  f->SetDistanceStopCriterion(2.f);
  f->Update();
  EXPECT_GT(f->GetNumberOfVisitedPoints(), 1);
}

TEST(vtkFastMarchingGeodesicDistanceTest, ExclusionAndWeightsShapeTheField) {
  auto grid = xtest::Grid(4, 4, 1.0);  // 5 x 5 points
  auto f = Filter(grid, Ids({12}));     // the centre
  f->Update();
  const auto plain = Weights(f);
  // Fence the seed in with its whole ring: nothing else is reached.
  f->SetExclusionPointIds(Ids({6, 7, 8, 11, 13, 16, 17, 18}));
  f->Update();
  const auto fenced = Weights(f);
  for (vtkIdType i = 0; i < 25; ++i) EXPECT_EQ(fenced[static_cast<size_t>(i)], i == 12 ? 0.f : -1.f) << i;
  f->SetExclusionPointIds(nullptr);

  vtkNew<vtkFloatArray> weights;
  weights->SetNumberOfValues(25);
  weights->Fill(3.f);
  f->SetPropagationWeights(weights);
  f->Update();
  const auto tripled = Weights(f);
  for (size_t i = 0; i < 25; ++i) EXPECT_NEAR(tripled[i], 3.f * plain[i], 1e-4f) << i;
  // Fewer tuples than points: ignored.
  weights->SetNumberOfValues(24);
  f->Modified();
  f->Update();
  EXPECT_EQ(Weights(f), plain);
}

TEST(vtkFastMarchingGeodesicDistanceTest, ReusesItsMeshOnlyForTheSameInput) {
  auto big = xtest::Grid(10, 10, 1.0);
  auto f = Filter(big, Ids({0}));
  f->Update();
  GW::GW_GeodesicMesh* mesh = f->GetGeodesicMesh();
  ASSERT_NE(mesh, nullptr);
  // Other seeds on the same input: the mesh stays and the field equals a fresh filter's.
  f->SetSeeds(Ids({60}));
  f->Update();
  EXPECT_EQ(f->GetGeodesicMesh(), mesh);
  auto fresh = Filter(big, Ids({60}));
  fresh->Update();
  EXPECT_EQ(Weights(f), Weights(fresh));

  // A smaller mesh swapped in, older than the last build: rebuilt, never read past its end.
  auto small = xtest::Grid(3, 3, 1.0);
  small->Modified();
  auto smaller = xtest::Grid(2, 2, 1.0);  // made before the next run, older than it
  f->SetInputData(small);
  f->SetSeeds(Ids({0}));
  f->Update();
  f->SetInputData(smaller);
  f->Update();
  EXPECT_EQ(f->GetGeodesicMesh()->GetNbrVertex(), 9u);
  const auto w = Weights(f);
  ASSERT_EQ(w.size(), 9u);
  EXPECT_FLOAT_EQ(w[8], static_cast<float>(std::sqrt(8.0)));
}

TEST(vtkFastMarchingGeodesicDistanceTest, RefusesWhatItCannotReadWithNotVisitedEverywhere) {
  auto quads = xtest::QuadGrid();
  auto doubles = xtest::DoublePointGrid();
  struct Case {
    const char* what;
    vtkSmartPointer<vtkPolyData> mesh;
    vtkSmartPointer<vtkIdList> seeds;
  } cases[] = {{"no seeds", xtest::Grid(2, 2, 1.0), Ids({})},
               {"seed off the mesh", xtest::Grid(2, 2, 1.0), Ids({0, 9})},
               {"negative seed", xtest::Grid(2, 2, 1.0), Ids({-1})},
               {"a quad", quads, Ids({0})},
               {"double points", doubles, Ids({0})}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = Filter(c.mesh, c.seeds);
    f->SetNotVisitedValue(-5.f);
    ErrorCount errors(f);
    f->Update();
    EXPECT_EQ(errors.count, 1);
    EXPECT_EQ(Weights(f), std::vector<float>(9, -5.f));
    EXPECT_EQ(f->GetNumberOfVisitedPoints(), 0);
  }
  // An array of another type under the name: an error, nothing written.
  auto grid = xtest::Grid(2, 2, 1.0);
  vtkNew<vtkDoubleArray> taken;
  taken->SetName("Weights");
  taken->SetNumberOfValues(9);
  grid->GetPointData()->AddArray(taken);
  auto f = Filter(grid, Ids({0}));
  ErrorCount errors(f);
  f->Update();
  EXPECT_EQ(errors.count, 1);
  EXPECT_EQ(f->GetNumberOfVisitedPoints(), 9);
  EXPECT_TRUE(vtkDoubleArray::SafeDownCast(f->GetOutput()->GetPointData()->GetArray("Weights")));
}

TEST(vtkFastMarchingGeodesicDistanceTest, LeavesTheInputsOwnArrayAlone) {
  auto grid = xtest::Grid(2, 2, 1.0);
  vtkNew<vtkFloatArray> old;
  old->SetName("Weights");
  old->SetNumberOfValues(9);
  old->Fill(42.f);
  grid->GetPointData()->AddArray(old);
  auto f = Filter(grid, Ids({0}));
  f->Update();
  EXPECT_EQ(Weights(f)[0], 0.f);
  EXPECT_EQ(old->GetValue(0), 42.f);
}
