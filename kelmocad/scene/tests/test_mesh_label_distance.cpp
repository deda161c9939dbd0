// The signed distance of a mesh label to another: the search radius far away, the sign inside,
// combining with keep-minimum, and an array of the wrong type replaced.
#include "MeshLabelFixtures.h"
#include "xComputeContact.h"
#include "xMeshLabel.h"
#include "xMeshLabelDistance.h"

#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkMatrix4x4.h>
#include <vtkPointData.h>
#include <vtkTransform.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::shared_ptr<xMeshLabel> Ball(double radius, double x, int resolution = 32) {
  auto label = std::make_shared<xMeshLabel>("ball", 1, 1, SphereMesh(radius, resolution), false);
  auto t = vtkSmartPointer<vtkTransform>::New();
  t->Translate(x, 0, 0);
  label->SetTransform(t->GetMatrix());
  return label;
}

vtkDoubleArray* DistanceOf(xMeshLabel& label) {
  return vtkDoubleArray::SafeDownCast(label.GetMesh()->GetPointData()->GetArray("Distance"));
}

}  // namespace

TEST(MeshLabelDistance, FarApartEveryPointTakesTheRadius) {
  auto a = Ball(5, 0), b = Ball(5, 30);
  xComputeContact settings;
  settings.SetDistanceThreshold(2.5f);  // r = 3.5
  ComputeDistanceTo(*a, b.get(), false, &settings);
  vtkDoubleArray* d = DistanceOf(*a);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->GetNumberOfTuples(), a->GetNumberOfPoints());
  for (vtkIdType i = 0; i < d->GetNumberOfTuples(); ++i) ASSERT_EQ(d->GetValue(i), 3.5);
  EXPECT_EQ(a->GetMesh()->GetPointData()->GetScalars(), d) << "the active scalars the colouring reads";

  // Null or empty others change nothing.
  ComputeDistanceTo(*a, nullptr, false, &settings);
  auto empty = std::make_shared<xMeshLabel>("empty", 1, 2, nullptr, false);
  ComputeDistanceTo(*a, empty.get(), false, &settings);
  EXPECT_EQ(DistanceOf(*a), d);
  EXPECT_EQ(d->GetValue(0), 3.5);
}

// Two balls of radius 5, 8 apart: the points of one inside the other lie behind its surface.
TEST(MeshLabelDistance, PenetrationIsNegativeAndFollowsTheDepth) {
  auto a = Ball(5, 0), b = Ball(5, 8);
  ComputeDistanceTo(*a, b.get(), false);  // default threshold 1: r = 2
  vtkDoubleArray* d = DistanceOf(*a);
  ASSERT_NE(d, nullptr);
  int inside = 0;
  for (vtkIdType i = 0; i < a->GetNumberOfPoints(); ++i) {
    double p[3];
    a->GetMesh()->GetPoint(i, p);  // the ball a is placed at the world origin
    const double exact = std::sqrt((p[0] - 8) * (p[0] - 8) + p[1] * p[1] + p[2] * p[2]) - 5;
    if (exact < 2 - 0.1) {
      EXPECT_NEAR(d->GetValue(i), exact, 0.06) << i;
      inside += d->GetValue(i) < 0;
    } else if (exact > 2 + 0.1) {
      EXPECT_EQ(d->GetValue(i), 2.0) << i;
    }
  }
  EXPECT_GT(inside, 0);

  // A target that sets its cell locator up unbuilt answers the same.
  const std::vector<double> built(d->GetPointer(0), d->GetPointer(0) + d->GetNumberOfTuples());
  auto lazy = Ball(5, 8);
  lazy->SetBuildCellLocator(false);
  ComputeDistanceTo(*a, lazy.get(), false);
  for (vtkIdType i = 0; i < d->GetNumberOfTuples(); ++i) ASSERT_EQ(d->GetValue(i), built[size_t(i)]) << i;
}

TEST(MeshLabelDistance, KeepMinimumOnlyLowersWhereTheNearerObjectIsFound) {
  auto a = Ball(5, 0), far = Ball(5, 11), near = Ball(5, -9);
  ComputeDistanceTo(*a, far.get(), false);
  vtkDoubleArray* d = DistanceOf(*a);
  std::vector<double> before(d->GetPointer(0), d->GetPointer(0) + d->GetNumberOfTuples());
  ComputeDistanceTo(*a, near.get(), true);
  ASSERT_EQ(DistanceOf(*a), d);
  int lowered = 0;
  for (vtkIdType i = 0; i < d->GetNumberOfTuples(); ++i) {
    double p[3];
    a->GetMesh()->GetPoint(i, p);
    ASSERT_LE(d->GetValue(i), before[size_t(i)]);
    if (p[0] > 0) {
      EXPECT_EQ(d->GetValue(i), before[size_t(i)]) << "the near ball lies on the other side";
    }
    lowered += d->GetValue(i) < before[size_t(i)];
  }
  EXPECT_GT(lowered, 0);
}

TEST(MeshLabelDistance, ANonDoubleArrayIsReplaced) {
  auto a = Ball(5, 0), b = Ball(5, 8);
  auto wrong = vtkSmartPointer<vtkFloatArray>::New();
  wrong->SetName("Distance");
  wrong->SetNumberOfTuples(a->GetNumberOfPoints());
  wrong->FillValue(-100.0f);
  a->GetMesh()->GetPointData()->AddArray(wrong);
  ComputeDistanceTo(*a, b.get(), true);  // nothing to keep: a new array
  vtkDoubleArray* d = DistanceOf(*a);
  ASSERT_NE(d, nullptr);
  int arrays = 0;
  for (int i = 0; i < a->GetMesh()->GetPointData()->GetNumberOfArrays(); ++i) {
    const char* name = a->GetMesh()->GetPointData()->GetArrayName(i);  // normals have none
    arrays += name && std::string(name) == "Distance";
  }
  EXPECT_EQ(arrays, 1);
  for (vtkIdType i = 0; i < d->GetNumberOfTuples(); ++i) ASSERT_GT(d->GetValue(i), -100.0);
}
