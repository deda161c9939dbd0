// The emergency profile's rings, shapes and record (the tube read back with the file).
#include "RecordProjectIO.h"
#include "xEmergencyProfile.h"
#include "xSplineConnect.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>

namespace {

vtkSmartPointer<vtkPoints> Circle(int count, double radius, double z) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  for (int i = 0; i <= count; ++i) {
    const double t = 2 * vtkMath::Pi() * (i % count) / count;
    points->InsertNextPoint(radius * std::cos(t), radius * std::sin(t), z);
  }
  return points;
}

}  // namespace

TEST(EmergencyProfileRings, RingsShapesAndTheTubeSurviveTheRecord) {
  const float up[3] = {0, 0, 1};
  xEmergencyProfile profile(Circle(24, 3.0, 0.0), Circle(24, 2.0, 3.0), up);
  ASSERT_EQ(profile.GetPointsPerRing(), 10);
  ASSERT_EQ(profile.GetFurtherRingCount(), 1);
  ASSERT_NE(profile.GetRing(1), nullptr);
  EXPECT_EQ(profile.GetRing(2), nullptr);
  double top[3];
  profile.GetRing(1)->GetPoint(0, top);
  EXPECT_NEAR(top[2], 3.0, 1e-4) << "the last ring lies on the line";

  vtkPolyData* surface = profile.GetProfileMesh();
  vtkNew<vtkPolyData> built;
  built->DeepCopy(surface);
  profile.SetShapes(0.0f, 0.0f);
  double a[3], b[3];
  for (vtkIdType i = 0; i < surface->GetNumberOfPoints(); i += 37) {
    surface->GetPoint(i, a);
    built->GetPoint(i, b);
    ASSERT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(a, b)), 0.0, 1e-5) << "shapes 0 keep the built surface";
  }
  profile.SetShapes(1.5f, -0.5f);
  EXPECT_EQ(profile.GetProfileMesh(), surface) << "rebuilt in place";
  EXPECT_FLOAT_EQ(profile.GetSplineConnect()->GetStartShapeFactor(), 1.5f) << "Top Shape acts at the bottom curve";
  EXPECT_FLOAT_EQ(profile.GetSplineConnect()->GetEndShapeFactor(), -0.5f);
  double moved = 0;
  for (vtkIdType i = 0; i < surface->GetNumberOfPoints(); ++i) {
    surface->GetPoint(i, a);
    built->GetPoint(i, b);
    moved = std::max(moved, std::sqrt(vtkMath::Distance2BetweenPoints(a, b)));
  }
  EXPECT_GT(moved, 0.05);

  QTemporaryDir dir;
  const SavedRecord saved = SaveRecord(profile, dir.path());
  xEmergencyProfile loaded;
  ASSERT_TRUE(LoadRecord(saved, dir.path(), loaded));
  EXPECT_FLOAT_EQ(loaded.GetTopShape(), 1.5f);
  EXPECT_FLOAT_EQ(loaded.GetBottomShape(), -0.5f);
  ASSERT_EQ(loaded.GetPointsPerRing(), 10) << "the tube came back: the rings can be edited again";
  loaded.GetRing(1)->SetPoint(0, 2.5, 0.0, 3.5);
  loaded.GetRing(1)->Modified();
  profile.GetRing(1)->SetPoint(0, 2.5, 0.0, 3.5);
  profile.GetRing(1)->Modified();
  loaded.SetShapes(1.5f, -0.5f);
  profile.SetShapes(1.5f, -0.5f);
  ASSERT_EQ(loaded.GetProfileMesh()->GetNumberOfPoints(), surface->GetNumberOfPoints());
  for (vtkIdType i = 0; i < surface->GetNumberOfPoints(); i += 11) {
    surface->GetPoint(i, a);
    loaded.GetProfileMesh()->GetPoint(i, b);
    ASSERT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(a, b)), 0.0, 1e-4) << i;
  }
}
