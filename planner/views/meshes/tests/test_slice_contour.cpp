// The sections of a mesh object with plane, slab and panoramic views, and their cache of seven
// entries.

#include "SectionTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>

namespace {

// The axial plane at height z.
struct Plane {
  double origin[3];
  double normal[3];
};

Plane Axial(double z, double x = 0, double y = 0) { return {{x, y, z}, {0, 0, 1}}; }

}  // namespace

TEST(TPolyObjectVTKSliceContour, ThinSlabAndPanoramicSlabSections) {
  vltest::App();
  auto object = meshtest::Object(meshtest::Sphere(5), 0, 0, 10);
  const double centre[3] = {0, 0, 10};
  // Thin plane 3 above the centre: one closed loop of radius 4.
  const Plane thin = Axial(13);
  const meshtest::LineSummary s =
      meshtest::Summarise(object->GetSliceContour(thin.origin, thin.normal, -1, nullptr), thin.origin);
  EXPECT_EQ(s.closed, 1);
  EXPECT_NEAR(s.maxDistance, 4, 0.01);

  // A slab 2 thick about z = 13: polygons, all between z = 12 and z = 14.
  vtkPolyData* slab = object->GetSliceContour(thin.origin, thin.normal, 2, nullptr);
  ASSERT_NE(slab, nullptr);
  EXPECT_GT(slab->GetNumberOfPolys(), 0);
  double bounds[6];
  slab->GetBounds(bounds);
  EXPECT_NEAR(bounds[4], 12, 1e-9);
  EXPECT_NEAR(bounds[5], 14, 1e-9);

  // Planes that miss give null (and cache the miss); a panoramic slab is the whole placed object.
  const Plane miss = Axial(30);
  EXPECT_EQ(object->GetSliceContour(miss.origin, miss.normal, -1, nullptr), nullptr);
  EXPECT_EQ(object->GetSliceContour(miss.origin, miss.normal, 4, nullptr), nullptr);
  EXPECT_GE(object->FindContourCacheEntry(miss.origin, miss.normal, -0.5, -1), 0);
  auto curve = meshtest::Curve({-20, 0, 10, 0, 1, 10, 20, 0, 10});
  vtkPolyData* whole = object->GetSliceContour(nullptr, nullptr, 6, curve.get());
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->GetNumberOfPoints(), object->GetPolyData()->GetNumberOfPoints());
  whole->GetBounds(bounds);
  EXPECT_NEAR(bounds[4], centre[2] - 5, 1e-6);
  EXPECT_NEAR(bounds[5], centre[2] + 5, 1e-6);

  // Too short a curve gives nothing and caches nothing new.
  auto shortCurve = meshtest::Curve({0, 0, 10, 1, 0, 10});
  EXPECT_EQ(object->GetSliceContour(nullptr, nullptr, -1, shortCurve.get()), nullptr);
}

TEST(TPolyObjectVTKSliceContour, CacheSharesPlanesKeepsThePanoramicEntryAndDropsOnMoves) {
  vltest::App();
  auto object = meshtest::Object(meshtest::Sphere(5), 0, 0, 0);
  const Plane a = Axial(1), sameAsA = Axial(1, 7, -3);
  object->GetSliceContour(a.origin, a.normal, -1, nullptr);
  const int slotA = object->FindContourCacheEntry(a.origin, a.normal, -0.5, -1);
  ASSERT_GE(slotA, 0);
  // Another origin in the same plane is the same entry; a slab of the plane is not.
  EXPECT_EQ(object->FindContourCacheEntry(sameAsA.origin, sameAsA.normal, -0.5, -1), slotA);
  EXPECT_EQ(object->FindContourCacheEntry(a.origin, a.normal, 1.0, -1), -1);

  // One panoramic entry; a new curve shape replaces it in place.
  auto curve = meshtest::Curve({-20, 0, 0, 0, 1, 0, 20, 0, 0});
  ASSERT_NE(object->GetSliceContour(nullptr, nullptr, -1, curve.get()), nullptr);
  const int panoramic = object->FindContourCacheEntry(nullptr, nullptr, 0, 1);
  ASSERT_GE(panoramic, 0);
  auto bent = meshtest::Curve({-20, 0, 0, 0, 2, 0, 20, 0, 0});
  EXPECT_NE(TPolyObjectVTK::CurveSignature(*bent), TPolyObjectVTK::CurveSignature(*curve));
  ASSERT_NE(object->GetSliceContour(nullptr, nullptr, -1, bent.get()), nullptr);
  EXPECT_EQ(object->FindContourCacheEntry(nullptr, nullptr, 0, 1), panoramic);
  double position[3], orientation[3];
  object->GetActor()->GetPosition(position);
  object->GetActor()->GetOrientation(orientation);
  EXPECT_EQ(object->FindContourCacheEntry(position, orientation, -0.5, TPolyObjectVTK::CurveSignature(*bent)),
            panoramic);
  EXPECT_EQ(object->FindContourCacheEntry(position, orientation, -0.5, TPolyObjectVTK::CurveSignature(*curve)), -1);

  // Seven more planes: the oldest plane (a) goes, the panoramic entry stays.
  for (int k = 0; k < 7; ++k) {
    const Plane p = Axial(-3 + 0.5 * k);
    object->GetSliceContour(p.origin, p.normal, -1, nullptr);
  }
  EXPECT_EQ(object->FindContourCacheEntry(a.origin, a.normal, -0.5, -1), -1);
  EXPECT_EQ(object->FindContourCacheEntry(nullptr, nullptr, 0, 1), panoramic);
  const Plane newest = Axial(0);
  EXPECT_GE(object->FindContourCacheEntry(newest.origin, newest.normal, -0.5, -1), 0);

  // Moving the object drops everything; a thickness of -2 (half -1) never matches a dropped entry.
  const double moved[3] = {0, 0, 1};
  object->SetPosition(moved);
  EXPECT_EQ(object->FindContourCacheEntry(newest.origin, newest.normal, -0.5, -1), -1);
  EXPECT_EQ(object->FindContourCacheEntry(nullptr, nullptr, 0, 1), -1);
  EXPECT_EQ(object->FindContourCacheEntry(newest.origin, newest.normal, -1, -1), -1);
  // The moved sphere is cut where it now is: the plane z = 5.5 meets it, radius sqrt(25 - 4.5^2).
  const Plane high = Axial(5.5);
  const meshtest::LineSummary s =
      meshtest::Summarise(object->GetSliceContour(high.origin, high.normal, -1, nullptr), high.origin);
  EXPECT_EQ(s.closed, 1);
  EXPECT_NEAR(s.maxDistance, std::sqrt(25 - 4.5 * 4.5), 0.01);
}

TEST(TPolyObjectVTKSliceContour, EmptyMeshReportsOnceAndCachesNothingToDraw) {
  vltest::App();
  vltest::MessageRecorder messages;
  auto object = meshtest::Object(vtkSmartPointer<vtkPolyData>::New());
  for (double z : {0.0, 1.0, 2.0}) {
    const Plane p = Axial(z);
    EXPECT_EQ(object->GetSliceContour(p.origin, p.normal, -1, nullptr), nullptr);
  }
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("cutterFilter input empty"));
}
