// The angle measurement: the screen-angle rule on its own, and angles drawn with three presses in
// real views of volumes with anisotropic voxels against the physical angle.

#include <QStringList>
#include <cmath>

#include "Item2DTestSupport.h"
#include "MeasurementFormat.h"
#include "TInfoBox.h"

namespace {

using scenetest::ExpectPoint;
using scenetest::Item2DScene;
using scenetest::MeasurePane;
using scenetest::Point;
using Voxel = std::array<int, 3>;

// One row of the screen rule: arm ends in pixels, then the result MeasureOnScreen must give.
// Screen y grows downwards, so {100, 50} lies above the vertex and points at 90 degrees, while
// {100, 150} points at -90.
struct ScreenCase {
  const char* name;
  double a[2];  // arm ends; the vertex is (100, 100)
  double b[2];
  // Directions of arms a and b in signed degrees, counter-clockwise from pointing right, unlike
  // arcStart, which is compared after folding into 0..359.
  double first;
  double second;
  double shown;
  int arcStart;  // degrees, modulo 360
  const char* label;
};

// Arm end at `degrees` counter-clockwise from pointing right, 50 pixels from the vertex.
constexpr double kR = 50;

const ScreenCase kScreenCases[] = {
    {"right angle", {150, 100}, {100, 50}, 0, 90, 90, 0, "90.0\u00b0"},
    {"arms exactly opposite", {150, 100}, {50, 100}, 0, 180, 180, 0, "180.0\u00b0"},
    {"same direction", {150, 100}, {180, 100}, 0, 0, 0, 0, "0.0\u00b0"},
    // The turn comes out a hair above 180 (the planner's pi), so the arcs start at arm B.
    {"above and below the vertex", {100, 50}, {100, 150}, 90, -90, 180, 270, "180.0\u00b0"},
};

TEST(AngleOnScreen, FollowsTheScreenDirectionsOfTheArms) {
  const double v[2] = {100, 100};
  for (const ScreenCase& c : kScreenCases) {
    SCOPED_TRACE(c.name);
    const TAngle::ScreenAngle angle = TAngle::MeasureOnScreen(v, c.a, c.b);
    // The tolerance has to cover the planner's rounded pi, which shifts a direction of 180 degrees
    // by about 2e-8.
    EXPECT_NEAR(angle.first, c.first, 1e-6);
    EXPECT_NEAR(angle.second, c.second, 1e-6);
    EXPECT_NEAR(angle.shown, c.shown, 1e-6);
    // A start may come back negative. Adding 360 before the modulo folds it, so -90 compares as
    // 270.
    EXPECT_EQ((angle.arcStart + 360) % 360, c.arcStart);
    EXPECT_EQ(FormatDegrees(angle.shown), QString::fromUtf8(c.label));
  }
}

TEST(AngleOnScreen, TheLargerTurnIsShownFromTheOtherSide) {
  const double v[2] = {100, 100};
  const auto arm = [&](double degrees, double out[2]) {
    out[0] = v[0] + kR * std::cos(degrees * M_PI / 180);
    // Minus because screen y grows downwards while the angle runs counter-clockwise.
    out[1] = v[1] - kR * std::sin(degrees * M_PI / 180);
  };
  double a[2];
  double b[2];
  arm(10, a);
  arm(350, b);
  // From 10 to 350 degrees the counter-clockwise turn is 340. That is above 180, so the remaining
  // 360 - 340 = 20 is shown.
  TAngle::ScreenAngle angle = TAngle::MeasureOnScreen(v, a, b);
  EXPECT_NEAR(angle.turn, 340, 1e-6);
  EXPECT_NEAR(angle.shown, 20, 1e-6);
  EXPECT_EQ((angle.arcStart + 360) % 360, 350);  // the arcs start at the second arm
  EXPECT_EQ(FormatDegrees(angle.shown), QString::fromUtf8("20.0\u00b0"));

  // The opposite case: from 0 to 5 degrees the turn stays below 180 and is shown as it is.
  arm(5, b);
  arm(0, a);
  angle = TAngle::MeasureOnScreen(v, a, b);
  EXPECT_EQ(FormatDegrees(angle.shown), QString::fromUtf8("5.0\u00b0"));
}

// A drawn angle given by voxel indices. Unequal spacings make the physical angle differ from the
// one the indices suggest.
struct AngleCase {
  const char* name;
  std::array<double, 3> spacing;
  int view;
  Voxel vertex;  // all three in the view's plane through voxel (10, 10, 6)
  Voxel a;
  Voxel b;
};

// In the first row the arms are (4 * 0.3, 0) and (3 * 0.3, 3 * 0.2) mm, which gives atan(0.6 /
// 0.9) = 33.7 degrees. Counted in voxels it would be 45, so a measurement that ignores the spacing
// fails here.
const AngleCase kAngleCases[] = {
    {"axial, wide voxels", {0.3, 0.2, 0.25}, AXIAL, {10, 10, 6}, {14, 10, 6}, {13, 13, 6}},
    {"coronal, thick slices", {0.2, 0.2, 0.3}, CORONAL, {10, 10, 6}, {14, 10, 6}, {14, 10, 3}},
    {"coronal, three spacings", {0.3, 0.2, 0.25}, CORONAL, {10, 10, 6}, {6, 10, 9}, {13, 10, 8}},
    {"sagittal, thick slices", {0.2, 0.2, 0.3}, SAGITTAL, {10, 10, 6}, {10, 14, 6}, {10, 7, 10}},
};

// The physical angle at v between the arms to a and b, from the voxel spacing.
double PhysicalAngle(const std::array<double, 3>& spacing, const Voxel& v, const Voxel& a,
                     const Voxel& b) {
  // Dot product and squared arm lengths in millimetres. Both arms need a length above zero,
  // otherwise the division below is 0 / 0.
  double dot = 0;
  double na = 0;
  double nb = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const double da = (a[axis] - v[axis]) * spacing[axis];
    const double db = (b[axis] - v[axis]) * spacing[axis];
    dot += da * db;
    na += da * da;
    nb += db * db;
  }
  return std::acos(dot / std::sqrt(na * nb)) * 180 / M_PI;
}

class AngleSpacing : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleSpacing, ThreePressesMeasureThePhysicalAngle) {
  const AngleCase& c = GetParam();
  SCOPED_TRACE(c.name);
  Item2DScene scene(c.spacing);
  int finished = 0;
  // Connected before drawing, so that the signal sent while the angle is being placed is counted.
  QObject::connect(&scene.collection, &TItem2DCollection::finishAngle, [&] { ++finished; });

  // The presses go vertex, a, b, and the angle stores them in that order as points 0, 1 and 2.
  TAngle* angle = scene.DrawAngle(c.view, c.vertex, c.a, c.b);
  ASSERT_NE(angle, nullptr);
  ExpectPoint(Point(angle, 0), scene.volume.Model(c.vertex));
  ExpectPoint(Point(angle, 1), scene.volume.Model(c.a));
  ExpectPoint(Point(angle, 2), scene.volume.Model(c.b));

  const double expected = PhysicalAngle(c.spacing, c.vertex, c.a, c.b);
  // Projects the stored points back to the pane's pixels and applies the screen rule to them. It
  // matches the physical angle only if the pane draws both of its axes at the same scale per
  // millimetre.
  MeasurePane& pane = scene.Pane(c.view);
  double v[2];
  double a[2];
  double b[2];
  pane.widget->WorldToScreen(angle->GetPointData(0), v);
  pane.widget->WorldToScreen(angle->GetPointData(1), a);
  pane.widget->WorldToScreen(angle->GetPointData(2), b);
  // The planner's pi (3.141592654) is 4e-10 above the true one.
  EXPECT_NEAR(TAngle::MeasureOnScreen(v, a, b).shown, expected, 1e-6);
  EXPECT_EQ(angle->GetInfoBox()->GetLine(0), QString::number(expected, 'f', 1) + QChar(0x00B0));

  // The third press ends placing: one signal, the last phase, the collection out of angle mode
  // with no active item, and a bookmark under the angle's name.
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(angle->GetPlacingPhase(), 3);
  EXPECT_EQ(angle->GetName(), "Angle 1");
  EXPECT_EQ(scene.collection.GetMode(), 0);
  EXPECT_EQ(scene.collection.GetActiveItem(), nullptr);
  EXPECT_EQ(scene.services.bookmarks, QStringList{"Angle 1"});
}

INSTANTIATE_TEST_SUITE_P(Volumes, AngleSpacing, ::testing::ValuesIn(kAngleCases));

TEST(AngleByMouse, EachArmFollowsTheMouseInItsPhase) {
  Item2DScene scene;
  MeasurePane& pane = scene.Pane(AXIAL);
  scene.collection.SetMode(TItem2DCollection::kModeAngle);
  // Emptied after the mode is set, so the message read below comes from the hover.
  scene.services.status.clear();
  pane.Hover(scene.volume.Model({9, 9, 6}));
  EXPECT_EQ(scene.services.status.last(), "Click to define the vertex of the Angle");

  pane.Click(scene.volume.Model({10, 10, 6}));
  auto* angle = qobject_cast<TAngle*>(scene.collection.GetActiveItem());
  ASSERT_NE(angle, nullptr);
  EXPECT_EQ(angle->GetPlacingPhase(), 1);
  // In phase 1 the mouse carries point 1 only; point 2 still lies on the vertex.
  pane.Hover(scene.volume.Model({15, 10, 6}));
  ExpectPoint(Point(angle, 1), scene.volume.Model({15, 10, 6}));
  ExpectPoint(Point(angle, 2), scene.volume.Model({10, 10, 6}));
  EXPECT_EQ(scene.services.status.last(), "Click to define the Side of the angle.");

  pane.Click(scene.volume.Model({15, 10, 6}));
  EXPECT_EQ(angle->GetPlacingPhase(), 2);
  // In phase 2 point 1 stays where it was clicked and point 2 follows the mouse. The arms run
  // along x and y, so the angle is 90 degrees at any voxel spacing.
  pane.Hover(scene.volume.Model({10, 4, 6}));
  ExpectPoint(Point(angle, 1), scene.volume.Model({15, 10, 6}));
  ExpectPoint(Point(angle, 2), scene.volume.Model({10, 4, 6}));
  EXPECT_EQ(angle->GetInfoBox()->GetLine(0), QString::fromUtf8("90.0\u00b0"));  // drawn meanwhile

  // Dragging the vertex after finishing changes the angle on the next draw.
  pane.Click(scene.volume.Model({10, 4, 6}));
  const QPoint vertex = pane.At(Point(angle, 0));
  QTest::mousePress(pane.widget, Qt::LeftButton, Qt::NoModifier, vertex);
  // The vertex goes to the opposite corner of the rectangle spanned by the arms. From (15, 4) they
  // run to (15, 10) and (10, 4), again a right angle.
  const QPoint to = pane.At(scene.volume.Model({15, 4, 6}));
  scenetest::SendMove(pane.widget, QPointF(to), Qt::LeftButton);
  QTest::mouseRelease(pane.widget, Qt::LeftButton, Qt::NoModifier, to);
  ExpectPoint(Point(angle, 0), scene.volume.Model({15, 4, 6}));
  EXPECT_EQ(angle->GetInfoBox()->GetLine(0), QString::fromUtf8("90.0\u00b0"));
  EXPECT_EQ(angle->GetInteractionMode(), 0);
}

}  // namespace
