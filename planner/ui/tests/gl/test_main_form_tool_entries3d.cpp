// Ways in that need the planner window's 3D view, under a real X server: the "Change Orientation"
// menu turns and mirrors the volume through the 3D view, the pointer over a planned object shows
// the arrow (a press takes it) and elsewhere the default cursor, and the sculpting toolbar's
// "Invert" swaps the kept side of the sculpting selection.
#define QTEST_QPA_MOUSE_HANDLING

#include "Planner3DViewTest.h"
#include "PlannerModule.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TPolygon.h"
#include "TPresenterWindow.h"
#include "TWidget2D.h"
#include "TWidget3D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QTest>

#include <cmath>

namespace {

class MainFormToolEntries3D : public vltest::Planner3DViewTest {
 protected:
  void SetUp() override { OpenPlanner(host, 1000, 900); }
  void TearDown() override { delete frmmainform; }

  vltest::PlannerHost host = vltest::BoneBlockHost();
};

const double kUp[3] = {0, 0, 1};

}  // namespace

// Each menu entry runs its turn or mirror on the volume and the slices show it; the opposite
// entry (or the same mirror) brings the voxels back.
TEST_F(MainFormToolEntries3D, OrientationMenuTurnsAndMirrorsTheVolume) {
  TWidget2D* axial = frmmainform->GetSliceView(AXIAL);
  ASSERT_NE(axial, nullptr);
  auto grey = [axial](const double world[3]) { return vltest::ShownGreyAt(axial, world); };
  struct Case {
    const char* entry;
    const char* back;
    double bright[3];  // bone after the entry (air before)
  };
  const Case cases[] = {
      // Columns mirrored: x 4..15 becomes x 24..35 (read off the cursor cross's lines at 20).
      {"Flip Y", "Flip Y", {30, 14, 20}},
      // Turned about z: bone at x 10..29, y 4..15.
      {"Rotate Axial 90 +", "Rotate Axial 90 -", {25, 8, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    QAction* entry = frmmainform->GetToolEntryAction(c.entry);
    QAction* back = frmmainform->GetToolEntryAction(c.back);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(back, nullptr);
    const int before = grey(c.bright);
    entry->trigger();
    QApplication::processEvents();
    EXPECT_GT(grey(c.bright), before + 80);
    back->trigger();
    QApplication::processEvents();
    EXPECT_NEAR(grey(c.bright), before, 2);
  }
  for (const char* text : {"Flip X", "Flip Z", "Rotate Coronal 90 +", "Rotate Coronal 90 -",
                           "Rotate Sagittal 90 +", "Rotate Sagittal 90 -"}) {
    EXPECT_NE(frmmainform->GetToolEntryAction(text), nullptr) << text;
  }
}

// The pointer resting on an implant shows the arrow; beside it the cursor is the view's default
// again.  In the project-manager layout the implant is not offered to the mouse.
TEST_F(MainFormToolEntries3D, ArrowOverAnImplantOnlyWhereAPressTakesIt) {
  const double point[3] = {20, 20, 20};
  TImplant* implant = items->AddImplantAtPoint(point, kUp);
  ASSERT_NE(implant, nullptr);
  LookDownZ(20, 20, 20, 20);
  presenter->RenderHighQuality(true);
  const QPoint on = At(point);
  const QPoint beside = At(36, 36, 20);

  QTest::mouseMove(view, beside);
  EXPECT_FALSE(view->testAttribute(Qt::WA_SetCursor));
  QTest::mouseMove(view, on);
  EXPECT_TRUE(view->testAttribute(Qt::WA_SetCursor));
  EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
  QTest::mouseMove(view, beside);
  EXPECT_FALSE(view->testAttribute(Qt::WA_SetCursor));

  // A disabled implant takes no press: no arrow.
  implant->SetEnabled(0);
  QTest::mouseMove(view, on);
  EXPECT_FALSE(view->testAttribute(Qt::WA_SetCursor));
  implant->SetEnabled(1);

  vltest::SetShownLayoutType(26);
  QTest::mouseMove(view, beside);
  QTest::mouseMove(view, on);
  EXPECT_FALSE(view->testAttribute(Qt::WA_SetCursor));
  vltest::SetShownLayoutType(0);
}

// The sculpting toolbar's "Invert" swaps the side of the outline that the cut keeps.
TEST_F(MainFormToolEntries3D, SculptingToolbarInvertSwapsTheSelection) {
  QAction* invert = frmmainform->GetToolEntryAction("Invert");
  ASSERT_NE(invert, nullptr);
  invert->trigger();  // nothing to invert yet: no harm
  auto* selection = qobject_cast<TPolygon*>(
      frmmainform->GetItem2DCollection()->AddObject(_SCULPTING_POLYGON, 0));
  ASSERT_NE(selection, nullptr);
  invert->trigger();
  EXPECT_EQ(selection->IsInverted(), 1);
  invert->trigger();
  EXPECT_EQ(selection->IsInverted(), 0);
}

// The tooth layout's drag options, through the "Tooth Tools" toolbar: with "Rotate" and "Tilt"
// a drag up turns the tooth about the screen's horizontal by a hundredth of a radian a pixel,
// with "Turn" a drag left turns it about its own axis; "Along Axis" keeps only the part of a
// move along the tooth's axis and "In Plane" only the part across it.  Each drag is one undo
// step.
TEST_F(MainFormToolEntries3D, ToothToolsTurnAndMoveTheToothByTheirOptions) {
  const double point[3] = {20, 20, 20};
  TImplant* tooth = items->AddToothAtPoint(point, "11", false, false);
  ASSERT_NE(tooth, nullptr);
  ASSERT_EQ(tooth->GetType(), _TOOTH);
  const double alongX[3] = {1, 0, 0};
  LookDownZ(20, 20, 20, 20);
  presenter->RenderHighQuality(true);
  vltest::SetShownLayoutType(31);
  auto button = [](const char* text) {
    QAction* action = frmmainform->GetToolEntryAction(text);
    EXPECT_NE(action, nullptr) << text;
    return action;
  };
  auto axisOf = [tooth](double axis[3]) {
    double origin[3], platform[3];
    tooth->GetOrigin(origin);
    tooth->GetPlatformPoint(platform);
    double length = 0;
    for (int i = 0; i < 3; ++i) {
      axis[i] = platform[i] - origin[i];
      length += axis[i] * axis[i];
    }
    for (int i = 0; i < 3; ++i) axis[i] /= std::sqrt(length);
  };
  auto drag = [this](const QPoint& from, const QPoint& to) {
    QTest::mouseMove(view, from);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 5; ++step) QTest::mouseMove(view, from + (to - from) * step / 5);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
    QApplication::processEvents();
  };
  const int opened = frmmainform->OpenedUndoSteps();

  // Tilt: 40 pixels up turn a tooth lying along y about x by 0.4 radians.
  const double alongY[3] = {0, 1, 0};
  tooth->PlaceAlong(point, alongY);
  tooth->UpdateDirections();
  presenter->RenderHighQuality(true);
  button("Rotate")->setChecked(true);
  button("Tilt")->setChecked(true);
  // Pressed a little toward the apex, inside the tooth's outline.
  drag(At(20, 18, 20), At(20, 18, 20) - QPoint(0, 40));
  double axis[3];
  axisOf(axis);
  EXPECT_NEAR(std::atan2(axis[2], axis[1]), 0.4, 1e-6);  // about x, from y toward z
  EXPECT_NEAR(axis[0], 0.0, 1e-9);
  double origin[3];
  tooth->GetOrigin(origin);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(origin[i], point[i], 1e-9);
  EXPECT_EQ(frmmainform->OpenedUndoSteps(), opened + 1);
  EXPECT_EQ(frmmainform->ClosedUndoSteps(), frmmainform->OpenedUndoSteps());

  // Turn: 30 pixels left turn the tooth about its own axis by 0.3 radians.
  button("Tilt")->setChecked(false);
  button("Turn")->setChecked(true);
  const double rotation = tooth->GetRotation();
  double before[3];
  axisOf(before);
  drag(At(20, 18, 20), At(20, 18, 20) - QPoint(30, 0));
  EXPECT_NEAR(tooth->GetRotation() - rotation, 0.3 * 180.0 / M_PI, 1e-6);
  axisOf(axis);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(axis[i], before[i], 1e-9);
  button("Turn")->setChecked(false);
  button("Rotate")->setChecked(false);

  // Moves of a tooth lying along x: along the axis only x changes, in the plane only y and z.
  tooth->PlaceAlong(point, alongX);
  tooth->UpdateDirections();
  presenter->RenderHighQuality(true);
  struct Case {
    const char* option;
    bool xMoves;
  };
  for (const Case& c : {Case{"Along Axis", true}, Case{"In Plane", false}}) {
    SCOPED_TRACE(c.option);
    tooth->SetPosition(point);
    presenter->RenderHighQuality(true);
    button(c.option)->setChecked(true);
    drag(At(18, 20, 20), At(18, 20, 20) + QPoint(30, -20));
    button(c.option)->setChecked(false);
    double moved[3];
    tooth->GetOrigin(moved);
    if (c.xMoves) {
      EXPECT_GT(std::fabs(moved[0] - point[0]), 1.0);
      EXPECT_NEAR(moved[1], point[1], 1e-6);
    } else {
      EXPECT_NEAR(moved[0], point[0], 1e-6);
      EXPECT_GT(std::fabs(moved[1] - point[1]), 1.0);
    }
  }
  vltest::SetShownLayoutType(0);
}

// The tooth layout's scaling: with "Scale" checked a drag away from the tooth's origin stretches
// it along the drag by 1 % a model unit beyond the grab's distance, with a leader line from the
// origin while the drag lasts; the release applies the scale to the mesh as one "Scale Tooth"
// step and the tooth keeps its origin.
TEST_F(MainFormToolEntries3D, ToothScalingStretchesTheToothAlongTheDrag) {
  const double point[3] = {20, 20, 20};
  TImplant* tooth = items->AddToothAtPoint(point, "11", false, false);
  ASSERT_NE(tooth, nullptr);
  LookDownZ(20, 20, 20, 20);
  const double alongX[3] = {1, 0, 0};
  tooth->PlaceAlong(point, alongX);
  tooth->UpdateDirections();
  presenter->RenderHighQuality(true);
  vltest::SetShownLayoutType(31);
  QAction* scale = frmmainform->GetToolEntryAction("Scale");
  ASSERT_NE(scale, nullptr);
  scale->setChecked(true);
  const double length = tooth->GetImplantMesh()->GetLength();
  ASSERT_GT(length, 0.0);
  const int opened = frmmainform->OpenedUndoSteps();

  const QPoint from = At(22, 20, 20);
  const QPoint to = from + QPoint(40, 0);
  QTest::mouseMove(view, from);
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
  for (int step = 1; step <= 4; ++step) QTest::mouseMove(view, from + (to - from) * step / 4);
  EXPECT_TRUE(view->HasLeaderLine());
  double during[3];
  tooth->GetScale(during);
  EXPECT_GT(during[0], 1.0);
  EXPECT_DOUBLE_EQ(during[1], 1.0);
  EXPECT_EQ(frmmainform->OpenedUndoSteps(), opened);  // no move step
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
  QApplication::processEvents();

  // The pointer's reach beyond the grab distance, in the plane facing the viewer.
  double grab[3], reach[3];
  view->WorldAt(from, grab);
  view->WorldAt(to, reach);
  const double stretch =
      std::hypot(reach[0] - 20, reach[1] - 20) - std::hypot(grab[0] - 20, grab[1] - 20);
  ASSERT_GT(stretch, 2.0);
  // The tool follows each move in the plane through its last grab point, so the whole-pixel
  // steps of the drag leave a trace (a few 1e-4 on some view sizes) far below the 1 % a unit
  // being checked.
  EXPECT_NEAR(tooth->GetImplantMesh()->GetLength() / length, 1.0 + 0.01 * stretch, 1e-3);
  double after[3], origin[3];
  tooth->GetScale(after);
  for (double f : after) EXPECT_DOUBLE_EQ(f, 1.0);  // applied
  tooth->GetOrigin(origin);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(origin[i], point[i], 1e-6);
  EXPECT_FALSE(view->HasLeaderLine());
  EXPECT_EQ(frmmainform->OpenedUndoSteps(), opened + 1);
  EXPECT_EQ(frmmainform->ClosedUndoSteps(), frmmainform->OpenedUndoSteps());

  // Undo gives back the tooth as it was before the drag, Redo the stretched one.
  const double stretched = tooth->GetImplantMesh()->GetLength();
  vltest::MessageRecorder boxes;
  frmmainform->Undo();
  EXPECT_NEAR(tooth->GetImplantMesh()->GetLength(), length, 1e-9);
  frmmainform->Redo();
  EXPECT_NEAR(tooth->GetImplantMesh()->GetLength(), stretched, 1e-9);
  EXPECT_TRUE(boxes.Messages().empty());
  scale->setChecked(false);
  vltest::SetShownLayoutType(0);
}
