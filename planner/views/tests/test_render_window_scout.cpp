// Scout planes and the thin slab of the render window, without a display: which scout objects
// exist and show in which mode and layout, their colours and rectangles, and the geometry of
// the slab planes and markers.

#include "GlobalSettings.h"
#include "TRenderWindow.h"
#include "TScoutPlane.h"
#include "TSimpleLogger.h"
#include "TSlabMarker.h"
#include "TViewServices.h"
#include "TestSupport.h"
#include "ViewTestVolume.h"
#include "xImagePlaneWidget.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>

#include <vtkActor.h>
#include <vtkBillboardTextActor3D.h>
#include <vtkCamera.h>
#include <vtkLookupTable.h>
#include <vtkLineSource.h>
#include <vtkMapper.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPolyDataMapper.h>
#include <vtkPropCollection.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkWorldPointPicker.h>

#include <cmath>
#include <memory>
#include <set>

namespace {

class FakeViewServices : public TViewServices {
 public:
  double GetCrossSectionAngle() override { return angle; }
  bool IsImplantLayout() override { return implantLayout; }
  void UpdateImplantSlabClipping() override { ++slabClippingUpdates; }

  double angle = 0.0;
  bool implantLayout = false;
  int slabClippingUpdates = 0;
};

void ExpectPoint(const double* actual, double x, double y, double z, double tolerance = 1e-9) {
  EXPECT_NEAR(actual[0], x, tolerance);
  EXPECT_NEAR(actual[1], y, tolerance);
  EXPECT_NEAR(actual[2], z, tolerance);
}

void ExpectColour(const TScoutPlane* plane, double r, double g, double b) {
  double colour[3];
  plane->GetColour(colour);
  ExpectPoint(colour, r, g, b);
  double outline[3];
  plane->GetOutlineActor(0)->GetProperty()->GetColor(outline);
  ExpectPoint(outline, r, g, b);
}

// Every view prop of the renderer, to see what the scouts leave behind.
std::set<vtkProp*> Props(vtkRenderer* renderer) {
  std::set<vtkProp*> props;
  vtkPropCollection* all = renderer->GetViewProps();
  all->InitTraversal();
  while (vtkProp* prop = all->GetNextProp()) props.insert(prop);
  return props;
}

// The text of the first billboard label shown in the renderer ("" without one).
QString ShownLabel(vtkRenderer* renderer) {
  for (vtkProp* prop : Props(renderer)) {
    auto* label = vtkBillboardTextActor3D::SafeDownCast(prop);
    if (label && label->GetVisibility() && label->GetInput()) {
      return QString::fromUtf8(label->GetInput());
    }
  }
  return QString();
}

// A top-level setting for the life of the object, with the settings open.
class ScopedSetting {
 public:
  ScopedSetting(const QString& key, int value) : key(key) {
    GlobalSettingsOpen();
    WriteSettingInt("", key, value);
  }
  ~ScopedSetting() {
    GlobalSettings()->remove(key);
    CloseGlobalSettings();
  }
  ScopedSetting(const ScopedSetting&) = delete;
  ScopedSetting& operator=(const ScopedSetting&) = delete;

 private:
  QString key;
};

class RenderWindowScoutTest : public ::testing::Test {
 protected:
  RenderWindowScoutTest() {
    vltest::App();
    SetViewServices(&services);
    // The MPR cross in the middle of the generated volume (model extent 24 x 20 x 18).
    centre[0] = 10.3;
    centre[1] = 9.6;
    centre[2] = 8.1;
  }
  ~RenderWindowScoutTest() override { SetViewServices(nullptr); }

  void SetMprScouts(int mode) {
    window.SetScoutMode(mode, centre, x, y, x, z, y, z, 0, nullptr, nullptr, nullptr);
  }
  void SetPanoramicScouts(int mode, const double* halfHeight) {
    const double curve[6] = {0, 0, 0, 10, 10, 0};
    window.SetScoutMode(mode, centre, x, y, x, z, y, z, 2, curve, halfHeight, crossCentre);
  }
  bool AnyScoutLeft() const {
    for (int i = 0; i < 3; ++i) {
      if (window.GetScoutObject(i) || window.GetScoutLineActor(i)) return true;
    }
    return false;
  }

  vltest::ViewVolume volume;
  FakeViewServices services;
  TRenderWindow window;
  double centre[3];
  const double crossCentre[3] = {12.0, 5.0, 9.0};
  const double x[3] = {1, 0, 0};
  const double y[3] = {0, 1, 0};
  const double z[3] = {0, 0, 1};
};

TEST_F(RenderWindowScoutTest, MprScoutsShowOutlinesColoursAndIntersectionLines) {
  const std::set<vtkProp*> before = Props(window.GetRenderer());
  SetMprScouts(1);
  EXPECT_EQ(window.GetScoutMode(), 1);
  EXPECT_FALSE(window.IsPanoramicScout());

  const double colours[3][3] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TScoutPlane* plane = window.GetScoutObject(i);
    ASSERT_NE(plane, nullptr);
    ExpectColour(plane, colours[i][0], colours[i][1], colours[i][2]);
    EXPECT_TRUE(plane->IsOutlineVisible());
    EXPECT_FALSE(plane->IsSliceOn());
    // The rectangle's centre lies in the slice (normal z, -y and x in turn) and in the middle
    // of the volume (12, 10, 9) along it, to within one step.
    double c[3];
    plane->GetCenter(c);
    const int normalAxis = 2 - i;
    const double middle[3] = {12, 10, 9};
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(c[a], a == normalAxis ? centre[a] : middle[a], a == normalAxis ? 1e-9 : 1.0);
    ASSERT_NE(window.GetScoutLineActor(i), nullptr);
    EXPECT_TRUE(window.GetScoutLineActor(i)->GetVisibility());
  }

  // Line 0 is the crossing of the axial and coronal planes: the x axis through the centre, from
  // face to face of the volume (within one voxel, the growth step).
  auto* source = vtkLineSource::SafeDownCast(
      window.GetScoutLineActor(0)->GetMapper()->GetInputAlgorithm());
  ASSERT_NE(source, nullptr);
  const double* a = source->GetPoint1();
  const double* b = source->GetPoint2();
  EXPECT_NEAR(a[1], centre[1], 1e-9);
  EXPECT_NEAR(a[2], centre[2], 1e-9);
  EXPECT_NEAR(b[1], centre[1], 1e-9);
  EXPECT_NEAR(b[2], centre[2], 1e-9);
  EXPECT_NEAR(std::min(a[0], b[0]), 0.0, 1.0);
  EXPECT_NEAR(std::max(a[0], b[0]), 24.0, 1.0);

  // Scout surfaces: the outlines go; without a display the slice is wanted but not enabled.
  SetMprScouts(2);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(window.GetScoutObject(i)->IsOutlineVisible());
    EXPECT_TRUE(window.GetScoutObject(i)->IsSliceOn());
  }

  // Mode 0 removes everything the scouts put into the renderer.
  SetMprScouts(0);
  EXPECT_FALSE(AnyScoutLeft());
  EXPECT_EQ(Props(window.GetRenderer()), before);
}

// A cursor outside the volume leaves each scout a rectangle without area (all corners on the
// centre): no slice is shown on it, no intersection is cut from it, and no message comes up.
TEST_F(RenderWindowScoutTest, ACentreOutsideTheVolumeShowsNoSliceAndNoMessage) {
  vltest::MessageRecorder messages;
  SetMprScouts(2);
  auto* source = vtkLineSource::SafeDownCast(window.GetScoutLineActor(0)->GetMapper()->GetInputAlgorithm());
  ASSERT_NE(source, nullptr);
  const double a[3] = {source->GetPoint1()[0], source->GetPoint1()[1], source->GetPoint1()[2]};
  centre[0] = -40.0;
  SetMprScouts(2);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TScoutPlane* plane = window.GetScoutObject(i);
    EXPECT_FALSE(plane->HasArea());
    EXPECT_FALSE(plane->IsSliceOn());
  }
  ExpectPoint(source->GetPoint1(), a[0], a[1], a[2]);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(RenderWindowScoutTest, ImplantLayoutsMakeTheSlicesInteractive) {
  for (bool implantLayout : {false, true}) {
    SCOPED_TRACE(implantLayout);
    services.implantLayout = implantLayout;
    SetMprScouts(2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(window.GetScoutObject(i)->IsSliceInteractive(), implantLayout);
  }
}

TEST_F(RenderWindowScoutTest, FlyModeRemovesTheScoutsInEveryMode) {
  const std::set<vtkProp*> before = Props(window.GetRenderer());
  SetMprScouts(1);
  ASSERT_TRUE(AnyScoutLeft());
  window.SetFlyMode(true);
  EXPECT_FALSE(AnyScoutLeft());
  EXPECT_EQ(window.GetScoutMode(), 0);

  // A perspective camera (fly mode) shows no scouts, whatever mode is asked.
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    SetMprScouts(mode);
    EXPECT_EQ(window.GetScoutMode(), mode);
    EXPECT_FALSE(AnyScoutLeft());
    SetPanoramicScouts(mode, nullptr);
    EXPECT_FALSE(AnyScoutLeft());
    EXPECT_FALSE(window.IsPanoramicScout());
  }
  EXPECT_TRUE(ShownLabel(window.GetRenderer()).isEmpty());
  window.SetFlyMode(false);
  EXPECT_EQ(Props(window.GetRenderer()), before);
}

TEST_F(RenderWindowScoutTest, PanoramicScoutShowsOnlyTheCrossSectionWithItsAngle) {
  const double halfHeight[3] = {0, 0, 6.5};
  struct Case {
    double angle;
    double colour[3];
    const char* label;
  };
  const Case cases[] = {{12.46, {246 / 255.0, 170 / 255.0, 51 / 255.0}, "12.5\u00B0"},
                        {-3.0, {246 / 255.0, 170 / 255.0, 51 / 255.0}, "-3.0\u00B0"},
                        {0.0, {1, 1, 1}, "0.0\u00B0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    services.angle = c.angle;
    SetPanoramicScouts(1, halfHeight);
    EXPECT_TRUE(window.IsPanoramicScout());

    const TScoutPlane* cross = window.GetScoutObject(2);
    ExpectColour(cross, c.colour[0], c.colour[1], c.colour[2]);
    EXPECT_TRUE(cross->IsOutlineVisible());
    EXPECT_FALSE(window.GetScoutObject(0)->IsOutlineVisible());  // "Show_Axial_Scout_Plane" 0
    EXPECT_FALSE(window.GetScoutObject(1)->IsOutlineVisible());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(window.GetScoutLineActor(i)->GetVisibility());

    // The cross-section spans the half height about its own centre.
    double corners[4][3], centreOut[3];
    cross->GetCorners(corners);
    cross->GetCenter(centreOut);
    ExpectPoint(centreOut, crossCentre[0], crossCentre[1], crossCentre[2]);
    ExpectPoint(corners[0], crossCentre[0], crossCentre[1] - 6.5, crossCentre[2] + 6.5);
    ExpectPoint(corners[2], crossCentre[0], crossCentre[1] + 6.5, crossCentre[2] - 6.5);
    EXPECT_EQ(ShownLabel(window.GetRenderer()), QString::fromUtf8(c.label));
  }

  // The axial plane may be shown on request, but never interactive.
  services.implantLayout = true;
  {
    ScopedSetting showAxial("Show_Axial_Scout_Plane", 1);
    SetPanoramicScouts(1, halfHeight);
    EXPECT_TRUE(window.GetScoutObject(0)->IsOutlineVisible());
    SetPanoramicScouts(2, halfHeight);
    EXPECT_TRUE(window.GetScoutObject(0)->IsSliceOn());
    EXPECT_FALSE(window.GetScoutObject(0)->IsSliceInteractive());
    EXPECT_TRUE(window.GetScoutObject(2)->IsSliceInteractive());
  }

  // Back to the MPR layout: plane 1 and the lines return, the label goes.
  SetMprScouts(1);
  EXPECT_FALSE(window.IsPanoramicScout());
  EXPECT_TRUE(window.GetScoutObject(1)->IsOutlineVisible());
  EXPECT_TRUE(window.GetScoutLineActor(0)->GetVisibility());
  EXPECT_TRUE(ShownLabel(window.GetRenderer()).isEmpty());
}

// ---- the scout plane on its own -----------------------------------------------------------------

class ScoutPlaneTest : public ::testing::Test {
 protected:
  ScoutPlaneTest() { vltest::App(); }

  // End point of the walk along direction d (unit), as the rectangle gives it back: the scout's
  // centre and signed half spans fix both ends of each chord through the origin.
  static void EndPoint(const TScoutPlane& plane, const double origin[3], int end, double out[3]) {
    double centre[3], side[3], axis[3];
    plane.GetCenter(centre);
    plane.GetSide(side);
    plane.GetAxis(axis);
    const double* d = end < 2 ? side : axis;
    const double half = end < 2 ? plane.GetHalfSideSpan() : plane.GetHalfAxisSpan();
    double offset = 0.0;
    for (int i = 0; i < 3; ++i) offset += (centre[i] - origin[i]) * d[i];
    const double t = end % 2 == 0 ? offset - half : offset + half;
    for (int i = 0; i < 3; ++i) out[i] = origin[i] + t * d[i];
  }

  vltest::ViewVolume volume;  // model extent 24 x 20 x 18; one x voxel is one model unit
  vtkNew<vtkRenderer> renderer;
};

// The rectangle from a margin or from the voxel walk; corners c0..c3 go round it, c0 at
// centre - E side - F axis with E, F the signed half spans.
TEST_F(ScoutPlaneTest, MarginSquareWalkedRectangleAndOriginOutside) {
  TScoutPlane plane(renderer);
  const double size[2] = {24, 18};
  const double white[3] = {1, 1, 1};
  plane.SetSizeAndColor(size, white);
  EXPECT_EQ(plane.GetHalfSideSpan(), 12.0);
  EXPECT_EQ(plane.GetHalfAxisSpan(), 9.0);
  // Normal y (not normalised on purpose) and axis z: the side is y x z = x.
  const double normal[3] = {0, 2, 0};
  const double axis[3] = {0, 0, 1};
  struct Case {
    const char* name;
    double origin[3];
    double margin;
    double c0[3], c2[3];
    double halfSide, halfAxis;
  };
  const Case cases[] = {
      // A positive margin spans a square of side 2 m about the origin, inside the volume or not.
      {"margin inside", {10.3, 4.0, 8.0}, 3.0, {13.3, 4.0, 11.0}, {7.3, 4.0, 5.0}, -3.0, -3.0},
      {"margin outside", {-50.0, 4.0, 8.0}, 2.5, {-47.5, 4.0, 10.5}, {-52.5, 4.0, 5.5}, -2.5, -2.5},
      // The walk ends one step outside each face: x from 10.3 to -0.7 and 24.3 in x voxels of 1,
      // z from 8 to -1 and 18 (the first point at or beyond 12 slices of 1.5).
      {"walk", {10.3, 4.0, 8.0}, -1.0, {24.3, 4.0, 18.0}, {-0.7, 4.0, -1.0}, -12.5, -9.5},
      {"walk with margin 0", {10.3, 4.0, 8.0}, 0.0, {24.3, 4.0, 18.0}, {-0.7, 4.0, -1.0}, -12.5, -9.5},
      // An origin outside the volume does not walk: every corner stays on it.
      {"origin outside", {-50.0, 4.0, 8.0}, -1.0, {-50.0, 4.0, 8.0}, {-50.0, 4.0, 8.0}, 0.0, 0.0},
      {"origin past the top", {10.0, 4.0, 18.0}, -1.0, {10.0, 4.0, 18.0}, {10.0, 4.0, 18.0}, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plane.SetDirections(1, c.origin, normal, axis, c.margin);
    EXPECT_EQ(plane.GetMode(), 1);
    double corners[4][3];
    plane.GetCorners(corners);
    ExpectPoint(corners[0], c.c0[0], c.c0[1], c.c0[2]);
    ExpectPoint(corners[2], c.c2[0], c.c2[1], c.c2[2]);
    // c1 and c3 complete the rectangle; the first line ends at c1.
    ExpectPoint(corners[1], c.c0[0], c.c0[1], c.c2[2]);
    ExpectPoint(corners[3], c.c2[0], c.c0[1], c.c0[2]);
    double corner[3];
    plane.GetCorner(corner);
    ExpectPoint(corner, corners[1][0], corners[1][1], corners[1][2]);
    EXPECT_NEAR(plane.GetHalfSideSpan(), c.halfSide, 1e-9);
    EXPECT_NEAR(plane.GetHalfAxisSpan(), c.halfAxis, 1e-9);
    EXPECT_EQ(plane.HasArea(), c.halfSide != 0.0);
    auto* line = vtkLineSource::SafeDownCast(plane.GetOutlineActor(2)->GetMapper()->GetInputAlgorithm());
    ASSERT_NE(line, nullptr);
    ExpectPoint(line->GetPoint1(), corners[2][0], corners[2][1], corners[2][2]);
    ExpectPoint(line->GetPoint2(), corners[3][0], corners[3][1], corners[3][2]);
  }
  double side[3];
  plane.GetSide(side);
  ExpectPoint(side, 1, 0, 0);
}

// Oblique frames through points inside the volume: every end point of the walk lies outside
// the volume and one step back from it lies inside, so the rectangle spans the volume along
// side and axis to within one step; the rectangle lies in the plane through the origin.
TEST_F(ScoutPlaneTest, TheWalkSpansTheVolumeToWithinOneStep) {
  TScoutPlane plane(renderer);
  const double s = 1.0;  // one x voxel of 0.2 mm in model units of 0.2 mm
  struct Frame {
    double origin[3], normal[3], axis[3];
  };
  const double r = 1.0 / std::sqrt(2.0);
  const Frame frames[] = {{{10.3, 9.6, 8.1}, {0, 0, 1}, {r, r, 0}},
                          {{2.0, 17.5, 1.0}, {1, 1, 1}, {1, -1, 0}},
                          {{23.5, 0.5, 17.5}, {0.3, -0.2, 1}, {0, 1, 0.2}},
                          {{12.0, 10.0, 9.0}, {1, 0, 0}, {0, 0.6, -0.8}}};
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.origin[0]);
    plane.SetDirections(1, f.origin, f.normal, f.axis, -1.0);
    double side[3], axis[3];
    plane.GetSide(side);
    plane.GetAxis(axis);
    for (int end = 0; end < 4; ++end) {
      SCOPED_TRACE(end);
      const double sign = end % 2 == 0 ? 1.0 : -1.0;
      const double* d = end < 2 ? side : axis;
      double point[3], back[3];
      EndPoint(plane, f.origin, end, point);
      double along = 0.0;
      for (int i = 0; i < 3; ++i) {
        back[i] = point[i] - sign * s * d[i];
        along += (point[i] - f.origin[i]) * sign * d[i];
      }
      EXPECT_GT(along, 0.0);
      EXPECT_FALSE(xRawDataGlobal->IsInsideVolume(point));
      EXPECT_TRUE(xRawDataGlobal->IsInsideVolume(back));
    }
    double corners[4][3], normal[3];
    plane.GetCorners(corners);
    plane.GetNormal(normal);
    for (const auto& corner : corners) {
      double off = 0.0;
      for (int i = 0; i < 3; ++i) off += (corner[i] - f.origin[i]) * normal[i];
      EXPECT_NEAR(off, 0.0, 1e-9);
    }
  }
}

TEST_F(ScoutPlaneTest, NotANumberIsReportedAndLeavesThePlace) {
  vltest::MessageRecorder messages;
  TScoutPlane plane(renderer);
  const double centre[3] = {5, 5, 5};
  const double u[3] = {1, 0, 0};
  const double v[3] = {0, 1, 0};
  plane.SetDirections(1, centre, u, v, 2.0);
  double before[4][3];
  plane.GetCorners(before);

  const double bad[3] = {0, std::nan(""), 1};
  const double badOrigin[3] = {std::nan(""), 5, 5};
  plane.SetDirections(2, centre, bad, v, 2.0);
  plane.SetDirections(2, centre, u, bad, 2.0);
  plane.SetDirections(2, badOrigin, u, v, -1.0);
  ASSERT_EQ(messages.Messages().size(), 3u);
  for (const auto& message : messages.Messages()) EXPECT_TRUE(message.text.contains("NAN in Scout Directions"));
  double after[4][3];
  plane.GetCorners(after);
  for (int c = 0; c < 4; ++c) ExpectPoint(after[c], before[c][0], before[c][1], before[c][2]);
  EXPECT_EQ(plane.GetMode(), 1);
}

// Directions that span no plane (parallel either way round, or zero) would give the rectangle no
// side and a walk that never leaves the volume: the frame is refused, the scout stays where it
// was, and the log gets one line per run of bad frames, with no message box.
TEST_F(ScoutPlaneTest, DirectionsSpanningNoPlaneAreRefusedWithOneLogLine) {
  vltest::MessageRecorder messages;
  TSimpleLogger* logger = CreateGlobalLogger("scout_plane_log.txt");
  ASSERT_NE(logger, nullptr);
  logger->SetEnabled(1);
  const auto refusals = [logger] {
    QFile file(logger->Path());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).count("TScoutPlane:") : -1;
  };
  const int logged = refusals();
  TScoutPlane plane(renderer);
  const double centre[3] = {10.3, 4.0, 8.0};
  const double u[3] = {0, 1, 0}, w[3] = {0, 0, 1};
  plane.SetDirections(1, centre, u, w, -1.0);
  double before[4][3];
  plane.GetCorners(before);

  const double same[3] = {0, 0, 2}, opposite[3] = {0, 1e-5, -1}, zero[3] = {0, 0, 0}, tiny[3] = {0, 1e-8, 0};
  for (const double* bad : {same, opposite, zero, tiny}) {
    plane.SetDirections(2, centre, bad, w, -1.0);
    plane.SetDirections(2, centre, w, bad, -1.0);
  }
  EXPECT_EQ(refusals(), logged + 1);
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(plane.GetMode(), 1);
  double after[4][3];
  plane.GetCorners(after);
  for (int c = 0; c < 4; ++c) ExpectPoint(after[c], before[c][0], before[c][1], before[c][2]);

  // A sound frame takes over again; the next bad run logs once more.
  const double tilted[3] = {0, 1, 1};
  plane.SetDirections(1, centre, u, tilted, -1.0);
  plane.GetCorners(after);
  EXPECT_GT(std::fabs(after[2][1] - after[0][1]), 1.0);
  plane.SetDirections(1, centre, w, same, -1.0);
  EXPECT_EQ(refusals(), logged + 2);
}

// What SetVisible shows per mode: lines only in mode 1, the slice only in mode 2, nothing when
// not visible; a rectangle without area shows no slice.  Destruction leaves the renderer as it
// was.  (Without an interactor the widget itself stays off; the GL tests switch it on.)
TEST_F(ScoutPlaneTest, SetVisibleFollowsTheModeAndDestructionCleansTheRenderer) {
  const int propsBefore = renderer->GetViewProps()->GetNumberOfItems();
  {
    TScoutPlane plane(renderer);
    EXPECT_EQ(renderer->GetViewProps()->GetNumberOfItems(), propsBefore + 4);
    const double inside[3] = {5, 5, 5}, outside[3] = {-30, 5, 5};
    const double u[3] = {1, 0, 0};
    const double v[3] = {0, 1, 0};
    struct Case {
      int mode;
      int visible;
      const double* origin;
      double margin;
      bool lines;
      bool slice;
    };
    for (const Case& c : {Case{1, 1, inside, 2.0, true, false}, Case{1, 0, inside, 2.0, false, false},
                          Case{2, 1, inside, 2.0, false, true}, Case{2, 0, inside, 2.0, false, false},
                          Case{2, 1, outside, -1.0, false, false}, Case{0, 1, inside, 2.0, false, false}}) {
      SCOPED_TRACE(c.mode * 10 + c.visible);
      plane.SetDirections(c.mode, c.origin, u, v, c.margin);
      plane.SetVisible(c.visible, 1);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(plane.GetOutlineActor(i)->GetVisibility() != 0, c.lines);
      EXPECT_EQ(plane.IsSliceOn(), c.slice);
      EXPECT_EQ(plane.IsSliceInteractive(), c.slice);
      EXPECT_FALSE(plane.GetPlaneWidget()->GetEnabled());
    }
  }
  EXPECT_EQ(renderer->GetViewProps()->GetNumberOfItems(), propsBefore);
}

// The colour reaches the lines, the image plane's frame and its outline's edge entry; the slice
// takes the rectangle and the volume's stored window and level.
TEST_F(ScoutPlaneTest, ColourFrameAndWindowReachTheImagePlane) {
  TScoutPlane plane(renderer);
  const double size[2] = {20, 18};
  const double green[3] = {0, 1, 0};
  plane.SetSizeAndColor(size, green);
  ExpectColour(&plane, 0, 1, 0);
  xImagePlaneWidget* widget = plane.GetPlaneWidget();
  ExpectPoint(widget->GetPlaneProperty()->GetColor(), 0, 1, 0);
  const double* edge = widget->GetOutlineLookupTable()->GetTableValue(1);
  ExpectPoint(edge, 0, 1, 0);
  EXPECT_EQ(edge[3], 1.0);
  EXPECT_FALSE(widget->GetUserControlledLookupTable());

  const double centre[3] = {12, 10, 9}, normal[3] = {1, 0, 0}, axis[3] = {0, 0, 1};
  plane.SetDirections(2, centre, normal, axis, 4.0);
  double corners[4][3];
  plane.GetCorners(corners);
  ExpectPoint(widget->GetOrigin(), corners[0][0], corners[0][1], corners[0][2]);
  ExpectPoint(widget->GetPoint1(), corners[1][0], corners[1][1], corners[1][2]);
  ExpectPoint(widget->GetPoint2(), corners[3][0], corners[3][1], corners[3][2]);
  EXPECT_EQ(widget->GetWindow(), vltest::ViewVolume::kWindowWidth);
  EXPECT_EQ(widget->GetLevel(), vltest::ViewVolume::kWindowLevel);
  double range[2];
  widget->GetLookupTable()->GetTableRange(range);
  EXPECT_EQ(range[0], vltest::ViewVolume::kWindowLevel - vltest::ViewVolume::kWindowWidth / 2.0);
  EXPECT_EQ(range[1], vltest::ViewVolume::kWindowLevel + vltest::ViewVolume::kWindowWidth / 2.0);
}

// ---- thin slab ----------------------------------------------------------------------------------

class RenderWindowSlabTest : public RenderWindowScoutTest {
 protected:
  void ExpectPlane(int i, const double* normal, const double* origin) {
    SCOPED_TRACE(i);
    vtkPlane* plane = window.GetSlabPlane(i);
    ASSERT_NE(plane, nullptr);
    ExpectPoint(plane->GetNormal(), normal[0], normal[1], normal[2]);
    ExpectPoint(plane->GetOrigin(), origin[0], origin[1], origin[2]);
  }
  // The props of the world-point picker's pick list.
  std::set<vtkProp*> PickList() {
    std::set<vtkProp*> props;
    vtkPropCollection* list = window.GetWorldPointPicker()->GetPickList();
    list->InitTraversal();
    while (vtkProp* prop = list->GetNextProp()) props.insert(prop);
    return props;
  }

  const double slabCentre[3] = {10, 8, 6};
  const double normal[3] = {0, 0, 1};
  const double up[3] = {0, 1, 0};
};

TEST_F(RenderWindowSlabTest, PlanesMarkersAndCameraOfANewSlab) {
  window.GetRenderer()->GetActiveCamera()->SetDistance(50.0);
  const double distance = window.GetRenderer()->GetActiveCamera()->GetDistance();
  EXPECT_FALSE(window.HasThinSlab());
  window.SetThinSlab(true, slabCentre, normal, up, 0.0);
  ASSERT_TRUE(window.HasThinSlab());
  EXPECT_EQ(window.GetSlabThickness(), 20.0);  // a thickness of 0 keeps the one there is
  EXPECT_EQ(services.slabClippingUpdates, 1);

  const double far[3] = {10, 8, -14}, minusN[3] = {0, 0, -1};
  ExpectPlane(0, normal, far);
  ExpectPlane(1, minusN, slabCentre);
  // m = n x up = (-1, 0, 0): a band 200 units wide across the view.
  const double m[3] = {-1, 0, 0}, minusM[3] = {1, 0, 0};
  const double left[3] = {110, 8, 6}, right[3] = {-90, 8, 6};
  ExpectPlane(2, m, left);
  ExpectPlane(3, minusM, right);
  double n[3], nearOrigin[3], farOrigin[3];
  window.GetSlabPlanes(n, nearOrigin, farOrigin);
  ExpectPoint(n, 0, 0, 1);
  ExpectPoint(nearOrigin, 10, 8, 6);
  ExpectPoint(farOrigin, 10, 8, -14);

  vtkCamera* camera = window.GetRenderer()->GetActiveCamera();
  ExpectPoint(camera->GetFocalPoint(), 10, 8, 6);
  ExpectPoint(camera->GetPosition(), 10, 8, 6 + distance);
  ExpectPoint(camera->GetViewUp(), 0, 1, 0);

  // The markers: A (sphere) at the near face, B hidden at the far face with its cone 4 mm high
  // (20 model units of 0.2 mm) centred 2 mm beyond the far face.  Their actors are picked by the
  // world-point picker.
  const std::set<vtkProp*> picks = PickList();
  std::set<int> which;
  vtkActor* cone = nullptr;
  for (vtkProp* prop : picks) {
    which.insert(window.WhichSlabMarker(prop));
    if (window.WhichSlabMarker(prop) == 4) cone = vtkActor::SafeDownCast(prop);
  }
  EXPECT_EQ(which, (std::set<int>{1, 3, 4}));
  ASSERT_NE(cone, nullptr);
  EXPECT_TRUE(cone->GetVisibility());
  double bounds[6];
  cone->GetBounds(bounds);
  EXPECT_NEAR(0.5 * (bounds[4] + bounds[5]), -14 - 10, 1e-6);
  EXPECT_NEAR(bounds[5] - bounds[4], 20, 1e-6);
  for (vtkProp* prop : picks) {
    auto* actor = vtkActor::SafeDownCast(prop);
    if (window.WhichSlabMarker(prop) == 1) {
      EXPECT_TRUE(actor->GetVisibility());
      ExpectPoint(actor->GetPosition(), 10, 8, 6);
    }
    if (window.WhichSlabMarker(prop) == 3) {
      EXPECT_FALSE(actor->GetVisibility());
      ExpectPoint(actor->GetPosition(), 10, 8, -14);
    }
  }
  vtkNew<vtkActor> stranger;
  EXPECT_EQ(window.WhichSlabMarker(stranger), 0);
  EXPECT_EQ(window.WhichSlabMarker(nullptr), 0);

  // Off: planes and markers go, the pick list is empty, the implants are clipped again.
  window.SetThinSlab(false, nullptr, nullptr, nullptr, -1);
  EXPECT_FALSE(window.HasThinSlab());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(window.GetSlabPlane(i), nullptr);
  EXPECT_TRUE(PickList().empty());
  EXPECT_EQ(services.slabClippingUpdates, 2);
  n[0] = 7;
  window.GetSlabPlanes(n, nearOrigin, farOrigin);  // nothing without a slab
  EXPECT_EQ(n[0], 7);
  EXPECT_FALSE(window.GetThinSlabPlanes(n, nearOrigin, farOrigin));
  EXPECT_EQ(n[0], 7);
}

TEST_F(RenderWindowSlabTest, RebuildsFromItsOwnPlanesAndFollowsTheCamera) {
  // Nothing to build a slab from: no slab appears.
  window.SetThinSlab(true, nullptr, nullptr, nullptr, -1);
  EXPECT_FALSE(window.HasThinSlab());

  window.SetThinSlab(true, slabCentre, normal, up, 7.5);
  EXPECT_EQ(window.GetSlabThickness(), 7.5);
  vtkCamera* camera = window.GetRenderer()->GetActiveCamera();
  double position[3], focal[3];
  camera->GetPosition(position);
  camera->GetFocalPoint(focal);

  // Without centre and normal the slab is rebuilt from its near origin and far normal; a new
  // thickness moves only the far face; the camera stays.
  const double far[3] = {10, 8, 6 - 7.5}, minusN[3] = {0, 0, -1};
  window.SetThinSlab(true, nullptr, nullptr, nullptr, -1);
  ExpectPlane(0, normal, far);
  ExpectPlane(1, minusN, slabCentre);
  window.SetThinSlab(true, nullptr, nullptr, nullptr, 3.0);
  const double nearerFar[3] = {10, 8, 3};
  ExpectPlane(0, normal, nearerFar);
  ExpectPlane(1, minusN, slabCentre);
  ExpectPoint(camera->GetPosition(), position[0], position[1], position[2]);
  ExpectPoint(camera->GetFocalPoint(), focal[0], focal[1], focal[2]);

  // The planes alone move without the camera.
  const double otherCentre[3] = {1, 2, 3}, otherNormal[3] = {1, 0, 0};
  window.SetThinSlabPlanes(otherCentre, otherNormal, up);
  const double otherFar[3] = {-2, 2, 3}, minusX[3] = {-1, 0, 0};
  ExpectPlane(0, otherNormal, otherFar);
  ExpectPlane(1, minusX, otherCentre);
  ExpectPoint(camera->GetPosition(), position[0], position[1], position[2]);
  // What the slab's controls read back: normal, front centre and back centre one thickness
  // behind it.
  double readNormal[3], front[3], back[3];
  ASSERT_TRUE(window.GetThinSlabPlanes(readNormal, front, back));
  ExpectPoint(readNormal, 1, 0, 0);
  ExpectPoint(front, 1, 2, 3);
  ExpectPoint(back, -2, 2, 3);

  // A camera move: the slab follows with the thickness it has.
  camera->SetFocalPoint(4, 4, 4);
  camera->SetPosition(4, 4 - 30, 4);
  camera->SetViewUp(0, 0, 1);
  window.FollowCamera();
  const double towardsCamera[3] = {0, -1, 0}, awayFromCamera[3] = {0, 1, 0};
  const double followedFar[3] = {4, 7, 4}, followedNear[3] = {4, 4, 4};
  ExpectPlane(0, towardsCamera, followedFar);
  ExpectPlane(1, awayFromCamera, followedNear);
  const double lateral[3] = {-1, 0, 0};  // (0, -1, 0) x (0, 0, 1)
  const double lateralOrigin[3] = {104, 4, 4};
  ExpectPlane(2, lateral, lateralOrigin);
}

}  // namespace
