// The 3D view's scouts with a panoramic curve, under a real X server: the third scout becomes the
// curve's cross-section, as high as the panoramic image, for a dental curve (or any curve in a
// vessel analysis); a planner without volume display shows no scouts; the registration markers'
// labels follow the camera.
#include "Planner3DViewTest.h"
#include "PlannerGlobals.h"
#include "PlannerModule.h"
#include "TCPRCurve.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TPresenter3D.h"
#include "TScoutPlane.h"
#include "TWidget3D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "TVLButton.h"
#include "Ui_TfrmMainFormClass.h"
#include "xMarker.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTest>

#include <vtkCamera.h>
#include <vtkCoordinate.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>

#include <cmath>
#include <vector>

namespace {

// A cube of 40 voxels at 0.5 mm, 20 mm a side. The spacing must match the 0.5 handed to the host
// in BoneHost, because HalfHeight divides by it.
constexpr int kSize = 40;
constexpr double kSpacing[3] = {0.5, 0.5, 0.5};

vltest::PlannerHost BoneHost() {
  return vltest::PlannerHost(kSize, kSize, kSize, 0.5, [](int i, int j, int k) { return 1800; });
}

// The cross-section reaches half the panoramic image's height either way (model units: 0.5 mm
// voxels).
double HalfHeight(const TCPRCurve& curve) { return 0.5 * curve.GetCPRHeight() / kSpacing[0]; }

// The local QSettings writes options.ini when it goes out of scope, so the change is on disk on
// return. Switching off removes the key instead of storing 0, which leaves the file without an
// entry.
void SetVesselAnalysis(bool on) {
  QSettings options(AppDataFolder() + "options.ini", QSettings::IniFormat);
  if (on) {
    options.setValue("MainSettings/IsVesselAnalysis", 1);
  } else {
    options.remove("MainSettings/IsVesselAnalysis");
  }
}

class MainFormScoutCurve : public vltest::Planner3DViewTest {
 protected:
  void Open() {
    OpenPlanner(host, 900, 700);
  }
  // Runs after a failed ASSERT too, so the vessel setting cannot leak into the next test. The host
  // is a member and outlives the window deleted here.
  void TearDown() override {
    delete frmmainform;
    SetVesselAnalysis(false);
  }
  // The points form a V in the slice k = 20. The arrays hold three entries, so points must not
  // exceed 3.
  TCPRCurve* AddCurve(int subType, int points) {
    auto* curve = dynamic_cast<TCPRCurve*>(items->AddObject(_CPR_CURVE, subType));
    if (!curve) return nullptr;
    const int x[3] = {8, 20, 32}, y[3] = {28, 12, 28}, z[3] = {20, 20, 20};
    curve->SetPointsFromVoxels(x, y, z, points);
    return curve;
  }
  // How far the corners of the third scout lie from its centre.
  double CrossSectionReach() const {
    TScoutPlane* plane = presenter->GetScoutObject(2);
    if (!plane) return -1.0;
    double centre[3], corners[4][3];
    plane->GetCenter(centre);
    plane->GetCorners(corners);
    double d[3];
    // One corner is enough for a rectangle about its centre, where all four lie equally far away.
    for (int i = 0; i < 3; ++i) d[i] = corners[0][i] - centre[i];
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  }

  vltest::PlannerHost host = BoneHost();
};

}  // namespace

TEST_F(MainFormScoutCurve, OnlyADentalCurveOfSeveralPointsBecomesTheCrossSectionScout) {
  Open();
  struct Case {
    const char* name;
    int subType;
    int points;
    bool panoramic;
  };
  const Case cases[] = {
      {"dental curve", TCPRCurve::kSubTypeDental, 3, true},
      {"dental curve of one point", TCPRCurve::kSubTypeDental, 1, false},
      {"custom curve", TCPRCurve::kSubTypeCustom, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCPRCurve* curve = AddCurve(c.subType, c.points);
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(items->GetCurrentCPR(), curve);
    ASSERT_EQ(curve->GetPointCount(), c.points);
    // Both modes that show scouts are tried, the second by switching straight from the first.
    for (int mode : {2, 1}) {
      view->SetScoutMode(mode);
      EXPECT_EQ(presenter->GetScoutMode(), mode);
      EXPECT_EQ(presenter->IsPanoramicScout(), c.panoramic) << mode;
      // The cross-section spans the panoramic image's height; the slices' scouts stay in the
      // volume.
      const double reach = CrossSectionReach();
      if (c.panoramic) {
        // A square's corner lies √2 times its half side from the centre: a 10 mm high image gives
        // 10 units of half height and a reach of 14.14.
        EXPECT_NEAR(reach, HalfHeight(*curve) * std::sqrt(2.0), 1e-6);
      } else {
        // The diagonal of a 40 by 40 face is 56.6 units, a bound that holds wherever in the slice
        // the centre lies.
        EXPECT_LT(reach, kSize * std::sqrt(2.0));
      }
    }
    // Mode 0 takes the scouts away with any curve.
    view->SetScoutMode(0);
    EXPECT_EQ(presenter->GetScoutMode(), 0);
    EXPECT_EQ(presenter->GetScoutObject(2), nullptr);
    // The curve goes before the next case, which must start with no current curve.
    items->DeleteCurrentCPR(false);
    ASSERT_EQ(items->GetCurrentCPR(), nullptr);
  }
}

TEST_F(MainFormScoutCurve, InAVesselAnalysisAnyCurveIsFollowed) {
  // Written before the window opens, so the setting is there however early it is read. The same
  // custom curve is refused without it in the test above.
  SetVesselAnalysis(true);
  Open();
  TCPRCurve* curve = AddCurve(TCPRCurve::kSubTypeCustom, 3);
  ASSERT_NE(curve, nullptr);
  view->SetScoutMode(2);
  EXPECT_TRUE(presenter->IsPanoramicScout());
  EXPECT_NEAR(CrossSectionReach(), HalfHeight(*curve) * std::sqrt(2.0), 1e-6);
}

TEST_F(MainFormScoutCurve, WithoutVolumeDisplayOnlyTheButtonsFollow) {
  Open();
  // Starting with no scouts shows that the null checked at the end is not undone by a leftover
  // plane.
  view->SetScoutMode(0);
  ASSERT_EQ(presenter->GetScoutObject(0), nullptr);
  const int started = VolumeMode;
  VolumeMode = kVolumeModeNoVolume;
  view->SetScoutMode(1);
  // VolumeMode is a global, so it is put back before anything is checked.
  VolumeMode = started;
  EXPECT_EQ(presenter->GetScoutMode(), 0);
  EXPECT_EQ(presenter->GetScoutObject(0), nullptr);
  EXPECT_TRUE(frmmainform->ui->scout3DBtn->isChecked());
}

TEST_F(MainFormScoutCurve, MarkerLabelsFollowTheCameraOnUpdate) {
  Open();
  const double point[3] = {30, 8, 30};
  ASSERT_TRUE(view->AddMarker(point, "A"));
  xMarker* marker = frmmainform->RegistrationMarkerOf(view->GetMarker(0));
  ASSERT_NE(marker, nullptr);
  // Copies the numbers out, since GetValue points into the coordinate's own storage, which the
  // next label update overwrites.
  auto labelAt = [&](double out[2]) {
    const double* at = marker->GetLabel()->GetPositionCoordinate()->GetValue();
    out[0] = at[0];
    out[1] = at[1];
  };
  presenter->RenderHighQuality(true);
  marker->UpdateLabelPosition();
  double before[2];
  labelAt(before);

  presenter->GetRenderer()->GetActiveCamera()->Zoom(2.0);
  presenter->GetRenderer()->GetActiveCamera()->Azimuth(30.0);
  presenter->RenderHighQuality(true);
  // The label is not updated directly this time: UpdateOverlays has to reach it.
  view->UpdateOverlays();
  double after[2], display[3];
  labelAt(after);
  presenter->WorldPointToDisplay(point, display);
  // The label sits on whole pixels: a projection at 412.7 is cut to 412, and 411 to 413 pass.
  EXPECT_NEAR(after[0], std::trunc(display[0]), 1.0);
  EXPECT_NEAR(after[1], std::trunc(display[1]), 1.0);
  // Guards against a camera change too small to notice, where a label that never moved would pass
  // the two checks above.
  EXPECT_GT(std::fabs(after[0] - before[0]) + std::fabs(after[1] - before[1]), 5.0);
}
