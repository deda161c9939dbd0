// The base preparation's re-orientation, judged by VTK: a model turned by a known rotation gets
// the insertion direction turned by it (within 2 degrees), and its inside part and strips in the
// world are the un-turned run's turned (vtkDistancePolyDataFilter, both ways); the model stays
// where it is in the world, its mesh in a frame with the direction along -X.
#include "../VolumeGenerationFixture.h"

#include "MeshFixtures.h"
#include "xCreateGingivaBaseProgress.h"
#include "xMeshAccess.h"
#include "xMeshLabel.h"

#include <vtkDistancePolyDataFilter.h>
#include <vtkMath.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using volumetest::Ball;
using volumetest::kRadius;
using volumetest::RingIds;
using BaseReorientation = volumetest::VolumeGenerationFixture;

double AngleDegrees(const double a[3], const double b[3]) {
  return vtkMath::DegreesFromRadians(vtkMath::AngleBetweenVectors(a, b));
}

// The largest distance from the points of a to the surface of b and back.
double LargestDistance(vtkPolyData* a, vtkPolyData* b) {
  auto filter = vtkSmartPointer<vtkDistancePolyDataFilter>::New();
  filter->SetInputData(0, a);
  filter->SetInputData(1, b);
  filter->SignedDistanceOff();
  filter->ComputeSecondDistanceOn();
  filter->Update();
  double range[2], second[2];
  filter->GetOutput()->GetPointData()->GetScalars()->GetRange(range);
  filter->GetSecondDistanceOutput()->GetPointData()->GetScalars()->GetRange(second);
  return std::max(range[1], second[1]);
}

struct Results {
  vtkSmartPointer<vtkPolyData> first = vtkSmartPointer<vtkPolyData>::New();
  vtkSmartPointer<vtkPolyData> second = vtkSmartPointer<vtkPolyData>::New();
  vtkSmartPointer<vtkPolyData> inside = vtkSmartPointer<vtkPolyData>::New();
  double direction[3] = {0, 0, 0};
  float meshDirection[3] = {0, 0, 0};
};

// The job with re-orientation on the model; the results mapped into the world.
Results Reorient(xMeshLabel& model, const std::vector<vtkIdType>& ids) {
  Results run;
  // A band of 1 beyond the contour: the inside part stays within the cap and its rim.
  xCreateGingivaBaseProgress job(&model, 2.1, 1.0, &ids, run.first, run.second, run.inside, true);
  job.Run();
  model.GetUndercutDir(run.direction);
  xCreateGingivaBaseProgress::UndercutDirectionInMeshFrame(model, run.meshDirection);
  for (vtkPolyData* mesh : {run.first.Get(), run.second.Get(), run.inside.Get()})
    TransformMesh(mesh, model.GetTransform(), false);
  return run;
}

void WorldMesh(const xMeshLabel& model, vtkPolyData* out) {
  out->DeepCopy(model.GetMesh());
  TransformMesh(out, model.GetTransform(), false);
}

// The turned model: its points turned (baked) or its frame (the points as they were).
struct Case {
  const char* what;
  bool ball;
  bool turnFrame;
};

TEST_F(BaseReorientation, ATurnedModelGivesTheTurnedDirectionAndBase) {
  vtkNew<vtkTransform> turn;
  turn->RotateWXYZ(25.0, 1.0, 0.6, 0.0);
  turn->Translate(3.0, -2.0, 1.0);
  const double axis[3] = {0, 0, 1};
  double turnedAxis[3];
  turn->TransformVector(axis, turnedAxis);

  for (const Case& c : {Case{"dome, points turned", false, false}, Case{"ball, points turned", true, false},
                        Case{"ball, frame turned", true, true}}) {
    SCOPED_TRACE(c.what);
    auto shape = c.ball ? Ball() : vltest::DomeMesh(120, 60, kRadius);
    const auto ids = RingIds(shape, 40.0, 24);
    xMeshLabel plain(QStringLiteral("Plain"), 0, -1, shape, false);
    xMeshLabel turned(QStringLiteral("Turned"), 0, -1, shape, false);
    if (c.turnFrame) {
      turned.SetTransform(turn->GetMatrix());
    } else {
      TransformMesh(turned.GetMesh(), turn, false);
      turned.GetMesh()->Modified();
    }
    auto worldBefore = vtkSmartPointer<vtkPolyData>::New();
    WorldMesh(turned, worldBefore);

    const Results a = Reorient(plain, ids);
    const Results b = Reorient(turned, ids);
    EXPECT_LT(AngleDegrees(a.direction, axis), 2.0);
    EXPECT_LT(AngleDegrees(b.direction, turnedAxis), 2.0);
    const double minusX[3] = {-1, 0, 0};
    const double local[3] = {b.meshDirection[0], b.meshDirection[1], b.meshDirection[2]};
    EXPECT_LT(AngleDegrees(local, minusX), 1e-3) << "the mesh's frame has the direction along -X";

    // The model has not moved in the world.
    auto worldAfter = vtkSmartPointer<vtkPolyData>::New();
    WorldMesh(turned, worldAfter);
    ASSERT_EQ(worldAfter->GetNumberOfPoints(), worldBefore->GetNumberOfPoints());
    double moved = 0;
    for (vtkIdType i = 0; i < worldAfter->GetNumberOfPoints(); ++i)
      moved = std::max(moved, std::sqrt(vtkMath::Distance2BetweenPoints(worldAfter->GetPoint(i),
                                                                       worldBefore->GetPoint(i))));
    EXPECT_LT(moved, 1e-4);

    // The inside part is the cap within the contour, and the turned run's parts are the plain
    // run's turned.
    ASSERT_GT(a.inside->GetNumberOfPolys(), 0);
    ASSERT_GT(b.inside->GetNumberOfPolys(), 0);
    double bounds[6];
    a.inside->GetBounds(bounds);
    EXPECT_GT(bounds[4], kRadius * std::cos(40 * M_PI / 180) - 2.5) << "the cap and its band, not the rest";
    for (const auto& [what, plainPart, turnedPart] :
         {std::make_tuple("inside", a.inside, b.inside), std::make_tuple("first strip", a.first, b.first),
          std::make_tuple("second strip", a.second, b.second)}) {
      SCOPED_TRACE(what);
      ASSERT_GT(plainPart->GetNumberOfPolys(), 0);
      ASSERT_GT(turnedPart->GetNumberOfPolys(), 0);
      auto expected = vtkSmartPointer<vtkPolyData>::New();
      expected->DeepCopy(plainPart);
      TransformMesh(expected, turn, false);
      EXPECT_LT(LargestDistance(expected, turnedPart), 0.05);
    }
  }
}

// No direction to read (no contour, one point: no vote) leaves the model as it was; an upper
// jaw's direction is turned to its side.
TEST_F(BaseReorientation, WithoutVotesTheModelStaysAndAnUpperJawLooksDown) {
  const auto ring = RingIds(Ball(), 40.0, 24);
  vtkNew<vtkTransform> frame;
  frame->RotateZ(30);
  frame->Translate(1, 2, 3);
  const double preset[3] = {0.6, 0, 0.8};
  for (const std::vector<vtkIdType>& ids : {std::vector<vtkIdType>{}, std::vector<vtkIdType>{ring[0], ring[0]}}) {
    SCOPED_TRACE(ids.size());
    xMeshLabel model(QStringLiteral("Model"), 0, -1, Ball(), false);
    model.SetTransform(frame->GetMatrix());
    model.SetUndercutDir(preset);
    auto before = vtkSmartPointer<vtkPolyData>::New();
    before->DeepCopy(model.GetMesh());
    const Results run = Reorient(model, ids);
    EXPECT_LT(AngleDegrees(run.direction, preset), 1e-6);
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k)
        EXPECT_DOUBLE_EQ(model.GetTransform()->GetMatrix()->GetElement(r, k), frame->GetMatrix()->GetElement(r, k));
    double far = 0;
    for (vtkIdType i = 0; i < before->GetNumberOfPoints(); ++i)
      far = std::max(far, vtkMath::Distance2BetweenPoints(before->GetPoint(i), model.GetMesh()->GetPoint(i)));
    EXPECT_EQ(far, 0.0);
  }
  xMeshLabel upper(QStringLiteral("Upper"), 0, -1, Ball(), false);
  upper.SetMaxilla(true);
  const Results run = Reorient(upper, ring);
  const double down[3] = {0, 0, -1};
  EXPECT_LT(AngleDegrees(run.direction, down), 2.0);
}

}  // namespace
