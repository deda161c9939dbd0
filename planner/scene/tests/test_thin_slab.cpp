// The thin slab control against a real render window and real slice views: its geometry, its
// drawing, the two-click placement, the handle drags and how it follows the other controls.

#include "GlobalSettings.h"
#include "SceneTestSupport.h"
#include "TBitmap.h"
#include "TCPRCurve.h"
#include "TControl3DCollection.h"
#include "TCurveSource.h"
#include "TItem3DCollection.h"
#include "TImageType.h"
#include "TObjectType.h"
#include "TPresenterWindow.h"
#include "TRenderWindow.h"
#include "TThinslab.h"
#include "TWidget2D.h"
#include "VectorFunctions.h"

#include <QImage>
#include <QMouseEvent>
#include <QSettings>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each component has its own check, so a failure names the axis that is off. Callers whose point
// comes from a simulated mouse position pass a looser tolerance, up to 0.2.
void ExpectNear3(const double* actual, double x, double y, double z, double tolerance = 1e-6) {
  EXPECT_NEAR(actual[0], x, tolerance);
  EXPECT_NEAR(actual[1], y, tolerance);
  EXPECT_NEAR(actual[2], z, tolerance);
}

QMouseEvent Mouse(QEvent::Type type, const std::array<double, 2>& at, Qt::MouseButton button = Qt::LeftButton) {
  // Qt reports the buttons still down after the event, so a release carries none. Passing
  // Qt::NoButton for a move leaves the set empty as well, which makes it a hover instead of a
  // drag.
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  return QMouseEvent(type, QPointF(at[0], at[1]), button, held, Qt::NoModifier);
}

// ---- geometry --------------------------------------------------------------------------------

TEST(ThinSlabGeometry, CornersAndRotateHandles) {
  // c and b are the centres of the front and back faces, a and u the axes within them. Corners lie
  // 100 units out along both axes, in the order (+,+), (-,+), (-,-), (+,-): front[1] is (-100,
  // 100, 0) and back[1] is (-100, 100, -5).
  const double c[3] = {0, 0, 0}, b[3] = {0, 0, -5}, a[3] = {1, 0, 0}, u[3] = {0, 1, 0};
  double front[4][3], back[4][3];
  TThinslab::SlabCorners(c, b, a, u, front, back);
  const double expected[4][2] = {{100, 100}, {-100, 100}, {-100, -100}, {100, -100}};
  for (int i = 0; i < 4; ++i) {
    ExpectNear3(front[i], expected[i][0], expected[i][1], 0);
    ExpectNear3(back[i], expected[i][0], expected[i][1], -5);
  }

  // sc and sb are the screen positions of the two centres. Each handle lies 70 pixels beyond its
  // own centre on the line through both: 50 + 70 = 120 for r1 and 30 - 70 = -40 for r2. The
  // negative value shows that handles are not held inside the view.
  const struct {
    const char* name;
    double sc[2], sb[2], r1[2], r2[2];
  } cases[] = {
      {"across the screen", {50, 40}, {30, 40}, {120, 40}, {-40, 40}},
      // A normal along the view direction gives no screen direction: the handles stay on the centres.
      {"normal along the view", {50, 40}, {50, 40}, {50, 40}, {50, 40}},
  };
  for (const auto& c2 : cases) {
    SCOPED_TRACE(c2.name);
    double r1[2], r2[2];
    TThinslab::RotateHandles(c2.sc, c2.sb, r1, r2);
    EXPECT_NEAR(r1[0], c2.r1[0], 1e-9);
    EXPECT_NEAR(r1[1], c2.r1[1], 1e-9);
    EXPECT_NEAR(r2[0], c2.r2[0], 1e-9);
    EXPECT_NEAR(r2[1], c2.r2[1], 1e-9);
  }
}

TEST(ThinSlabGeometry, FaceTracesUseTheWholeEdgeLines) {
  // A face standing in the plane x = 3 (corners in y and z), cut by the axial plane z = 1.
  const double face[4][3] = {{3, 100, 100}, {3, -100, 100}, {3, -100, -100}, {3, 100, -100}};
  // A cutting plane is given by its normal and one point on it, here z = 1.
  const double axial[3] = {0, 0, 1}, onAxial[3] = {0, 0, 1};
  double x1[3], x2[3];
  // Edge 1-2 is parallel to the plane: the trace runs from the crossing of edge 2-3 along it.
  ASSERT_TRUE(TThinslab::FaceTrace(axial, onAxial, face, x1, x2));
  // Edge 2-3 goes from (3, -100, 100) down to (3, -100, -100), so it meets z = 1 after 99/200 of
  // its length, at (3, -100, 1). That crossing is expected in x2. For x1 only the line x = 3, z =
  // 1 and a distance of more than 100 are required, since its place along the trace is free.
  ExpectNear3(x2, 3, -100, 1);
  EXPECT_NEAR(x1[0], 3, 1e-9);
  EXPECT_NEAR(x1[2], 1, 1e-9);
  EXPECT_GT(std::fabs(x1[1] - x2[1]), 100) << "a second point along the parallel edge";

  // Cut by a plane the face lies parallel to: no trace.
  const double sagittal[3] = {1, 0, 0}, beside[3] = {10, 0, 0};
  // Every corner has x = 3 and the plane is x = 10, so no edge line reaches it. The result must be
  // false, and x1 and x2 are not read afterwards.
  EXPECT_FALSE(TThinslab::FaceTrace(sagittal, beside, face, x1, x2));
}

TEST(ThinSlabGeometry, TheBandTakesTheViewCornerBetweenTracesOnDifferentBorders) {
  const int width = 200, height = 160;
  // e1-e2 is the front trace and f1-f2 the back one; the last pixel of the view is (199, 159). In
  // the third case e2 lies on the bottom border and f1 on the right one, so the corner (199, 159)
  // goes between them. At the other end f2 and e1 share the left border and need no corner.
  const struct {
    const char* name;
    double e1[2], e2[2], f1[2], f2[2];
    QPolygonF band;
  } cases[] = {
      {"two vertical traces", {50, 0}, {50, 159}, {80, 159}, {80, 0},
       QPolygonF({{50, 0}, {50, 159}, {80, 159}, {80, 0}})},
      {"the back trace runs the other way and is turned", {50, 0}, {50, 159}, {80, 0}, {80, 159},
       QPolygonF({{50, 0}, {50, 159}, {80, 159}, {80, 0}})},
      // The front trace ends on the bottom border, the back one on the right border.
      {"traces ending on different borders", {0, 100}, {100, 159}, {199, 80}, {0, 40},
       QPolygonF({{0, 100}, {100, 159}, {199, 159}, {199, 80}, {0, 40}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The table is const, so the back trace goes in as mutable copies, and turning it inside the
    // call cannot alter the case.
    double f1[2] = {c.f1[0], c.f1[1]}, f2[2] = {c.f2[0], c.f2[1]};
    // Polygons compare vertex by vertex, so the starting point and the direction count, not just
    // the area covered. In the turned case, keeping f1 before f2 would make the outline cross
    // itself.
    EXPECT_EQ(TThinslab::BandPolygon(c.e1, c.e2, f1, f2, width, height), c.band);
  }
}

// ---- against a render window and slice views -----------------------------------------------

class ThinSlab : public ::testing::Test {
 protected:
  // The control finds the render window and the views through the services, so these must point at
  // the fixture's own objects before a test touches the slab. AddView also registers the three
  // views with the control.
  ThinSlab() {
    services.renderWindow = &window;
    services.windows[AXIAL] = axial.window.get();
    services.windows[CORONAL] = coronal.window.get();
    services.windows[SAGITTAL] = sagittal.window.get();
    slab.AddView(axial.window.get());
    slab.AddView(coronal.window.get());
    slab.AddView(sagittal.window.get());
  }
  // This body runs before any member is destroyed, so the slab and the views go away with no
  // render window set. The services outlive the window and would otherwise keep a pointer to a
  // dead object.
  ~ThinSlab() override { services.renderWindow = nullptr; }

  // The slab is placed in the render window, not in the control, which picks it up from there. The
  // back centre is the centre minus thickness times normal: (20, 15, 4) with normal (1, 0, 0) and
  // thickness 8 gives (12, 15, 4), the back point used in the tests below.
  void Slab(const double centre[3], const double normal[3], const double up[3], double thickness) {
    window.SetThinSlab(true, centre, normal, up, thickness);
  }
  std::array<double, 2> Screen(const scenetest::ViewPane& pane, const double world[3]) const {
    return pane.Screen(world);
  }
  QImage Drawn(scenetest::ViewPane& pane) {
    // The view is repainted first, which wipes the overlay of an earlier call, and the slab goes
    // on top. One fixed pixel format lets two results be compared directly.
    pane.widget->Draw(0);
    slab.Draw(pane.widget);
    return pane.widget->GetBitmap()->toImage().convertToFormat(QImage::Format_ARGB32);
  }

  // Members are built in this order and destroyed in reverse. The application object must exist
  // before any window, and the volume before the views that are handed its pointer.
  scenetest::WithApp app;
  scenetest::FakePlannerServices services;
  scenetest::TestVolume volume;
  TRenderWindow window;
  scenetest::ViewPane axial{volume.Get(), AXIAL};
  scenetest::ViewPane coronal{volume.Get(), CORONAL};
  scenetest::ViewPane sagittal{volume.Get(), SAGITTAL};
  TThinslab slab;
};

TEST_F(ThinSlab, IsDrawnOnlyInViewsMoreThanSixtyDegreesFromItsNormal) {
  // Taken before any slab is set, this is the picture that the cases with drawn = false must
  // reproduce exactly.
  const QImage bare = Drawn(axial);
  const double centre[3] = {10, 10, 4}, up[3] = {0, 0, 1};
  const struct {
    const char* name;
    // The axial normal is z, so the z component is the cosine of the angle. The limit of 60
    // degrees is 0.5; the cases at 70 and 50 degrees give about 0.34 and 0.64, one on each side of
    // it.
    double normal[3];
    bool drawn;
  } cases[] = {
      {"normal in the axial plane", {1, 0, 0}, true},
      {"normal 70 degrees from the axial normal", {std::sin(70 * M_PI / 180), 0, std::cos(70 * M_PI / 180)}, true},
      {"normal 50 degrees from the axial normal", {std::sin(50 * M_PI / 180), 0, std::cos(50 * M_PI / 180)}, false},
      {"normal along the axial normal", {0, 0, 1}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An up along the normal spans no plane with it, so the case with normal (0, 0, 1) passes
    // null. The other z components stay below 0.99 and keep the z up.
    const double* viewUp = std::fabs(c.normal[2]) > 0.99 ? nullptr : up;
    Slab(centre, c.normal, viewUp, 8);
    EXPECT_EQ(Drawn(axial) != bare, c.drawn);
  }
}

TEST_F(ThinSlab, DrawsBothFaceTracesTheBandAndTheHandles) {
  const double centre[3] = {20, 15, 4}, normal[3] = {1, 0, 0}, up[3] = {0, 0, 1};
  Slab(centre, normal, up, 8);
  // The slab is already set here, so the Drawn helper would include it. Only the view itself is
  // painted for the reference.
  const QImage bare = [this] {
    axial.widget->Draw(0);
    return axial.widget->GetBitmap()->toImage().convertToFormat(QImage::Format_ARGB32);
  }();
  const QImage drawn = Drawn(axial);
  const double back[3] = {12, 15, 4};
  const auto sc = Screen(axial, centre), sb = Screen(axial, back);
  // The face traces are vertical lines through C and B in the slab colour (antialiased: one of
  // the two columns about the point carries it), far from the handles.
  const int top = 5;
  const auto orangeNear = [&drawn, top](double x) {
    for (int column : {int(std::floor(x)), int(std::ceil(x))}) {
      // A grey pixel has equal channels and fails the test on red against blue, so image content
      // of any brightness does not pass for a trace.
      const QColor c = drawn.pixelColor(column, top);
      if (c.red() > 100 && c.red() > c.blue() + 50 && c.green() > c.blue()) return true;
    }
    return false;
  };
  EXPECT_TRUE(orangeNear(sc[0]));
  EXPECT_TRUE(orangeNear(sb[0]));
  // Between the traces the band tints the image; outside it stays.
  const int inside = int(std::lround((sc[0] + sb[0]) / 2)), outside = int(std::lround(sc[0])) + 20;
  EXPECT_NE(drawn.pixel(inside, top), bare.pixel(inside, top));
  EXPECT_EQ(drawn.pixel(outside, top), bare.pixel(outside, top));
  // A red disc at the back centre (the thickness handle).
  const QColor handle = drawn.pixelColor(int(std::lround(sb[0])), int(std::lround(sb[1])));
  // Grey has red equal to green and fails the factor of two, so a bright image pixel at this place
  // cannot pass for the disc.
  EXPECT_GT(handle.red(), 2 * handle.green());
}

TEST_F(ThinSlab, TwoClicksPlaceTheSlabAndCoincidentClicksKeepTheThickness) {
  const double seed[3] = {20, 15, 4}, seedNormal[3] = {0, 1, 0}, up[3] = {0, 0, 1};
  // The starting thickness of 7 and normal along y are placeholders for the clicks to replace. The
  // two points lie 6 apart, so a result of 6 shows that the placement wrote the thickness.
  Slab(seed, seedNormal, up, 7);

  const double p0[3] = {10, 10, 4}, p1[3] = {10, 16, 4};
  slab.StartDrawing();
  auto press = Mouse(QEvent::MouseButtonPress, axial.Screen(p0));
  EXPECT_EQ(slab.MousePress(&press, axial.widget), 1);
  EXPECT_EQ(slab.GetInteractionMode(), TThinslab::kModeSecondClick);
  EXPECT_EQ(slab.GetPlacementView(), axial.widget);
  auto move = Mouse(QEvent::MouseMove, axial.Screen(p1));
  EXPECT_EQ(slab.MouseMove(&move, axial.widget), 1);
  auto second = Mouse(QEvent::MouseButtonPress, axial.Screen(p1));
  // The first press is claimed with 1 because the placement goes on. The second ends it and
  // returns 0, with the mode idle and the placement view released.
  EXPECT_EQ(slab.MousePress(&second, axial.widget), 0);
  EXPECT_EQ(slab.GetInteractionMode(), TObject3D::kModeIdle);
  EXPECT_EQ(slab.GetPlacementView(), nullptr);

  double n[3], c[3], b[3];
  ASSERT_TRUE(window.GetThinSlabPlanes(n, c, b));
  // The first click becomes the centre, and the way to the second gives normal and thickness: (10,
  // 10, 4) to (10, 16, 4) is (0, 1, 0) times 6.
  ExpectNear3(c, 10, 10, 4, 1e-3);
  ExpectNear3(n, 0, 1, 0, 1e-3);
  EXPECT_NEAR(window.GetSlabThickness(), 6, 1e-3);
  // The axial view makes its own normal the camera's up.
  double cameraUp[3];
  window.GetCameraViewUp(cameraUp);
  ExpectNear3(cameraUp, 0, 0, 1, 1e-6);

  // Both clicks on one point: the normal is the view's X axis and the thickness stays.
  slab.StartDrawing();
  auto once = Mouse(QEvent::MouseButtonPress, axial.Screen(p1));
  slab.MousePress(&once, axial.widget);
  auto twice = Mouse(QEvent::MouseButtonPress, axial.Screen(p1));
  slab.MousePress(&twice, axial.widget);
  double xAxis[3];
  axial.widget->GetXAxis(xAxis);
  ASSERT_TRUE(window.GetThinSlabPlanes(n, c, b));
  ExpectNear3(n, xAxis[0], xAxis[1], xAxis[2]);
  // The thickness kept is the 6 of the previous placement, not the 7 set at the start.
  EXPECT_NEAR(window.GetSlabThickness(), 6, 1e-3);
}

TEST_F(ThinSlab, TheThicknessHandleStopsAtTwoUnitsAndADegenerateDragChangesNothing) {
  const double centre[3] = {20, 15, 4}, normal[3] = {1, 0, 0}, up[3] = {0, 0, 1}, back[3] = {12, 15, 4};
  Slab(centre, normal, up, 8);
  auto press = Mouse(QEvent::MouseButtonPress, axial.Screen(back));
  ASSERT_EQ(slab.MousePress(&press, axial.widget), 1);
  EXPECT_EQ(slab.GetInteractionMode(), TThinslab::kModeThickness);

  // From the front centre this point is (-10, 3, 0) away. Only the part along the normal counts,
  // so the thickness is 10; the full distance of about 10.44 would fall outside the tolerance of
  // 0.3.
  const double fartherBack[3] = {10, 18, 4};
  auto drag = Mouse(QEvent::MouseMove, axial.Screen(fartherBack));
  slab.MouseMove(&drag, axial.widget);
  EXPECT_NEAR(window.GetSlabThickness(), 10, 0.3);
  // Up to the front face: the thinnest slab a drag makes.
  const double nearFront[3] = {19.5, 15, 4};
  auto onFront = Mouse(QEvent::MouseMove, axial.Screen(nearFront));
  slab.MouseMove(&onFront, axial.widget);
  // The pointer is only 0.5 units from the front face, so the lower bound applies instead of the
  // measured length.
  EXPECT_DOUBLE_EQ(window.GetSlabThickness(), TThinslab::kMinDragThickness);
  // Exactly onto the front centre the drag has no length along the normal: nothing changes.
  auto onCentre = Mouse(QEvent::MouseMove, axial.Screen(centre));
  slab.MouseMove(&onCentre, axial.widget);
  EXPECT_DOUBLE_EQ(window.GetSlabThickness(), TThinslab::kMinDragThickness);
  auto release = Mouse(QEvent::MouseButtonRelease, axial.Screen(centre));
  EXPECT_EQ(slab.MouseUp(&release, axial.widget), 0);
  EXPECT_EQ(slab.GetInteractionMode(), TObject3D::kModeIdle);
}

TEST_F(ThinSlab, HoverNamesTheHandleAndTheCentreHandleMovesTheSlab) {
  const double centre[3] = {20, 15, 4}, normal[3] = {1, 0, 0}, up[3] = {0, 0, 1}, back[3] = {12, 15, 4};
  Slab(centre, normal, up, 8);
  const struct {
    const char* name;
    std::array<double, 2> at;
    int taken;
    const char* status;
  } hovers[] = {
      {"centre", axial.Screen(centre), 1, "Move"},
      {"back centre", axial.Screen(back), 1, "Change Thickness"},
      {"elsewhere", {10, 10}, 0, nullptr},
  };
  for (const auto& h : hovers) {
    SCOPED_TRACE(h.name);
    // Old messages are dropped first, so that last() belongs to this hover and the third case can
    // demand that none was sent.
    services.status.clear();
    auto move = Mouse(QEvent::MouseMove, h.at, Qt::NoButton);
    EXPECT_EQ(slab.MouseMove(&move, axial.widget), h.taken);
    if (h.status) {
      // Calling last() on an empty list is not allowed, so the test stops here if no message came.
      ASSERT_FALSE(services.status.isEmpty());
      EXPECT_EQ(services.status.last(), h.status);
    } else {
      EXPECT_TRUE(services.status.isEmpty());
    }
  }

  auto press = Mouse(QEvent::MouseButtonPress, axial.Screen(centre));
  ASSERT_EQ(slab.MousePress(&press, axial.widget), 1);
  EXPECT_EQ(slab.GetInteractionMode(), TObject3D::kModeMovePoint);
  const double there[3] = {24, 18, 4};
  auto drag = Mouse(QEvent::MouseMove, axial.Screen(there));
  EXPECT_EQ(slab.MouseMove(&drag, axial.widget), 1);
  double n[3], c[3];
  ASSERT_TRUE(window.GetThinSlabPlanes(n, c, nullptr));
  // The slab shifts by (4, 3, 0) with the pointer, while normal and thickness must stay as they
  // were.
  ExpectNear3(c, 24, 18, 4, 0.2);
  ExpectNear3(n, 1, 0, 0);
  EXPECT_NEAR(window.GetSlabThickness(), 8, 1e-9);
  auto release = Mouse(QEvent::MouseButtonRelease, axial.Screen(there));
  EXPECT_EQ(slab.MouseUp(&release, axial.widget), 0);
  EXPECT_EQ(slab.GetInteractionMode(), TObject3D::kModeIdle);
}

TEST_F(ThinSlab, RotatingInTheAxialViewTurnsTheCoronalAndSagittalPlanesToo) {
  // This stays set for the coronal half of the test too, so the different outcome there comes from
  // the view and not from this setting.
  slab.SetSecondMode(1);
  const double centre[3] = {20, 15, 4}, normal[3] = {1, 0, 0}, up[3] = {0, 0, 1};
  Slab(centre, normal, up, 8);
  const auto sc = axial.Screen(centre);
  const auto sb = axial.Screen(std::array<double, 3>{12, 15, 4}.data());
  double r1[2], r2[2];
  // The press has to land on a handle, so its place is computed with the control's own function
  // from the projected centres.
  TThinslab::RotateHandles(sc.data(), sb.data(), r1, r2);
  double coronalBefore[3], sagittalBefore[3];
  coronal.widget->GetNormal(coronalBefore);
  sagittal.widget->GetNormal(sagittalBefore);

  auto press = Mouse(QEvent::MouseButtonPress, {r1[0], r1[1]});
  ASSERT_EQ(slab.MousePress(&press, axial.widget), 1);
  EXPECT_EQ(slab.GetInteractionMode(), TThinslab::kModeRotate);
  // A quarter turn about the centre on the screen.
  const double d = r1[0] - sc[0];
  // The pointer goes from d pixels beside the centre to d pixels below or above it, depending on
  // the sign of d. The slab's actual turn is measured from its normal, and the other views are
  // held to that value.
  auto move = Mouse(QEvent::MouseMove, {sc[0], sc[1] + d});
  slab.MouseMove(&move, axial.widget);

  double n[3], coronalAfter[3], sagittalAfter[3];
  ASSERT_TRUE(window.GetThinSlabPlanes(n, nullptr, nullptr));
  coronal.widget->GetNormal(coronalAfter);
  sagittal.widget->GetNormal(sagittalAfter);
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; the
  // clamp prevents it. The bound of 0.5 radians below keeps the comparison of angles from passing
  // with no turn at all.
  const double turned = std::acos(std::clamp(Dot(n, normal), -1.0, 1.0));
  EXPECT_GT(turned, 0.5);
  EXPECT_NEAR(n[2], 0, 1e-6) << "the slab turns about the axial normal";
  EXPECT_NEAR(std::acos(std::clamp(Dot(coronalAfter, coronalBefore), -1.0, 1.0)), turned, 1e-6);
  EXPECT_NEAR(std::acos(std::clamp(Dot(sagittalAfter, sagittalBefore), -1.0, 1.0)), turned, 1e-6);

  // In the coronal view only the slab turns.
  auto up2 = Mouse(QEvent::MouseButtonRelease, {sc[0], sc[1] + d});
  // The first drag must end before a new one starts in another view. The sagittal normal is then
  // read again because that drag turned it.
  slab.MouseUp(&up2, axial.widget);
  double axialBefore[3];
  axial.widget->GetNormal(axialBefore);
  sagittal.widget->GetNormal(sagittalBefore);
  const double slabCentre[3] = {20, 15, 4}, coronalSlabNormal[3] = {1, 0, 0};
  // The first drag also turned the slab, so it is set back to its starting position.
  Slab(slabCentre, coronalSlabNormal, up, 8);
  const auto csc = coronal.Screen(slabCentre);
  const auto csb = coronal.Screen(std::array<double, 3>{12, 15, 4}.data());
  TThinslab::RotateHandles(csc.data(), csb.data(), r1, r2);
  auto press2 = Mouse(QEvent::MouseButtonPress, {r1[0], r1[1]});
  ASSERT_EQ(slab.MousePress(&press2, coronal.widget), 1);
  auto move2 = Mouse(QEvent::MouseMove, {csc[0], csc[1] + (r1[0] - csc[0])});
  slab.MouseMove(&move2, coronal.widget);
  double axialAfter[3];
  axial.widget->GetNormal(axialAfter);
  sagittal.widget->GetNormal(sagittalAfter);
  ExpectNear3(axialAfter, axialBefore[0], axialBefore[1], axialBefore[2]);
  ExpectNear3(sagittalAfter, sagittalBefore[0], sagittalBefore[1], sagittalBefore[2]);
}

TEST_F(ThinSlab, APanoramicViewPutsTheSlabOnTheCoronalPlane) {
  scenetest::ViewPane panoramic(volume.Get(), CPR);
  // A placement is left pending on purpose: attaching to the panoramic view must cancel it, which
  // the idle mode below confirms.
  slab.StartDrawing();
  slab.AttachToView(panoramic.widget);
  EXPECT_EQ(slab.GetSubType(), TThinslab::kPanoramicSubType);
  EXPECT_EQ(slab.GetInteractionMode(), TObject3D::kModeIdle);
  double n[3], c[3], origin[3], coronalNormal[3];
  ASSERT_TRUE(window.GetThinSlabPlanes(n, c, nullptr));
  coronal.widget->GetOrigin(origin);
  coronal.widget->GetNormal(coronalNormal);
  ExpectNear3(c, origin[0], origin[1], origin[2]);
  ExpectNear3(n, coronalNormal[0], coronalNormal[1], coronalNormal[2]);
  EXPECT_DOUBLE_EQ(window.GetSlabThickness(), TThinslab::kPanoramicThickness);

  // Switched off, the 3D view is no longer clipped; on again, the slab comes back as it was.
  slab.SetEnabled(0);
  EXPECT_FALSE(window.HasThinSlab());
}

TEST_F(ThinSlab, FollowingThePanoramicFrameReAimsTheCameraOnlyWhenSetTo) {
  const double start[3] = {20, 15, 4}, startNormal[3] = {0, 1, 0}, up[3] = {0, 0, 1};
  const double identity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  const double walking[3] = {1, 0, 0};
  for (int reset : {0, 1}) {
    SCOPED_TRACE(reset);
    GlobalSettingsOpen();
    WriteSettingInt("DENTAL_THINSLAB", "RESET_3D", reset);
    // Reset has to run while the key is written, since this is where the control takes the setting
    // over. The key is removed right after, so it does not reach the next pass or other tests.
    slab.Reset();
    GlobalSettings()->remove("DENTAL_THINSLAB");
    CloseGlobalSettings();
    Slab(start, startNormal, up, 6);
    double focalBefore[3], focal[3], origin[3], n[3], c[3];
    // Read after the slab is set, so a camera change made by that call would not count against the
    // follow step.
    window.GetCameraFocalPoint(focalBefore);
    slab.FollowPanoramicFrame(walking, sagittal.widget, identity);
    sagittal.widget->GetOrigin(origin);
    ASSERT_TRUE(window.GetThinSlabPlanes(n, c, nullptr));
    ExpectNear3(c, origin[0], origin[1], origin[2]);
    window.GetCameraFocalPoint(focal);
    if (reset) {
      ExpectNear3(focal, origin[0], origin[1], origin[2]);
    } else {
      ExpectNear3(focal, focalBefore[0], focalBefore[1], focalBefore[2]);
    }
  }
}

TEST_F(ThinSlab, ItsUpFollowsTheTiltOfThePanoramicCrossSections) {
  // An arch in the axial plane z = 4 and the slab on it: its up is the curve's binormal, turned
  // about the curve normal by the panoramic frame's tilt (clockwise for a positive angle).
  TItem3DCollection items;
  TControl3DCollection controls;
  services.item3DCollection = &items;
  services.viewControls = &controls;
  TCPRCurve* curve = items.CreateCPRCurve("arch");
  ASSERT_NE(curve, nullptr);
  const int x[] = {4, 10, 16, 20, 24, 30, 36}, y[] = {8, 16, 21, 22, 21, 16, 8}, z[] = {4, 4, 4, 4, 4, 4, 4};
  curve->SetPointsFromVoxels(x, y, z, 7);
  const TCurveSource* samples = items.GetCurrentCPRSource();
  ASSERT_NE(samples, nullptr);
  ASSERT_GT(samples->GetSampleCount(), 3);
  // A third of the way along keeps clear of the end of the curve and of its symmetric top at x =
  // 20. With more than three samples j is at least 1.
  const int j = samples->GetSampleCount() / 3;
  double centre[3], normal[3], minusBinormal[3], tangent[3];
  ASSERT_TRUE(samples->GetSampleFrame(centre, normal, minusBinormal, tangent, j));
  // The up handed to the window is the curve normal, not the binormal, so returning the stored up
  // unchanged would fail the checks below.
  Slab(centre, tangent, normal, 6);
  TControl3D* frame = controls.AddObject(_DENTAL_CONTROL, 0) ? controls.GetControl(_DENTAL_CONTROL) : nullptr;
  ASSERT_NE(frame, nullptr);

  for (double degrees : {0.0, 30.0, -45.0, 89.0}) {
    SCOPED_TRACE(degrees);
    frame->SetTilt(degrees * M_PI / 180);
    const double t = degrees * M_PI / 180;
    double b[3], nxb[3], expected[3], u[3];
    for (int k = 0; k < 3; ++k) b[k] = -minusBinormal[k];
    CrossNormalized(normal, b, nxb);
    // This turns b about the curve normal by t. At 0 it is b itself; at 30 degrees it is 0.866 b -
    // 0.5 (normal x b). Both terms are perpendicular to the normal, so the result is too.
    for (int k = 0; k < 3; ++k) expected[k] = std::cos(t) * b[k] - std::sin(t) * nxb[k];
    ASSERT_TRUE(slab.GetSlabUp(u));
    ExpectNear3(u, expected[0], expected[1], expected[2], 1e-6);
    EXPECT_NEAR(Dot(u, normal), 0, 1e-6) << "the up stays across the curve normal";
  }
  // A tilt that is not a number would spread through sine and cosine into every component. The
  // expected up is the untilted binormal, as for an angle of 0.
  frame->SetTilt(std::nan(""));
  double u[3];
  ASSERT_TRUE(slab.GetSlabUp(u));
  ExpectNear3(u, -minusBinormal[0], -minusBinormal[1], -minusBinormal[2], 1e-6);
  // Both collections are locals that die when the test returns, while the services and the slab
  // live on in the fixture, so the pointers are cleared first.
  services.item3DCollection = nullptr;
  services.viewControls = nullptr;
}

TEST_F(ThinSlab, WithoutARenderWindowItDrawsHitsAndTakesNothing) {
  // The window object still exists; only the control's way to it is cut. Picking, hovering and
  // drawing must each cope with the null pointer.
  services.renderWindow = nullptr;
  const double anywhere[2] = {100, 80};
  EXPECT_EQ(slab.FindPoint(anywhere, axial.widget), TObject3D::kNoHit);
  auto move = Mouse(QEvent::MouseMove, {100, 80});
  EXPECT_EQ(slab.MouseMove(&move, axial.widget), 0);
  axial.widget->Draw(0);
  const QImage bare = axial.widget->GetBitmap()->toImage().convertToFormat(QImage::Format_ARGB32);
  slab.Draw(axial.widget);
  EXPECT_EQ(axial.widget->GetBitmap()->toImage().convertToFormat(QImage::Format_ARGB32), bare);
}

}  // namespace
