// The MPR cursor cross in three plane views: where its scout lines lie, which problems it logs
// instead of raising boxes, the rotation by a handle (checked against Eigen's AngleAxis), the
// wheel step, what each display mode draws and how the planes follow an object's axes (an
// implant's when its sections follow it, a nerve's point under work).

#include "SceneTestSupport.h"
#include "TBitmap.h"
#include "TCoordinateSystem.h"
#include "TImageType.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TNerve.h"
#include "TMPRProvider.h"
#include "TPresenterWindow.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TThinslab.h"
#include "TObjectType.h"
#include "TWidget2D.h"
#include "TestSupport.h"

#include <Eigen/Geometry>

#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

namespace {

using scenetest::FakePlannerServices;
using scenetest::TestVolume;
using scenetest::ViewPane;

// Layout the fixture puts the cross in; tests that switch layouts either set their own value or
// come back to this one.
constexpr int kLayoutMPR = 3;
// These two texts are the keys handed to IsReported, so they have to match what the cross reports
// character for character.
const QString kReceiverCount = QStringLiteral("Invalid receiver count in TCoordinateSystem");
const QString kParallel = QStringLiteral("Vector product fail");

// Copies the view's normal into an Eigen vector so that the tests can use dot and cross products
// on it.
Eigen::Vector3d Normal(TWidget2D* view) {
  double n[3];
  view->GetNormal(n);
  return {n[0], n[1], n[2]};
}

// Signed distance of a point from the plane: the offset from the plane's origin projected on its
// normal. It is a true length as long as the normal has unit length. With origin (18, 14, 9) and
// normal (0, 1, 0), the point (60, 20, 0) gives 6, and the offsets in x and z drop out.
double PlaneDistance(TWidget2D* plane, const double point[3]) {
  double o[3], n[3];
  plane->GetOrigin(o);
  plane->GetNormal(n);
  return (point[0] - o[0]) * n[0] + (point[1] - o[1]) * n[1] + (point[2] - o[2]) * n[2];
}

class CursorCross : public ::testing::Test {
 protected:
  // Puts every pane on its reset plane and renders it before the cross learns of it, so the tests
  // start from known axes. Each window is registered twice: with the cross, which draws and drags
  // in it, and with the services under its image type.
  CursorCross() : axial(volume.Get(), AXIAL), coronal(volume.Get(), CORONAL), sagittal(volume.Get(), SAGITTAL) {
    for (ViewPane* pane : {&axial, &coronal, &sagittal}) {
      // The cast is unchecked and relies on these panes having an MPR provider.
      static_cast<TMPRProvider*>(pane->widget->GetProvider())->ResetPlane();
      pane->widget->GetPresenter()->Render();
      cross.AddView(pane->window.get());
      services.windows[pane->widget->GetImageType()] = pane->window.get();
    }
    cross.SetEnabled(1);
    cross.SetLayoutType(kLayoutMPR);
    // The slices meet a little off the volume's middle, so that every line crosses its view.
    const double centre[3] = {18, 14, 9};
    cross.SetPosition(centre, nullptr);
  }

  // Plays one left-button event into the cross. A press goes to MousePress first and reaches
  // DefaultMousePress when that returns zero, so a test sees the handle or line grab take
  // precedence over moving the centre.
  void Send(QEvent::Type type, TWidget2D* view, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Qt reports the buttons still down after the event, so a release of the left button carries
    // none.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, Qt::LeftButton, held, modifiers);
    if (type == QEvent::MouseButtonPress && !cross.MousePress(&event, view)) cross.DefaultMousePress(&event, view);
    if (type == QEvent::MouseMove) cross.MouseMove(&event, view);
    if (type == QEvent::MouseButtonRelease) cross.MouseUp(&event, view);
  }

  // Declaration order matters here: the application object has to exist before any widget, the
  // volume before the panes built from it, and the cross comes last so that it is destroyed before
  // the windows whose raw pointers it was given.
  scenetest::WithApp app;
  FakePlannerServices services;
  TestVolume volume;
  ViewPane axial, coronal, sagittal;
  TCoordinateSystem cross;
};

// Runs through all six ordered pairs of view and cutting plane, because the line of plane A in
// view B is a different segment from that of B in A.
TEST_F(CursorCross, EachScoutLineLiesWhereItsPlaneCutsTheView) {
  const struct {
    ViewPane* view;
    ViewPane* other;
  } pairs[] = {{&axial, &coronal}, {&axial, &sagittal}, {&coronal, &axial},
               {&coronal, &sagittal}, {&sagittal, &axial}, {&sagittal, &coronal}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.view->widget->GetImageType() * 10 + pair.other->widget->GetImageType());
    TWidget2D* view = pair.view->widget;
    double a[2], b[2], h1[2], h2[2];
    // Kind 0 yields the full line from border to border, kind 1 the two rotation handles on that
    // same line.
    ASSERT_EQ(cross.GetScoutLine(view, pair.other->widget, a, b, 0), 1);
    ASSERT_EQ(cross.GetScoutLine(view, pair.other->widget, h1, h2, 1), 1);
    // Both ends lie on the other slice and on the view's border.
    for (const double* end : {a, b}) {
      double world[3];
      view->ScreenToWorld(end[0], end[1], world);
      EXPECT_NEAR(PlaneDistance(pair.other->widget, world), 0, 0.1);
      // One coordinate on an edge is enough. The last pixel is width - 1 or height - 1, so a 200
      // pixel wide view has its borders at 0 and 199.
      const bool border = std::fabs(end[0]) < 1e-6 || std::fabs(end[1]) < 1e-6 ||
                          std::fabs(end[0] - (view->width() - 1)) < 1e-6 ||
                          std::fabs(end[1] - (view->height() - 1)) < 1e-6;
      EXPECT_TRUE(border) << end[0] << " " << end[1];
    }
    // The rotation handles sit 35 pixels inside along the line.
    EXPECT_NEAR(std::hypot(h1[0] - a[0], h1[1] - a[1]), 35, 1e-6);
    // Each handle is measured from its own end, which also fixes the order: the first handle
    // belongs to the first end, the second to the second.
    EXPECT_NEAR(std::hypot(h2[0] - b[0], h2[1] - b[1]), 35, 1e-6);
  }
}

TEST_F(CursorCross, MissingReceiversAndParallelPlanesAreLoggedOnceAndDrawNothing) {
  // Set up before the first failure is provoked, so that the check at the end covers every problem
  // raised in the test.
  vltest::MessageRecorder recorder;
  TWidget2D* receivers[2];
  // With three views registered, the axial one has the other two as receivers. This is the count
  // the line drawing needs.
  ASSERT_EQ(cross.GetReceivers(receivers, axial.widget), 2);
  EXPECT_FALSE(cross.IsReported(kReceiverCount));

  // Only one receiver: reported, nothing drawn, however often the view repaints.
  cross.ClearViews();
  cross.AddView(axial.window.get());
  cross.AddView(coronal.window.get());
  // Repaints the view without the cross to get a reference image; any pixel the cross draws
  // afterwards would make the comparison fail.
  axial.widget->Draw(0);
  const QImage before = axial.widget->GetBitmap()->toImage();
  for (int paint = 0; paint < 3; ++paint) cross.Draw(axial.widget);
  EXPECT_EQ(axial.widget->GetBitmap()->toImage(), before);
  EXPECT_TRUE(cross.IsReported(kReceiverCount));
  double at[2] = {10, 10};
  // Without two receivers there are no lines, hence nothing to grab, even for a point inside the
  // view.
  EXPECT_EQ(cross.FindPoint(at, axial.widget), TObject3D::kNoHit);

  // Two again: the episode ends.
  cross.AddView(sagittal.window.get());
  ASSERT_EQ(cross.GetReceivers(receivers, axial.widget), 2);
  EXPECT_FALSE(cross.IsReported(kReceiverCount));

  // A receiver turned parallel to the view has no line in it.
  const double origin[3] = {18, 14, 9}, up[3] = {0, 0, 1}, yAxis[3] = {0, 1, 0}, xAxis[3] = {1, 0, 0};
  // The coronal plane gets the axial normal (0, 0, 1). The line's direction is the cross product
  // of the two normals, which is zero here, so no line exists.
  coronal.widget->SetFrame(origin, up, yAxis, xAxis);
  double a[2], b[2];
  EXPECT_EQ(cross.GetScoutLine(axial.widget, coronal.widget, a, b, 0), 0);
  EXPECT_TRUE(cross.IsReported(kParallel));
  cross.Draw(axial.widget);

  // A slice far beside the view: its line misses the view, nothing is drawn or grabbed.
  const double far[3] = {18, 900, 9}, front[3] = {0, 1, 0}, down[3] = {0, 0, -1};
  // The plane is upright again but stands at y = 900. The planes do intersect, yet outside the
  // pane, so this is a separate failure from the parallel case.
  coronal.widget->SetFrame(far, front, down, xAxis);
  EXPECT_EQ(cross.GetScoutLine(axial.widget, coronal.widget, a, b, 0), 0);
  // The slice comes first and the view second here, while the GetScoutLine call above names the
  // axial view first.
  cross.DrawScout(coronal.widget, axial.widget);
  EXPECT_TRUE(cross.IsReported(QStringLiteral("DrawScout (1) failed")));
  // The streamed text is evaluated when the expectation fails, which means front() is not called
  // on an empty list.
  EXPECT_TRUE(recorder.Messages().empty()) << recorder.Messages().front().text.toStdString();
}

TEST_F(CursorCross, AHandleDragTurnsTheOtherPlanesByTheDraggedAngleAndControlKeepsRotationArmed) {
  double handle[2];
  // Asks for the handle's pixel position rather than assuming one, so the drag starts exactly
  // where the cross expects a grab.
  ASSERT_TRUE(cross.GetRotationHandlePoint(axial.widget, handle, 0, TCoordinateSystem::kRotationKind));
  double centreWorld[3], centre[2];
  cross.GetCentre(centreWorld);
  axial.widget->WorldToScreen(centreWorld, centre);
  // The handle turned by about 20 degrees about the centre on screen; events carry whole pixels,
  // so the angle expected is the one between the pixels sent.
  const QPoint grabbed(int(std::lround(handle[0])), int(std::lround(handle[1])));
  const double twenty = 20 * 3.14159265358979323846 / 180;
  const double dx = grabbed.x() - centre[0], dy = grabbed.y() - centre[1];
  // Rotates the offset from the centre by twenty degrees and rounds to whole pixels. For an offset
  // of (100, 0) from a centre on a whole pixel the result is (94, 34), an angle of about 19.9
  // degrees instead of 20.
  const QPointF turned(std::round(centre[0] + std::cos(twenty) * dx - std::sin(twenty) * dy),
                       std::round(centre[1] + std::sin(twenty) * dx + std::cos(twenty) * dy));
  // The cross product over the dot product of the two offsets gives the angle between them without
  // normalising. It equals the angle in the world because the view is expected to scale both
  // screen axes alike.
  const double angle = std::fabs(std::atan2(dx * (turned.y() - centre[1]) - dy * (turned.x() - centre[0]),
                                            dx * (turned.x() - centre[0]) + dy * (turned.y() - centre[1])));
  const Eigen::Vector3d coronal0 = Normal(coronal.widget), sagittal0 = Normal(sagittal.widget);

  Send(QEvent::MouseButtonPress, axial.widget, grabbed);
  EXPECT_EQ(cross.GetState(), TCoordinateSystem::kStateRotating);
  EXPECT_EQ(cross.GetRotationHandle(), 0);
  Send(QEvent::MouseMove, axial.widget, turned);
  // Control held on release leaves rotation armed instead of returning to idle; the last steps of
  // the test depend on this state.
  Send(QEvent::MouseButtonRelease, axial.widget, turned, Qt::ControlModifier);
  EXPECT_EQ(cross.GetState(), TCoordinateSystem::kStateRotationArmed);
  EXPECT_EQ(cross.IsLowResolution(), 0);

  // Rounding can push the dot product of two unit vectors slightly past 1, and acos would then
  // give NaN, so it is clamped first.
  const double turnedBy = std::acos(std::clamp(coronal0.dot(Normal(coronal.widget)), -1.0, 1.0));
  EXPECT_NEAR(turnedBy, angle, 1e-6);
  // acos loses the direction of the turn. The sign comes back from the old normal crossed with the
  // new one: if that points against the axial normal, the turn was negative about it.
  const Eigen::AngleAxisd rotation(Normal(axial.widget).dot(coronal0.cross(Normal(coronal.widget))) < 0 ? -turnedBy : turnedBy,
                                   Normal(axial.widget));
  EXPECT_LT((rotation * coronal0 - Normal(coronal.widget)).norm(), 1e-9);
  // The rotation was derived from the coronal plane alone, so this shows that the sagittal one
  // turned with it and the angle between them was kept.
  EXPECT_LT((rotation * sagittal0 - Normal(sagittal.widget)).norm(), 1e-9);
  // The turned planes still meet at the centre.
  for (TWidget2D* plane : {coronal.widget, sagittal.widget}) EXPECT_NEAR(PlaneDistance(plane, centreWorld), 0, 1e-9);

  // Armed: a press anywhere rotates again; a release without Control ends it.
  Send(QEvent::MouseButtonPress, axial.widget, QPointF(5, 5));
  // The same kind of press, away from any handle, starts a centre move when the cross is idle, so
  // the armed state is what makes it rotate here.
  EXPECT_EQ(cross.GetState(), TCoordinateSystem::kStateRotating);
  Send(QEvent::MouseButtonRelease, axial.widget, QPointF(5, 5));
  EXPECT_EQ(cross.GetState(), TCoordinateSystem::kStateIdle);
}

TEST_F(CursorCross, APressAwayFromTheHandlesMovesTheCentreOnRelease) {
  const QPointF at(60, 50);
  double clicked[3];
  // Taken before the press, so the expected point does not depend on anything the click does to
  // the views.
  axial.widget->ScreenToWorld(at.x(), at.y(), clicked);
  Send(QEvent::MouseButtonPress, axial.widget, at);
  EXPECT_EQ(cross.GetState(), TCoordinateSystem::kStateMoveCentre);
  Send(QEvent::MouseButtonRelease, axial.widget, at);
  EXPECT_EQ(cross.GetState(), TCoordinateSystem::kStateIdle);
  // The axial plane is checked too: the clicked point lies in it, so the move must leave it on its
  // present slice.
  for (TWidget2D* plane : {coronal.widget, sagittal.widget, axial.widget})
    EXPECT_NEAR(PlaneDistance(plane, clicked), 0, 1e-9) << plane->GetImageType();
}

TEST_F(CursorCross, AnEnabledThinSlabOfItsGroupFollowsTheMovedCentre) {
  TItem3DCollection items;
  // The services belong to the fixture and outlive these local objects, so both pointers are
  // cleared at the end of the test.
  services.item3DCollection = &items;
  TRenderWindow window;
  services.renderWindow = &window;
  auto* slab = dynamic_cast<TThinslab*>(items.AddObject(_THIN_SLAB, 0));
  ASSERT_NE(slab, nullptr);
  slab->FinishDrawing();
  const double start[3] = {10, 10, 5}, normal[3] = {0, 1, 0}, up[3] = {0, 0, 1};
  window.SetThinSlab(true, start, normal, up, 6);
  const QPointF at(60, 50);
  double clicked[3];
  axial.widget->ScreenToWorld(at.x(), at.y(), clicked);
  // The enabled pass runs first and moves the slab, so the second pass has to put it back to its
  // start before checking that a disabled slab stays there.
  for (int enabled : {1, 0}) {
    SCOPED_TRACE(enabled);
    slab->SetEnabled(enabled);
    if (!enabled) window.SetThinSlab(true, start, normal, up, 6);
    Send(QEvent::MouseButtonPress, axial.widget, at);
    Send(QEvent::MouseButtonRelease, axial.widget, at);
    double n[3], c[3];
    ASSERT_TRUE(window.GetThinSlabPlanes(n, c, nullptr));
    const double* expected = enabled ? clicked : start;
    // All three coordinates are compared: the slab's centre goes to the clicked point itself, not
    // just to the same depth along the slab's normal.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(c[i], expected[i], 1e-6) << i;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(n[i], normal[i], 1e-6) << "the slab keeps its normal";
    EXPECT_NEAR(window.GetSlabThickness(), 6, 1e-9);
  }
  services.renderWindow = nullptr;
  services.item3DCollection = nullptr;
}

TEST_F(CursorCross, TheWheelStepsOneVoxelAlongTheNormal) {
  double normal[3];
  coronal.widget->GetNormal(normal);
  // The step length depends on the direction, since voxels need not be cubes; it is therefore
  // asked for along this view's normal.
  const double step = volume.Get()->DirectionStepLength(normal);
  // The sign of the wheel delta picks the direction and its size does not count: -360, three
  // notches, moves one step back just as 120 moves one step forward. A zero delta moves nothing,
  // and neither does the wheel in layout 15.
  const struct {
    int layout;
    int delta;
    double moved;
  } cases[] = {{kLayoutMPR, 120, step}, {kLayoutMPR, -360, -step}, {kLayoutMPR, 0, 0}, {15, 120, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout * 1000 + c.delta);
    cross.SetLayoutType(c.layout);
    // The cases share one plane that keeps its shifts, so each measures from the position it
    // finds.
    double before[3], after[3];
    coronal.widget->GetOrigin(before);
    QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, c.delta), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    cross.MouseWheel(&wheel, coronal.widget);
    coronal.widget->GetOrigin(after);
    // The coronal normal runs along y, so the y coordinate of the origin carries the whole
    // movement.
    EXPECT_NEAR(after[1] - before[1], c.moved, 1e-9);
  }
}

// Changed pixels along the axial view's line of the coronal plane, at the middle of the line and
// near its border end.
struct LinePixels {
  bool middle = false;
  bool nearEnd = false;
};

TEST_F(CursorCross, EachDisplayModeDrawsItsLines) {
  double a[2], b[2];
  ASSERT_TRUE(cross.GetScoutLine(axial.widget, coronal.widget, a, b, 0));
  double centreWorld[3], c[2];
  cross.GetCentre(centreWorld);
  axial.widget->WorldToScreen(centreWorld, c);
  // Draws the view alone, keeps a copy, draws the cross over it and compares single pixels. The
  // mode and resolution are set beforehand because they decide which parts of the lines appear.
  auto draw = [&](int mode, int lowResolution) {
    cross.SetDisplayMode(mode);
    cross.SetLowResolution(lowResolution);
    axial.widget->Draw(0);
    const QImage before = axial.widget->GetBitmap()->toImage();
    cross.Draw(axial.widget);
    const QImage after = axial.widget->GetBitmap()->toImage();
    // Samples the line at fraction t, where 0 is end a and 1 is end b.
    auto changed = [&](double t) {
      // Halfway between the centre and a tick, and 45 pixels in from the end (between the
      // rotation handle and the stub's end).
      const double x = a[0] + t * (b[0] - a[0]), y = a[1] + t * (b[1] - a[1]);
      const QPoint p(int(std::lround(x)), int(std::lround(y)));
      return before.pixel(p) != after.pixel(p);
    };
    const double length = std::hypot(b[0] - a[0], b[1] - a[1]);
    // Pixel distances become fractions of the line. With a 200 pixel line whose centre is 90
    // pixels from a, this gives (90 + 10) / 200 = 0.5, a point 10 pixels past the centre.
    const double middle = (std::hypot(c[0] - a[0], c[1] - a[1]) + 10) / length;
    // The second sample lies 50 pixels in from a, which is 15 pixels beyond the rotation handle.
    return LinePixels{changed(middle), changed(50 / length)};
  };
  // Mode 0 shows just the outer stubs at full resolution and the whole line at low resolution.
  // Mode 1 draws at neither sample, mode 2 at both, and mode 3 keeps to the stubs even at low
  // resolution.
  const struct {
    int mode;
    int lowResolution;
    bool middle;
    bool nearEnd;
  } cases[] = {{0, 0, false, true}, {0, 1, true, true}, {1, 0, false, false}, {2, 0, true, true}, {3, 1, false, true}};
  for (const auto& m : cases) {
    SCOPED_TRACE(m.mode * 10 + m.lowResolution);
    const LinePixels drawn = draw(m.mode, m.lowResolution);
    EXPECT_EQ(drawn.middle, m.middle);
    EXPECT_EQ(drawn.nearEnd, m.nearEnd);
  }
}

TEST_F(CursorCross, OnlyTheCrossLayoutsAndTheCurrentViewsAreActive) {
  const struct {
    int layout;
    bool active;
  } cases[] = {{2, true}, {3, true}, {12, true}, {15, true}, {19, true}, {21, true}, {22, true},
               {11, true}, {0, true}, {5, false}, {9, false}, {13, false}};
  for (const auto& c : cases) {
    cross.SetLayoutType(c.layout);
    EXPECT_EQ(cross.IsActiveIn(axial.widget), c.active) << c.layout;
  }
  cross.SetLayoutType(kLayoutMPR);
  // Back in a layout that passed above, so the null view and then the disabled state are each the
  // sole reason for the refusal.
  EXPECT_FALSE(cross.IsActiveIn(nullptr));
  cross.SetEnabled(0);
  EXPECT_FALSE(cross.IsActiveIn(axial.widget));
}

TEST_F(CursorCross, ThePlanesFollowAnObjectsAxes) {
  // A tilted main axis (towards +z) and two axes across it.
  const Eigen::Vector3d d1 = Eigen::Vector3d(0.3, 0.2, 1).normalized();
  // Crossing with the x axis works because d1 is not parallel to it. Were d1 exactly z, d2 would
  // be y and d3 x, the default normals of the coronal and sagittal planes.
  const Eigen::Vector3d d2 = d1.cross(Eigen::Vector3d::UnitX()).normalized();
  const Eigen::Vector3d d3 = d2.cross(d1);
  double p[3] = {15, 12, 8}, a1[3], a2[3], a3[3];
  for (int i = 0; i < 3; ++i) a1[i] = d1[i], a2[i] = d2[i], a3[i] = d3[i];
  // The three axes become normals in the order axial, coronal, sagittal.
  cross.OrientPlanes(p, a1, a2, a3);
  EXPECT_LT((Normal(axial.widget) - d1).norm(), 1e-9);
  EXPECT_LT((Normal(sagittal.widget) - d3).norm(), 1e-9);
  EXPECT_LT((Normal(coronal.widget) - d2).norm(), 1e-9);
  for (TWidget2D* plane : {axial.widget, coronal.widget, sagittal.widget}) EXPECT_NEAR(PlaneDistance(plane, p), 0, 1e-9);
  // The frame for the 3D view's scout planes is those planes.
  double o[3][3], n[3][3], x[3][3];
  cross.GetOriginAndOrientation(o[0], n[0], x[0], o[1], n[1], x[1], o[2], n[2], x[2]);
  EXPECT_LT((Eigen::Vector3d(n[0][0], n[0][1], n[0][2]) - d1).norm(), 1e-9);
  // The first triple holds the axial plane. For the second the origin must be the given point
  // itself, which is stricter than lying somewhere on the plane.
  EXPECT_LT((Eigen::Vector3d(o[1][0], o[1][1], o[1][2]) - Eigen::Vector3d(p[0], p[1], p[2])).norm(), 1e-9);
  // Back to the default axes through the present origins.
  cross.ResetViews(0);
  EXPECT_LT((Normal(axial.widget) - Eigen::Vector3d::UnitZ()).norm(), 1e-12);
  EXPECT_LT((Normal(coronal.widget) - Eigen::Vector3d::UnitY()).norm(), 1e-12);
}

TEST_F(CursorCross, TheStatusLineReadsTheIntensityUnderTheMouse) {
  QMouseEvent inside(QEvent::MouseMove, QPointF(100, 80), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  EXPECT_EQ(cross.DefaultMouseMove(&inside, axial.widget), 0);
  // Stops the test if nothing was written, since last() needs a non-empty list.
  ASSERT_FALSE(services.status.isEmpty());
  EXPECT_TRUE(services.status.last().startsWith("Intensity at (")) << services.status.last().toStdString();
  QMouseEvent outside(QEvent::MouseMove, QPointF(-400, -400), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  cross.DefaultMouseMove(&outside, axial.widget);
  EXPECT_EQ(services.status.last(), "Out of image");
}

}  // namespace

namespace {

// A nerve whose point under work a test can set.
class WorkedNerve : public TNerve {
 public:
  // Allocates a point if the nerve has none, then overwrites the first one and makes it the active
  // point. A failed allocation leaves the function through the assertion, so the loop cannot spin.
  void SelectAt(const double point[3]) {
    while (pointCount < 1) ASSERT_TRUE(AllocatePoint());
    points[0] = {point[0], point[1], point[2]};
    activePoint = 0;
  }
};

TEST_F(CursorCross, CentringOnAnImplantFollowsItsAxesWhenItsSectionsFollowItAndAGuideMarkersFrameInThePinStep) {
  TItem3DCollection items;
  services.item3DCollection = &items;
  TImplant* implant = items.CreateImplant(0, false);
  ASSERT_NE(implant, nullptr);
  implant->SetGenericMesh(3.0, 8.0);
  const double at[3] = {14, 11, 7};
  const Eigen::Vector3d tilted = Eigen::Vector3d(0.2, -0.3, 1).normalized();
  const double axis[3] = {tilted[0], tilted[1], tilted[2]};
  implant->PlaceAlong(at, axis);
  // Runs with following on, then off. The flag stays off afterwards, and the guide pin checks
  // further down build on that.
  for (int follows : {1, 0}) {
    SCOPED_TRACE(follows);
    // Without this reset the second pass would inherit the tilted planes of the first and could
    // not show that the default axes are kept.
    cross.ResetViews(0);
    implant->SetFollowCrossSections(follows);
    cross.SetCenter(implant, nullptr);
    double first[3], second[3], third[3], origin[3];
    implant->GetDirections(first, second, third);
    implant->GetOrigin(origin);
    // Following decides the axes alone; in both passes the three slices have to go through the
    // implant's origin.
    const Eigen::Vector3d expected = follows ? Eigen::Vector3d(first[0], first[1], first[2]) : Eigen::Vector3d::UnitZ();
    EXPECT_LT((Normal(axial.widget) - expected).norm(), 1e-9);
    for (TWidget2D* plane : {axial.widget, coronal.widget, sagittal.widget})
      EXPECT_NEAR(PlaneDistance(plane, origin), 0, 1e-9) << plane->GetImageType();
  }

  // The guide pin step stands the slices on a guide marker's neutral frame, not on the implant's
  // present axes; an implant without one keeps its own axes there.
  cross.SetLayoutType(21);
  const Eigen::Vector3d vertical = Eigen::Vector3d(-0.1, 0.25, 1).normalized();
  // Two cross products complete a perpendicular frame of unit vectors around the vertical.
  const Eigen::Vector3d tangent = vertical.cross(Eigen::Vector3d::UnitY()).normalized();
  const Eigen::Vector3d across = vertical.cross(tangent);
  const double neutral[3] = {17, 12, 6};
  // The rows are the position, the vertical, the tangent and the cross direction, in that order.
  for (int k = 0; k < 3; ++k) {
    services.guideMarkerFrame[0][k] = neutral[k];
    services.guideMarkerFrame[1][k] = vertical[k];
    services.guideMarkerFrame[2][k] = tangent[k];
    services.guideMarkerFrame[3][k] = across[k];
  }
  // In the second pass the implant has no marker and its follow flag is still off, yet the slices
  // take its axes: in this step the flag does not hold them back.
  for (bool marker : {true, false}) {
    SCOPED_TRACE(marker);
    services.guideMarker = marker ? implant : nullptr;
    cross.ResetViews(0);
    cross.SetCenter(implant, nullptr);
    double first[3], second[3], third[3], origin[3];
    implant->GetDirections(first, second, third);
    implant->GetOrigin(origin);
    const Eigen::Vector3d expected = marker ? vertical : Eigen::Vector3d(first[0], first[1], first[2]);
    EXPECT_LT((Normal(axial.widget) - expected).norm(), 1e-9);
    if (marker) {
      // The sagittal plane stands across the cross direction, the coronal one across the tangent.
      EXPECT_NEAR(std::fabs(Normal(sagittal.widget).dot(across)), 1, 1e-9);
      EXPECT_NEAR(std::fabs(Normal(coronal.widget).dot(tangent)), 1, 1e-9);
    }
    for (TWidget2D* plane : {axial.widget, coronal.widget, sagittal.widget})
      EXPECT_NEAR(PlaneDistance(plane, marker ? neutral : origin), 0, 1e-9) << plane->GetImageType();
  }
  services.guideMarker = nullptr;
  cross.SetLayoutType(kLayoutMPR);

  // A nerve without a point under work leaves the slices alone; with one they go through it.
  WorkedNerve nerve;
  double before[3];
  coronal.widget->GetOrigin(before);
  cross.SetCenter(&nerve, nullptr);
  double now[3];
  coronal.widget->GetOrigin(now);
  // Compared exactly, because the planes must not be touched at all rather than be set again to
  // nearly the same place.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(now[i], before[i]);
  const double point[3] = {16, 13, 6};
  nerve.SelectAt(point);
  cross.SetCenter(&nerve, nullptr);
  for (TWidget2D* plane : {axial.widget, coronal.widget, sagittal.widget}) EXPECT_NEAR(PlaneDistance(plane, point), 0, 1e-9);
}

}  // namespace

namespace {

TEST_F(CursorCross, AHoveredLineIsDraggedAlongItsNormalAloneInTheColouredLinesLayout) {
  constexpr int kLayoutLines = 19;
  cross.SetLayoutType(kLayoutLines);
  double a[2], b[2];
  ASSERT_TRUE(cross.GetScoutLine(axial.widget, coronal.widget, a, b, TCoordinateSystem::kRotationKind));
  // A point on the coronal line, away from the centre.
  const QPointF on(std::round(0.8 * a[0] + 0.2 * b[0]), std::round(0.8 * a[1] + 0.2 * b[1]));
  // The move comes before the press so that the line is already hovered when the button goes down.
  Send(QEvent::MouseMove, axial.widget, on);
  EXPECT_EQ(cross.GetHoveredLine(), 1);
  double sagittalBefore[3];
  sagittal.widget->GetOrigin(sagittalBefore);
  Send(QEvent::MouseButtonPress, axial.widget, on);
  ASSERT_EQ(cross.GetState(), TCoordinateSystem::kStateDragSlice);
  // Twelve pixels across the line.
  const double length = std::hypot(b[0] - a[0], b[1] - a[1]);
  // Swapping the line's components and negating one gives its perpendicular. For a line from (0,
  // 50) to (100, 50) the target is 12 pixels further down in y.
  const QPointF across(on.x() - 12 * (b[1] - a[1]) / length, on.y() + 12 * (b[0] - a[0]) / length);
  double target[3];
  axial.widget->ScreenToWorld(across.x(), across.y(), target);
  QMouseEvent move(QEvent::MouseMove, across, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  cross.MouseMove(&move, axial.widget);
  Send(QEvent::MouseButtonRelease, axial.widget, across);
  EXPECT_EQ(cross.GetState(), TCoordinateSystem::kStateIdle);
  // The tolerance allows for the grab point, which was rounded to whole pixels and may lie
  // slightly off the line.
  EXPECT_NEAR(PlaneDistance(coronal.widget, target), 0, 0.5);
  double sagittalAfter[3];
  sagittal.widget->GetOrigin(sagittalAfter);
  // Tests the old origin against the new plane, so sliding within the plane would pass while a
  // shift along the normal would not.
  EXPECT_NEAR(PlaneDistance(sagittal.widget, sagittalBefore), 0, 1e-9) << "the other slice stays";
}

TEST_F(CursorCross, TheCentralAxisIsAHundredPixelsThroughTheCentreAlongThePlanesLine) {
  double centreWorld[3], c[2], normal[3], p1[2], p2[2];
  cross.GetCentre(centreWorld);
  axial.widget->WorldToScreen(centreWorld, c);
  coronal.widget->GetNormal(normal);
  ASSERT_TRUE(cross.GetCentralAxis2D(p1, p2, axial.widget, centreWorld, normal, 8));
  EXPECT_NEAR(std::hypot(p1[0] - p2[0], p1[1] - p2[1]), 100, 1e-9);
  // The midpoint check puts 50 pixels on each side of the centre; the length alone would also
  // accept a segment that starts there.
  EXPECT_NEAR((p1[0] + p2[0]) / 2, c[0], 1e-9);
  EXPECT_NEAR((p1[1] + p2[1]) / 2, c[1], 1e-9);
  double a[2], b[2];
  ASSERT_TRUE(cross.GetScoutLine(axial.widget, coronal.widget, a, b, 0));
  // Along the scout line: the cross product of the two directions vanishes.
  EXPECT_NEAR((p2[0] - p1[0]) * (b[1] - a[1]) - (p2[1] - p1[1]) * (b[0] - a[0]), 0, 1e-6 * 100 * std::hypot(b[0] - a[0], b[1] - a[1]));
  EXPECT_FALSE(cross.GetCentralAxis2D(p1, p2, axial.widget, centreWorld, normal, 0)) << "other kinds give no segment";
}

TEST_F(CursorCross, TheAxialWindowGoesOntoThePlainSlicesOnly) {
  axial.widget->SetWindowLevel(800, 300);
  sagittal.widget->SetFilterMode(1, 4.0);  // a slab rendering keeps its own window
  double sagittalWidth, sagittalLevel;
  // Read after the filter mode is set and before the sync, so the comparison below isolates what
  // the sync does.
  sagittal.widget->GetWindowLevel(sagittalWidth, sagittalLevel);
  cross.SyncWindowLevel();
  double width, level;
  coronal.widget->GetWindowLevel(width, level);
  EXPECT_NEAR(width, 800, 1e-9);
  EXPECT_NEAR(level, 300, 1e-9);
  sagittal.widget->GetWindowLevel(width, level);
  EXPECT_EQ(width, sagittalWidth);
  EXPECT_EQ(level, sagittalLevel);
}

// Services whose layout has a view group, as the TMJ layout gives its second cross.
class GroupServices : public FakePlannerServices {
 public:
  // Positions outside the group return null, so an empty group behaves like a layout without one.
  TPresenterWindow* GetLayoutWindow(int position) override {
    return position >= 0 && position < static_cast<int>(group.size()) ? group[position] : nullptr;
  }
  std::vector<TPresenterWindow*> group;
};

TEST(CursorCrossViews, EachCrossTakesThePanesOfItsLayoutOnConnecting) {
  scenetest::WithApp app;
  GroupServices services;
  TestVolume volume;
  ViewPane axial(volume.Get(), AXIAL), coronal(volume.Get(), CORONAL), sagittal(volume.Get(), SAGITTAL),
      panoramic(volume.Get(), CPR);
  // The coronal pane is left out of the windows by type, which tells the two sources apart: it can
  // reach a cross through the group alone.
  services.windows = {{AXIAL, axial.window.get()}, {SAGITTAL, sagittal.window.get()}, {CPR, panoramic.window.get()}};
  services.layoutType = 11;
  services.group = {coronal.window.get(), sagittal.window.get()};
  TCoordinateSystem first, second;
  second.SetSubType(28);
  // A view added beforehand shows that connecting replaces the list instead of extending it.
  first.AddView(coronal.window.get());
  // Both crosses connect to the same services, so the subtype of the second is what makes it take
  // the group.
  for (TCoordinateSystem* cross : {&first, &second}) cross->ConnectToViews();
  EXPECT_EQ(first.GetLayoutType(), 11);
  const std::vector<TPresenterWindow*> byType = {axial.window.get(), sagittal.window.get(), panoramic.window.get()};
  EXPECT_EQ(first.GetViews(), byType) << "the layout's panes by type, the old ones gone";
  const std::vector<TPresenterWindow*> group = {coronal.window.get(), sagittal.window.get()};
  EXPECT_EQ(second.GetViews(), group);
  // Without a view group the second cross keeps what it has.
  services.group.clear();
  // Every position now returns null, and the cross must keep its two views rather than end up with
  // an empty list.
  second.ConnectToViews();
  EXPECT_EQ(second.GetViews(), group);
}

}  // namespace
