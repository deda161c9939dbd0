// The thin slab and fly camera controls as the 3D item collection creates and binds them.

#include "GlobalSettings.h"
#include "SceneTestSupport.h"
#include "TFlyCamera.h"
#include "TImageType.h"
#include "TObjectType.h"
#include "TThinslab.h"

#include <QSettings>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Members are built in the order written and destroyed in reverse, so the application exists
// before the services and the volume and outlasts both. Panes and controls local to a test body
// are gone before any of them.
class ViewControls : public ::testing::Test {
 protected:
  scenetest::WithApp app;
  scenetest::FakePlannerServices services;
  scenetest::TestVolume volume;
};

TEST_F(ViewControls, StartWithTwoPointsTheirKindAndEnabledState) {
  TThinslab slab;
  TFlyCamera camera;
  const struct {
    TObject3D* control;
    int type;
    int enabled;
  } cases[] = {{&slab, _THIN_SLAB, 1}, {&camera, _FLY_CAMERA, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(c.control->GetType(), c.type);
    EXPECT_EQ(c.control->GetSubType(), 0);
    EXPECT_EQ(c.control->IsEnabled(), c.enabled);
    EXPECT_EQ(c.control->GetPointCount(), 2);
    EXPECT_EQ(c.control->GetColor(), QColor(246, 170, 51, 255));
  }
  EXPECT_EQ(slab.GetSecondMode(), 0);
  EXPECT_EQ(slab.GetBoundView(), nullptr);
  EXPECT_EQ(camera.GetPlacementView(), nullptr);
}

TEST_F(ViewControls, AttachingEndsThePlacementAndMarksAPanoramicSlab) {
  const struct {
    int imageType;
    int subType;
  } cases[] = {{AXIAL, 0}, {CORONAL, 0}, {CPR, TThinslab::kPanoramicSubType}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.imageType);
    scenetest::ViewPane pane(volume.Get(), c.imageType);
    // The slab is declared after the pane, so it is destroyed first, while the view it is bound to
    // still exists.
    TThinslab slab;
    slab.StartDrawing();
    slab.AttachToView(pane.widget);
    EXPECT_EQ(slab.GetBoundView(), pane.widget);
    EXPECT_EQ(slab.GetSubType(), c.subType);
    EXPECT_EQ(slab.GetInteractionMode(), TObject3D::kModeIdle);
    EXPECT_EQ(slab.IsDrawing(), 0);
  }
}

TEST_F(ViewControls, ANullViewOnlyEndsThePlacementAndAViewThatGoesAwayIsForgotten) {
  TThinslab slab;
  // The subtype is set beforehand because a fresh slab has 0, which could not show whether a null
  // attach leaves the subtype alone.
  slab.SetSubType(TThinslab::kPanoramicSubType);
  slab.StartDrawing();
  slab.AttachToView(nullptr);
  EXPECT_EQ(slab.GetInteractionMode(), TObject3D::kModeIdle);
  EXPECT_EQ(slab.GetBoundView(), nullptr);
  EXPECT_EQ(slab.GetSubType(), TThinslab::kPanoramicSubType);
  {
    // The inner scope destroys the pane while the slab lives on, so the check after it sees
    // whether the slab drops its pointer.
    scenetest::ViewPane pane(volume.Get(), AXIAL);
    slab.AttachToView(pane.widget);
  }
  EXPECT_EQ(slab.GetBoundView(), nullptr);
}

TEST_F(ViewControls, SecondModeAndTheFollowOptionOfTheSlab) {
  TThinslab slab;
  // The value is held as a flag: 2 goes in and 1 comes out.
  slab.SetSecondMode(2);
  EXPECT_EQ(slab.GetSecondMode(), 1);
  slab.SetSecondMode(0);
  EXPECT_EQ(slab.GetSecondMode(), 0);
  slab.SetSecondMode(1);
  slab.Reset();
  EXPECT_EQ(slab.GetSecondMode(), 0);
  EXPECT_EQ(slab.GetResetCameraOnFollow(), 0);

  // Reset takes up the stored option, so it is called again after the write.
  GlobalSettingsOpen();
  WriteSettingInt("DENTAL_THINSLAB", "RESET_3D", 1);
  slab.Reset();
  EXPECT_EQ(slab.GetResetCameraOnFollow(), 1);
  // The group is removed so that the option does not stay set for tests that run later.
  GlobalSettings()->remove("DENTAL_THINSLAB");
  CloseGlobalSettings();
}

}  // namespace
