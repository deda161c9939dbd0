// Tool 66's control-point editor on a provisional's bar, driven by mouse events of the window
// system on a CAD 3D view: a drag moves the point, the editor's curve and the bar, and one undo
// puts all three back with no point left highlighted; a press on the curve inserts a point carrying the section that was at its index; a
// Ctrl press deletes a point only past the bar's initial count; each of the four modes constrains
// the drag.  Every press that changes the bar is one "Bar Construction" group, one that changes
// nothing is none.
#include "BarToolScene.h"
#include "x3DMeshRepresentation.h"
#include "x3DPointsRepresentation.h"
#include "xParametricCrossSection.h"
#include "xSplineOnPlaneWidget.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkPoints.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Points = std::vector<xIBar::Point>;

// The base scene brings the tool and its bar; this fixture adds mouse input and readings of the
// editor, so a test can compare bar, points, curve and undo groups after one gesture.
struct BarEditor : BarToolScene {
  BarEditor() {
    // The mover is static and would outlast the fixture, so the destructor resets it. While the
    // empty one is installed, a request to move the cursor does nothing.
    xViewWidget::SetCursorMover([](const QPoint&) {});
    // Counted after the base has set up the tool, so groups made by that do not enter NewGroups.
    groupsAtStart = scene.runtime.undo->GetGroupCount();
  }
  ~BarEditor() override { xViewWidget::SetCursorMover(nullptr); }
  int NewGroups() const { return scene.runtime.undo->GetGroupCount() - groupsAtStart; }

  // A mouse event of the window system on the view at a VTK display pixel.
  void Send(QEvent::Type type, const std::array<int, 2>& at, Qt::MouseButton button, Qt::MouseButtons held,
            Qt::KeyboardModifiers keys = Qt::NoModifier) const {
    // VTK counts rows from the bottom and Qt from the top: in a view 600 high, VTK row 0 becomes
    // Qt row 599.
    const QPoint p(at[0], scene.view->height() - 1 - at[1]);
    QMouseEvent event(type, QPointF(p), scene.view->mapToGlobal(p), button, held, keys);
    QApplication::sendEvent(scene.view, &event);
  }
  // Hover, press, move through `path` (none: a click), release.
  void Drag(const std::array<int, 2>& from, const std::vector<std::array<int, 2>>& path,
            Qt::KeyboardModifiers keys = Qt::NoModifier) {
    // Qt reports the button that changed apart from those held after the event: a move names none
    // as changed, and a release names the left one with none held.
    Send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton, keys);
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, keys);
    for (const auto& at : path) Send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, keys);
    Send(QEvent::MouseButtonRelease, path.empty() ? from : path.back(), Qt::LeftButton, Qt::NoButton, keys);
    scene.Render();
  }
  // From `from` to `to` in four steps.
  static std::vector<std::array<int, 2>> Steps(const std::array<int, 2>& from, const std::array<int, 2>& to) {
    // The start is left out because Drag has already pressed there. Multiplying before dividing
    // makes the last step hit the end exactly: x from 100 to 130 gives 107, 115, 122, 130.
    std::vector<std::array<int, 2>> path;
    for (int k = 1; k <= 4; ++k)
      path.push_back({from[0] + (to[0] - from[0]) * k / 4, from[1] + (to[1] - from[1]) * k / 4});
    return path;
  }
  // What the editor holds and shows.
  Points EditorPoints() const {
    vtkPoints* points = tool->GetControlPointEditor()->GetPointsRepresentation()->GetPoints();
    Points out;
    for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
      double p[3];
      points->GetPoint(i, p);
      out.push_back({{float(p[0]), float(p[1]), float(p[2])}});
    }
    return out;
  }
  bool AnyHighlighted() const {
    const x3DPointsRepresentation* r = tool->GetControlPointEditor()->GetPointsRepresentation();
    for (vtkIdType i = 0; i < r->GetNumberOfPoints(); ++i)
      if (r->IsHighlighted(i)) return true;
    return false;
  }
  // Returned by value, so a result taken before a drag keeps its numbers when the mesh changes.
  // VTK stores low and high for x, then y, then z, so entries 2 and 3 are the y range.
  std::array<double, 6> Bounds(vtkPolyData* mesh) const {
    std::array<double, 6> b{};
    mesh->GetBounds(b.data());
    return b;
  }
  std::array<double, 6> TubeBounds() const {
    std::array<double, 6> b{};
    tool->GetControlPointEditor()->GetSplineTube()->GetActor()->GetBounds(b.data());
    return b;
  }

  int groupsAtStart = 0;
};

double Distance(const xIBar::Point& a, const xIBar::Point& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

}  // namespace

TEST_F(BarEditor, ADragMovesThePointTheCurveAndTheBarAndOneUndoPutsThemBack) {
  ASSERT_NE(tool, nullptr);
  ASSERT_EQ(Bar().ControlPoints.size(), 5u);
  const Points before = Bar().ControlPoints;
  ASSERT_EQ(EditorPoints(), before) << "the editor starts on the bar's points";
  const auto barBefore = Bounds(tool->GetBarMesh());
  const auto tubeBefore = TubeBounds();
  EXPECT_LT(barBefore[2], tubeBefore[2]) << "the curve runs inside the bar";
  EXPECT_GT(barBefore[3], tubeBefore[3]);

  // A click on a point that does not move it records nothing.
  const xIBar::Point& middle = before[2];
  Drag(PixelOf(middle), {});
  EXPECT_EQ(Bar().ControlPoints, before);
  EXPECT_EQ(NewGroups(), 0);

  // Free mode, seen from above: the point follows the pointer 3 mm along y at its own height.
  const xIBar::Point target{{middle[0], middle[1] + 3.0f, middle[2]}};
  Drag(PixelOf(middle), Steps(PixelOf(middle), PixelOf(target)));
  const Points moved = Bar().ControlPoints;
  EXPECT_LT(Distance(moved[2], target), 0.1);
  for (size_t i : {0u, 1u, 3u, 4u}) EXPECT_EQ(moved[i], before[i]) << i;
  EXPECT_EQ(EditorPoints(), moved);
  // The point goes up by 3 in y; asking for 2.5 leaves room for the shape of the curve and for
  // whole-pixel positions.
  EXPECT_GT(Bounds(tool->GetBarMesh())[3], barBefore[3] + 2.5) << "the bar follows the point";
  EXPECT_GT(TubeBounds()[3], tubeBefore[3] + 2.5) << "so does the editor's curve";
  EXPECT_EQ(NewGroups(), 1);
  EXPECT_EQ(scene.runtime.undo->GetUndoText(), "Bar Construction");

  ASSERT_TRUE(scene.runtime.undo->Undo());
  scene.Render();
  EXPECT_EQ(Bar().ControlPoints, before);
  EXPECT_EQ(EditorPoints(), before);
  const auto barUndone = Bounds(tool->GetBarMesh());
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(barUndone[k], barBefore[k], 1e-6) << k;
  EXPECT_NEAR(TubeBounds()[3], tubeBefore[3], 1e-3);
  EXPECT_FALSE(AnyHighlighted()) << "no point stays highlighted after an undo";
  // Nothing left to undo after one step also shows that the click without movement and the
  // fixture's setup left no entry on the stack.
  EXPECT_FALSE(scene.runtime.undo->CanUndo()) << "the drag was one step";
  ASSERT_TRUE(scene.runtime.undo->Redo());
  EXPECT_EQ(Bar().ControlPoints, moved);
  EXPECT_EQ(EditorPoints(), moved);
}

TEST_F(BarEditor, APressOnTheCurveInsertsAPointCarryingTheSectionThatWasThere) {
  ASSERT_NE(tool, nullptr);
  xIBar& bar = Bar();
  // Only section 3 becomes a circle, which lets the test tell it from its neighbour. The section
  // is set on the bar directly, so ShowBar has to bring the tool's display up to date before the
  // press.
  bar.SetCrossSection(3, xParametricCrossSection::MakeCircle(3.0f));
  tool->ShowBar();
  scene.Render();
  const Points before = bar.ControlPoints;
  const auto sectionsBefore = bar.GetCrossSections();
  // Halfway between points 2 and 3 the straight bar's curve passes.
  const xIBar::Point half{{0.5f * (before[2][0] + before[3][0]), 0.5f * (before[2][1] + before[3][1]),
                           0.5f * (before[2][2] + before[3][2])}};
  // A press between points 2 and 3 inserts at index 3 and shifts the later ones: five points
  // become six, and sections 3 and 4 are both the circle.
  Drag(PixelOf(half), {});
  ASSERT_EQ(bar.ControlPoints.size(), 6u);
  EXPECT_LT(Distance(bar.ControlPoints[3], half), 0.2);
  EXPECT_EQ(bar.ControlPoints[4], before[3]) << "the former point 3 is point 4";
  ASSERT_EQ(bar.GetCrossSections().size(), 6u);
  EXPECT_TRUE(bar.GetCrossSection(3).IsEquivalentTo(xParametricCrossSection::MakeCircle(3.0f)));
  EXPECT_TRUE(bar.GetCrossSection(4).IsEquivalentTo(xParametricCrossSection::MakeCircle(3.0f)));
  EXPECT_FALSE(bar.GetCrossSection(2).IsEquivalentTo(xParametricCrossSection::MakeCircle(3.0f)));
  EXPECT_EQ(EditorPoints(), bar.ControlPoints);
  EXPECT_EQ(NewGroups(), 1);
  EXPECT_EQ(scene.runtime.undo->GetUndoText(), "Bar Construction");

  ASSERT_TRUE(scene.runtime.undo->Undo());
  EXPECT_EQ(bar.ControlPoints, before);
  EXPECT_EQ(bar.GetCrossSections(), sectionsBefore);
  EXPECT_EQ(EditorPoints(), before);

  // Inserted and dragged with the same press: one step.
  ASSERT_TRUE(scene.runtime.undo->Redo());
  ASSERT_TRUE(scene.runtime.undo->Undo());
  const xIBar::Point off{{half[0], half[1] + 2.0f, half[2]}};
  Drag(PixelOf(half), Steps(PixelOf(half), PixelOf(off)));
  ASSERT_EQ(bar.ControlPoints.size(), 6u);
  EXPECT_LT(Distance(bar.ControlPoints[3], off), 0.2);
  // A single undo must remove the point altogether; were insertion and drag two groups, six points
  // would remain here.
  ASSERT_TRUE(scene.runtime.undo->Undo());
  EXPECT_EQ(bar.ControlPoints, before);
}

TEST_F(BarEditor, ACtrlPressDeletesAPointOnlyPastTheInitialCount) {
  ASSERT_NE(tool, nullptr);
  xIBar& bar = Bar();
  const Points before = bar.ControlPoints;
  ASSERT_EQ(bar.NumOfInitControlPts, 5);
  Drag(PixelOf(before[2]), {}, Qt::ControlModifier);
  EXPECT_EQ(bar.ControlPoints, before) << "the bar keeps its initial points";
  EXPECT_EQ(NewGroups(), 0);

  // Only x is averaged, as y and z are the same along this straight bar. The new point gets index
  // 2 and moves the old 2, 3 and 4 to 3, 4 and 5.
  const xIBar::Point half{{0.5f * (before[1][0] + before[2][0]), before[1][1], before[1][2]}};
  Drag(PixelOf(half), {});
  ASSERT_EQ(bar.ControlPoints.size(), 6u);
  const Points six = bar.ControlPoints;
  const auto barSix = Bounds(tool->GetBarMesh());
  // six[4] is the former point 3, one of the initial five: the count decides whether a point may
  // go, not which point it is.
  Drag(PixelOf(six[4]), {}, Qt::ControlModifier);
  ASSERT_EQ(bar.ControlPoints.size(), 5u);
  EXPECT_EQ(bar.ControlPoints[3], six[3]);
  EXPECT_EQ(bar.ControlPoints[4], six[5]);
  EXPECT_EQ(bar.GetCrossSections().size(), 5u);
  EXPECT_EQ(EditorPoints(), bar.ControlPoints);
  // The insertion and the deletion make one group each; the refused press added none.
  EXPECT_EQ(NewGroups(), 2);
  EXPECT_EQ(scene.runtime.undo->GetUndoText(), "Bar Construction");
  ASSERT_TRUE(scene.runtime.undo->Undo());
  EXPECT_EQ(bar.ControlPoints, six);
  EXPECT_EQ(EditorPoints(), six);
  const auto barUndone = Bounds(tool->GetBarMesh());
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(barUndone[k], barSix[k], 1e-6) << k;
}

TEST_F(BarEditor, EachModeConstrainsTheDrag) {
  ASSERT_NE(tool, nullptr);
  xIBar& bar = Bar();
  // Seen from the front and above, so that the axis (+z here) runs up the screen.
  vtkCamera* camera = scene.view->GetCamera();
  const xIBar::Point& c = bar.ControlPoints[2];
  camera->SetFocalPoint(c[0], c[1], c[2]);
  // From straight above, the axis would point into the eye and a drag along it could not be seen
  // on screen. This offset tilts the view: its direction is (0, 0.8, -0.6).
  camera->SetPosition(c[0], c[1] - 40.0, c[2] + 30.0);
  camera->SetViewUp(0, 0, 1);
  scene.Render();
  double view[3];
  camera->GetDirectionOfProjection(view);
  const double axis[3] = {bar.Axis[0], bar.Axis[1], bar.Axis[2]};
  const Points before = bar.ControlPoints;

  struct Case {
    const char* name;
    xActionParam xBarConstructionParams::*action;
    int mode;
  };
  const Case cases[] = {{"Free", &xBarConstructionParams::Free, 0},
                        {"Vertical", &xBarConstructionParams::Vertical, 1},
                        {"Horizontal", &xBarConstructionParams::Horizontal, 2},
                        {"All", &xBarConstructionParams::All, 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    (tool->GetParams()->*k.action).Invoke();
    ASSERT_EQ(tool->GetMode(), k.mode);
    ASSERT_EQ(tool->GetControlPointEditor()->GetConstraintMode(), k.mode);
    const auto from = PixelOf(before[2]);
    // 30 pixels right and 25 up give a part across the axis and a part along it, so Vertical and
    // Horizontal both have something to suppress.
    Drag(from, Steps(from, {from[0] + 30, from[1] + 25}));
    const Points after = bar.ControlPoints;
    double d[3];
    for (int i = 0; i < 3; ++i) d[i] = double(after[2][i]) - double(before[2][i]);
    const double length = vtkMath::Norm(d);
    // Without this, a drag that did nothing would pass the checks below, since a zero vector
    // satisfies them.
    EXPECT_GT(length, 0.5) << "the point moved";
    double across[3];
    vtkMath::Cross(d, axis, across);
    switch (k.mode) {
      case 0:
      // Free and All constrain the dragged point alike; they differ in what the other points do,
      // which the loop below checks.
      case 3: EXPECT_NEAR(vtkMath::Dot(d, view), 0.0, 1e-3) << "on the screen plane"; break;
      case 1: EXPECT_NEAR(vtkMath::Norm(across), 0.0, 1e-3) << "along the axis only"; break;
      case 2: EXPECT_NEAR(vtkMath::Dot(d, axis), 0.0, 1e-3) << "across the axis only"; break;
    }
    for (size_t i : {0u, 1u, 3u, 4u}) {
      double e[3];
      for (int j = 0; j < 3; ++j) e[j] = double(after[i][j]) - double(before[i][j]);
      if (k.mode == 3) {
        // A small tolerance, as differences of float coordinates at different places round
        // differently; points that must stay are compared exactly.
        EXPECT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(e, d)), 0.0, 1e-4) << "all move together " << i;
      } else {
        EXPECT_EQ(vtkMath::Norm(e), 0.0) << "the others stay " << i;
      }
    }
    EXPECT_EQ(scene.runtime.undo->GetUndoText(), "Bar Construction");
    // The next mode starts from the same points, and its pixel is computed from before, so the
    // drag must be undone first.
    ASSERT_TRUE(scene.runtime.undo->Undo());
    ASSERT_EQ(bar.ControlPoints, before);
  }
}
