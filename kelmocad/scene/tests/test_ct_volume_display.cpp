// xCTVolumeDisplay: rotations against Eigen's AngleAxis, the centre clamped at the image's faces,
// edges and corners, what changes nothing (and tells nobody), the plane numbers, the prop's
// visibility and the spacing and origin given back at the end.

#include "../../core/tests/CADRuntimeFixture.h"
#include "xCTVolumeDisplay.h"
#include "xInputMode.h"
#include "xMPRData.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkVolume.h>

#include <memory>

namespace {

// Counts the slice-plane changes the views hear of.
struct PlaneEvents : IxResliceChangeEvent {
  int count = 0;
  void OnResliceChanged(IxResliceChangeEvent*) override {}
  void OnSlicePlanesChanged(IxResliceChangeEvent* sender) override {
    EXPECT_EQ(sender, nullptr);
    ++count;
  }
  void OnCurveOffsetChanged(IxResliceChangeEvent*) override {}
  void OnResliceDataChanged(IxResliceChangeEvent*) override {}
  void OnDentalCurveChanged(IxResliceChangeEvent*) override {}
};

// A 41 x 31 x 21 image of spacing (0.5, 0.4, 0.3) at origin (-10, -6, 0): bounds
// [-10, 10] x [-6, 6] x [0, 6].
struct DisplayTest : ::testing::Test {
  CADRuntimeFixture runtime;
  vtkNew<vtkImageData> image;
  xMPRData mpr;
  PlaneEvents events;
  DisplayTest() {
    image->SetDimensions(41, 31, 21);
    image->SetSpacing(0.5, 0.4, 0.3);
    image->SetOrigin(-10, -6, 0);
    mpr.SetImage(image, 2000, 500);
    runtime.mode->xResliceChangeEventSource::AddListener(&events);
  }
  ~DisplayTest() override { runtime.mode->xResliceChangeEventSource::RemoveListener(&events); }

  Eigen::Vector3d Normal(const xCTVolumeDisplay& display, int n) const {
    const double* v = display.GetPlane(n)->GetNormal();
    return {v[0], v[1], v[2]};
  }
};

}  // namespace

TEST_F(DisplayTest, RotationsTurnEveryNormalAsEigenAngleAxisDoes) {
  xCTVolumeDisplay display(&mpr);
  struct Case {
    double angle;
    Eigen::Vector3d axis;
  };
  const Case cases[] = {{0.3, {0, 0, 1}}, {1.2, {1, 2, 3}}, {3.0, {-1, 0.5, 0}}, {1e-6, {0, 1, 1}}};
  Eigen::Matrix3d expected = Eigen::Matrix3d::Identity();
  int fired = 0;
  for (const Case& c : cases) {
    display.RotatePlanes(c.angle, c.axis.data());
    expected = Eigen::AngleAxisd(c.angle, c.axis.normalized()).toRotationMatrix() * expected;
    EXPECT_EQ(events.count, ++fired);
    for (int n = 1; n <= 3; ++n)
      EXPECT_LT((Normal(display, n) - expected.col(n - 1)).norm(), 1e-12) << "plane " << n << " angle " << c.angle;
  }
  // Nothing turns, and nobody hears of it, for a zero or negative angle or a zero axis.
  const double zero[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
  display.RotatePlanes(0.0, axis);
  display.RotatePlanes(-0.4, axis);
  display.RotatePlanes(0.5, zero);
  EXPECT_EQ(events.count, fired);
  for (int n = 1; n <= 3; ++n) EXPECT_LT((Normal(display, n) - expected.col(n - 1)).norm(), 1e-12);
}

TEST_F(DisplayTest, TheCentreIsClampedOntoFacesEdgesAndCorners) {
  xCTVolumeDisplay display(&mpr);
  struct Case {
    double in[3];
    double out[3];
  };
  const Case cases[] = {
      {{1, 2, 3}, {1, 2, 3}},           // inside
      {{25, 2, 3}, {10, 2, 3}},         // beyond a face
      {{-30, 9, 3}, {-10, 6, 3}},       // beyond an edge
      {{40, -40, -1}, {10, -6, 0}},     // beyond a corner
      {{-10, 6, 6}, {-10, 6, 6}},       // on a corner
  };
  for (const Case& c : cases) {
    display.MoveCenter(c.in);
    const auto centre = display.GetCenter();
    for (int a = 0; a < 3; ++a) EXPECT_DOUBLE_EQ(centre[a], c.out[a]) << c.in[0] << " " << c.in[1] << " " << c.in[2];
    for (int n = 1; n <= 3; ++n)
      for (int a = 0; a < 3; ++a) EXPECT_DOUBLE_EQ(display.GetPlane(n)->GetOrigin()[a], c.out[a]);
  }
  EXPECT_EQ(events.count, 5);
}

TEST_F(DisplayTest, CentreAndAxesTurnPlaneThreeOntoAThenPlaneTwoOntoB) {
  xCTVolumeDisplay display(&mpr);
  // The current normals: only the origin moves, and the views still hear of it.
  const double p[3] = {1, 1, 1}, z[3] = {0, 0, 1}, y[3] = {0, 1, 0};
  display.SetCenterAndAxes(p, z, y);
  EXPECT_EQ(events.count, 1);
  EXPECT_LT((Normal(display, 1) - Eigen::Vector3d::UnitX()).norm(), 1e-15);
  EXPECT_DOUBLE_EQ(display.GetCenter()[2], 1.0);

  const Eigen::Vector3d a = Eigen::Vector3d(1, 1, 1).normalized();
  const Eigen::Vector3d first = Eigen::Quaterniond::FromTwoVectors(Eigen::Vector3d::UnitZ(), a) * Eigen::Vector3d::UnitY();
  // b across a: after the first turn plane 2's normal is turned about a onto b.
  const Eigen::Vector3d b = a.cross(Eigen::Vector3d::UnitX()).normalized();
  display.SetCenterAndAxes(p, a.data(), b.data());
  EXPECT_LT((Normal(display, 3) - a).norm(), 1e-12) << "plane 3 keeps the direction of a";
  EXPECT_LT((Normal(display, 2) - b).norm(), 1e-12);
  const Eigen::Matrix3d second = Eigen::Quaterniond::FromTwoVectors(first, b).toRotationMatrix();
  const Eigen::Vector3d x = second * (Eigen::Quaterniond::FromTwoVectors(Eigen::Vector3d::UnitZ(), a) * Eigen::Vector3d::UnitX());
  EXPECT_LT((Normal(display, 1) - x).norm(), 1e-12);
  EXPECT_EQ(events.count, 2);
}

TEST_F(DisplayTest, PlanesPropSpacingsAndWhatTheEndGivesBack) {
  vtkNew<vtkVolume> prop;
  mpr.SetVolumeProp(prop);
  {
    xCTVolumeDisplay display(&mpr);
    EXPECT_EQ(display.GetPlane(0), nullptr) << "planes are numbered from 1";
    EXPECT_EQ(display.GetPlane(1), mpr.GetPlane(1));
    EXPECT_EQ(display.GetPlane(4), nullptr);
    EXPECT_DOUBLE_EQ(display.GetMaxSpacing(), 0.5);
    EXPECT_DOUBLE_EQ(display.GetMinSpacing(), 0.3);
    display.SetVisible(false);
    EXPECT_EQ(prop->GetVisibility(), 0);
    display.SetVisible(true);
    EXPECT_EQ(prop->GetVisibility(), 1);
    const double spacing[3] = {1, 1, 1}, origin[3] = {0, 0, 0};
    display.RestoreSpacingAtEnd(spacing);
    image->SetSpacing(2, 2, 2);
    display.RestoreOriginAtEnd(origin);
  }
  EXPECT_DOUBLE_EQ(image->GetSpacing()[0], 1.0);
  EXPECT_DOUBLE_EQ(image->GetOrigin()[0], 0.0);
  xCTVolumeDisplay none(nullptr);
  const double p[3] = {1, 2, 3};
  none.MoveCenter(p);
  none.SetVisible(false);
  EXPECT_EQ(none.GetPlane(1), nullptr);
}
