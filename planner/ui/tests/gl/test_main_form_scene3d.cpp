// The planning objects in the planner window's 3D view under a real X server: selecting an
// implant shows its handles and angle, implant distances join the neighbours, a left drag moves
// an implant and a handle drag turns it (one undo step each), the scout buttons follow the scout
// mode and the volume's mirrors and turns reach the slices.
#define QTEST_QPA_MOUSE_HANDLING

#include "GlobalSettings.h"
#include "Planner3DViewTest.h"
#include "PlannerModule.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TControl3D.h"
#include "TControl3DCollection.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TPresenter3D.h"
#include "TPresenterWindow.h"
#include "TWidget2D.h"
#include "TWidget3D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "TVLButton.h"
#include "Ui_TfrmMainFormClass.h"
#include "xMarker.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <vtkActor.h>
#include <vtkProperty.h>

#include <cmath>
#include <vector>

namespace {

double Distance(const double a[3], const double b[3]) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

class MainFormScene3D : public vltest::Planner3DViewTest {
 protected:
  void SetUp() override {
    OpenPlanner(host, 1000, 900);
  }
  void TearDown() override { delete frmmainform; }

  TImplant* Place(double x, double y, double z, const double axis[3]) {
    const double point[3] = {x, y, z};
    return items->AddImplantAtPoint(point, axis);
  }
  void Drag(const QPoint& from, const QPoint& to) {
    QTest::mouseMove(view, from);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
    const QPoint middle = (from + to) / 2;
    QTest::mouseMove(view, middle);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
    QApplication::processEvents();
  }

  vltest::PlannerHost host = vltest::BoneBlockHost();
};

const double kUp[3] = {0, 0, 1};

}  // namespace

TEST_F(MainFormScene3D, SelectingAnImplantShowsItsHandlesAndAngle) {
  TImplant* main = Place(20, 20, 20, kUp);
  const double tilted[3] = {std::sin(M_PI / 12), 0, std::cos(M_PI / 12)};  // 15 degrees
  TImplant* other = Place(10, 20, 20, tilted);
  ASSERT_NE(main, nullptr);
  ASSERT_NE(other, nullptr);
  items->SetMainImplant(main);

  struct Case {
    const char* name;
    TImplant* implant;
    double limit;
    QString label;
    QColor colour;
  };
  const Case cases[] = {
      {"beyond the limit", other, 10.0, QString("15.0\u00B0"), QColor(Qt::red)},
      {"within the limit", other, 20.0, QString("15.0\u00B0"), QColor(Qt::white)},
      {"the main implant", main, 10.0, QString(), QColor(Qt::white)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    items->SetMaxOrientationDeviation(c.limit);
    view->SelectObjectIn3D(c.implant, 0);
    EXPECT_TRUE(c.implant->IsSelected());
    EXPECT_EQ(view->GetSelectedImplant(), c.implant);
    EXPECT_TRUE(presenter->HasMarkerPair());
    EXPECT_EQ(view->GetHandleLabel(), c.label);
    EXPECT_EQ(view->GetHandleLabelColour(), c.colour);
    // The handles lie on the axis, beyond both ends.
    double first[3], second[3], origin[3], platform[3];
    ASSERT_TRUE(view->GetImplantHandles(first, second));
    c.implant->GetOrigin(origin);
    c.implant->GetPlatformPoint(platform);
    const double half = Distance(origin, platform);
    EXPECT_NEAR(Distance(first, origin), 1.5 * half, 1e-6);
    EXPECT_NEAR(Distance(second, origin), 1.5 * half, 1e-6);
    EXPECT_NEAR(Distance(first, platform), 0.5 * half, 1e-6);
  }
  // Only one implant stays selected.
  EXPECT_FALSE(other->IsSelected());

  view->ClearImplantSelection();
  EXPECT_EQ(view->GetSelectedImplant(), nullptr);
  EXPECT_FALSE(presenter->HasMarkerPair());
}

TEST_F(MainFormScene3D, ImplantDistancesJoinTheNearestImplants) {
  TImplant* a = Place(20, 20, 20, kUp);
  TImplant* near = Place(26, 20, 20, kUp);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(near, nullptr);
  double first[3], second[3], pa[3], pb[3], ca[3], cb[3];
  a->GetOrigin(ca);
  near->GetOrigin(cb);
  a->GetPlatformPoint(pa);
  near->GetPlatformPoint(pb);

  // Two implants: the centre line and the platform line to the one neighbour.
  view->ShowImplantDistances(a);
  ASSERT_TRUE(view->GetImplantDistance(0, first, second));
  EXPECT_NEAR(Distance(first, second), Distance(ca, cb), 1e-9);
  EXPECT_NEAR(Distance(first, second), 6.0, 1e-6);
  ASSERT_TRUE(view->GetImplantDistance(2, first, second));
  EXPECT_NEAR(Distance(first, pa), 0.0, 1e-9);
  EXPECT_NEAR(Distance(second, pb), 0.0, 1e-9);
  EXPECT_FALSE(view->GetImplantDistance(1, first, second));
  EXPECT_FALSE(view->GetImplantDistance(3, first, second));

  // A third one further away gives the second pair; null takes the selected implant.
  TImplant* far = Place(20, 30, 20, kUp);
  ASSERT_NE(far, nullptr);
  view->SelectObjectIn3D(a, 0);
  view->ShowImplantDistances(nullptr);
  for (int line : {0, 1, 2, 3}) EXPECT_TRUE(view->GetImplantDistance(line, first, second)) << line;
  view->GetImplantDistance(1, first, second);
  EXPECT_NEAR(Distance(first, second), 10.0, 1e-6);

  view->ClearImplantDistances();
  EXPECT_FALSE(view->GetImplantDistance(0, first, second));
}

TEST_F(MainFormScene3D, LeftDragMovesTheImplantInOneUndoStep) {
  TImplant* implant = Place(20, 20, 20, kUp);
  ASSERT_NE(implant, nullptr);
  presenter->RenderHighQuality(true);
  double before[3];
  implant->GetOrigin(before);
  const QPoint from = At(before);
  const QPoint to = from + QPoint(30, -12);
  const int opened = frmmainform->OpenedUndoSteps();
  const int closed = frmmainform->ClosedUndoSteps();

  Drag(from, to);

  double start[3], end[3], after[3];
  view->WorldAt(from, start);
  view->WorldAt(to, end);
  implant->GetOrigin(after);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(after[i] - before[i], end[i] - start[i], 1e-6) << i;
  EXPECT_GT(Distance(before, after), 5.0);
  EXPECT_EQ(frmmainform->OpenedUndoSteps(), opened + 1);
  EXPECT_EQ(frmmainform->ClosedUndoSteps(), closed + 1);
  EXPECT_EQ(view->GetSelectedImplant(), implant);

  ASSERT_TRUE(frmmainform->UndoLastObjectStep());
  implant->GetOrigin(after);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(after[i], before[i], 1e-6) << i;
  EXPECT_FALSE(frmmainform->UndoLastObjectStep());

  // A drag that starts beside the implant moves nothing and opens no step.
  const double beside[3] = {35, 20, 35};
  Drag(At(beside), At(beside) + QPoint(20, 0));
  implant->GetOrigin(after);
  EXPECT_NEAR(Distance(after, before), 0.0, 1e-9);
  EXPECT_EQ(frmmainform->OpenedUndoSteps(), opened + 1);
}

TEST_F(MainFormScene3D, DraggingTheCoronalHandleTurnsTheImplantAboutItsApex) {
  TImplant* implant = Place(20, 20, 20, kUp);
  ASSERT_NE(implant, nullptr);
  view->SelectObjectIn3D(implant, 0);
  presenter->RenderHighQuality(true);
  double origin[3], platform[3], apex[3], first[3], second[3];
  implant->GetOrigin(origin);
  implant->GetPlatformPoint(platform);
  for (int i = 0; i < 3; ++i) apex[i] = 2 * origin[i] - platform[i];
  ASSERT_TRUE(view->GetImplantHandles(first, second));
  const int opened = frmmainform->OpenedUndoSteps();

  // The pointer resting on the handle grabs it.
  QTest::mouseMove(view, At(first));
  EXPECT_EQ(view->GetGrabbedHandle(), 1);
  Drag(At(first), At(first) + QPoint(25, 0));

  double turnedOrigin[3], turnedPlatform[3], turnedApex[3], axis[3];
  implant->GetOrigin(turnedOrigin);
  implant->GetPlatformPoint(turnedPlatform);
  for (int i = 0; i < 3; ++i) {
    turnedApex[i] = 2 * turnedOrigin[i] - turnedPlatform[i];
    axis[i] = turnedPlatform[i] - turnedOrigin[i];
  }
  EXPECT_NEAR(Distance(turnedApex, apex), 0.0, 1e-6);
  EXPECT_GT(std::fabs(axis[0]) / Distance(turnedPlatform, turnedOrigin), 0.1);
  EXPECT_EQ(frmmainform->OpenedUndoSteps(), opened + 1);
  EXPECT_EQ(frmmainform->ClosedUndoSteps(), frmmainform->OpenedUndoSteps());

  ASSERT_TRUE(frmmainform->UndoLastObjectStep());
  implant->GetPlatformPoint(turnedPlatform);
  EXPECT_NEAR(Distance(turnedPlatform, platform), 0.0, 1e-6);
}

TEST_F(MainFormScene3D, ScoutButtonsFollowTheScoutMode) {
  ASSERT_NE(frmmainform->ui, nullptr);
  TVLButton* lines = frmmainform->ui->scout3DBtn;
  TVLButton* surfaces = frmmainform->ui->scout3DBtnPlane;
  struct Case {
    int mode;
    bool lines, surfaces;
  };
  for (const Case& c : {Case{2, false, true}, Case{1, true, false}, Case{0, false, false}}) {
    SCOPED_TRACE(c.mode);
    view->SetScoutMode(c.mode);
    EXPECT_EQ(presenter->GetScoutMode(), c.mode);
    EXPECT_EQ(lines->isChecked(), c.lines);
    EXPECT_EQ(surfaces->isChecked(), c.surfaces);
  }
  // The button switches the view and stores the mode; the other one of the pair goes off.
  surfaces->click();
  lines->click();
  EXPECT_EQ(presenter->GetScoutMode(), 1);
  EXPECT_TRUE(lines->isChecked());
  EXPECT_FALSE(surfaces->isChecked());
  EXPECT_EQ(ReadSettingInt("Volume", "ScoutMode", -1), 1);
  lines->click();
  EXPECT_EQ(presenter->GetScoutMode(), 0);
  EXPECT_FALSE(lines->isChecked() || surfaces->isChecked());
  EXPECT_EQ(ReadSettingInt("Volume", "ScoutMode", -1), 0);
}

TEST_F(MainFormScene3D, RegistrationMarkersDeletedByUndoAreSkipped) {
  const double p[3] = {10, 10, 10};
  for (int n = 0; n < TWidget3D::kMaxMarkers; ++n) ASSERT_TRUE(view->AddMarker(p));
  EXPECT_FALSE(view->AddMarker(p));
  // Undoing the creation of the first marker marks it deleted.
  xMarker* first = frmmainform->RegistrationMarkerOf(view->GetMarker(0));
  ASSERT_NE(first, nullptr);
  TViewMarker* second = view->GetMarker(1);
  first->RestoreUndoState(first->SaveUndoState(1));
  EXPECT_EQ(first->IsDeleted(), 1);
  EXPECT_EQ(view->MarkerCount(), TWidget3D::kMaxMarkers - 1);
  EXPECT_EQ(view->GetMarker(0), second);
}

// The slots change the voxels; the slices of the axial view show the change at once.
TEST_F(MainFormScene3D, FlipsAndTurnsReachTheSlices) {
  TWidget2D* axial = frmmainform->GetSliceView(AXIAL);
  ASSERT_NE(axial, nullptr);
  auto grey = [axial](const double world[3]) { return vltest::ShownGreyAt(axial, world); };
  struct Case {
    const char* name;
    void (TWidget3D::*slot)(bool);
    void (TWidget3D::*back)(bool);
    double bright[3];  // bone after the slot (air before)
  };
  const Case cases[] = {
      // Columns mirrored: x 4..15 becomes x 24..35 (read off the cursor cross's lines at 20).
      {"FlipY", &TWidget3D::FlipY, &TWidget3D::FlipY, {30, 14, 20}},
      // Turned about z: the new (x, y) takes the old (y, 39 - x): bone at x 10..29, y 4..15.
      {"RotateZ", &TWidget3D::RotateZ, &TWidget3D::RotateZC, {25, 8, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = grey(c.bright);
    (view->*c.slot)(true);
    QApplication::processEvents();
    const int after = grey(c.bright);
    EXPECT_GT(after, before + 80);
    (view->*c.back)(true);
    QApplication::processEvents();
    EXPECT_NEAR(grey(c.bright), before, 2);
  }
}

// Middle clicks on an implant: Shift halves its opacity and restores it, Control hides it and
// Control with Shift shows it again, each hiding or change one undo step.
TEST_F(MainFormScene3D, MiddleClicksChangeTransparencyAndHideObjects) {
  TImplant* implant = Place(20, 20, 20, kUp);
  ASSERT_NE(implant, nullptr);
  presenter->RenderHighQuality(true);
  double origin[3];
  implant->GetOrigin(origin);
  const QPoint at = At(origin);
  vtkProperty* look = implant->GetImplantMesh()->GetActor()->GetProperty();
  const int opened = frmmainform->OpenedUndoSteps();

  QTest::mouseClick(view, Qt::MiddleButton, Qt::ShiftModifier, at);
  EXPECT_DOUBLE_EQ(look->GetOpacity(), 0.5);
  QTest::mouseClick(view, Qt::MiddleButton, Qt::ShiftModifier, at);
  EXPECT_DOUBLE_EQ(look->GetOpacity(), 1.0);
  // Each change is a step: Undo walks the opacity back, Redo forward.
  frmmainform->Undo();
  EXPECT_DOUBLE_EQ(look->GetOpacity(), 0.5);
  frmmainform->Undo();
  EXPECT_DOUBLE_EQ(look->GetOpacity(), 1.0);
  frmmainform->Redo();
  EXPECT_DOUBLE_EQ(look->GetOpacity(), 0.5);
  frmmainform->Redo();
  EXPECT_DOUBLE_EQ(look->GetOpacity(), 1.0);

  QTest::mouseClick(view, Qt::MiddleButton, Qt::ControlModifier, at);
  EXPECT_EQ(implant->IsVisible(), 0);
  EXPECT_EQ(frmmainform->OpenedUndoSteps(), opened + 3);
  QTest::mouseClick(view, Qt::MiddleButton, Qt::ControlModifier | Qt::ShiftModifier, at);
  EXPECT_EQ(implant->IsVisible(), 1);

  // Control on the volume hides the volume; the same way back shows it.
  const double bone[3] = {10, 20, 20};
  QTest::mouseClick(view, Qt::MiddleButton, Qt::ControlModifier, At(bone));
  EXPECT_FALSE(presenter->IsVolumeVisible());
  QTest::mouseClick(view, Qt::MiddleButton, Qt::ControlModifier | Qt::ShiftModifier, At(bone));
  EXPECT_TRUE(presenter->IsVolumeVisible());
  EXPECT_EQ(frmmainform->ClosedUndoSteps(), frmmainform->OpenedUndoSteps());
}

// A member of the multi-selection drags the whole selection along by the same distance.
TEST_F(MainFormScene3D, DraggingAMemberOfTheSelectionMovesAllMembers) {
  TImplant* grabbed = Place(20, 20, 20, kUp);
  TImplant* member = Place(30, 20, 20, kUp);
  TImplant* outsider = Place(10, 20, 20, kUp);
  ASSERT_NE(grabbed, nullptr);
  ASSERT_NE(member, nullptr);
  ASSERT_NE(outsider, nullptr);
  if (!items->GetSelectionObject()) items->AddObject(_SELECTION, 0);
  ASSERT_NE(items->GetSelectionObject(), nullptr);
  items->ToggleInSelection(grabbed);
  items->ToggleInSelection(member);
  presenter->RenderHighQuality(true);

  double before[3][3];
  TImplant* implants[3] = {grabbed, member, outsider};
  for (int n = 0; n < 3; ++n) implants[n]->GetOrigin(before[n]);
  const QPoint from = At(before[0]);
  const QPoint to = from + QPoint(-20, 15);
  Drag(from, to);

  double start[3], end[3], after[3];
  view->WorldAt(from, start);
  view->WorldAt(to, end);
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    implants[n]->GetOrigin(after);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(after[i] - before[n][i], n < 2 ? end[i] - start[i] : 0.0, 1e-6) << i;
    }
  }
}

// Control and a left drag turn a library tooth about its origin toward the pointer.
TEST_F(MainFormScene3D, ControlDragTurnsAToothTowardThePointer) {
  const double point[3] = {20, 20, 20};
  TImplant* tooth = items->AddToothAtPoint(point, "11", false, false);
  ASSERT_NE(tooth, nullptr);
  ASSERT_EQ(tooth->GetType(), _TOOTH);
  presenter->RenderHighQuality(true);
  double before[3];
  tooth->GetOrigin(before);
  const QPoint from = At(before);
  const QPoint to = from + QPoint(30, -30);
  const int opened = frmmainform->OpenedUndoSteps();

  QTest::mouseMove(view, from);
  QTest::mousePress(view, Qt::LeftButton, Qt::ControlModifier, from);
  // QTest moves carry no modifiers: the drag step is sent with Control held.
  QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                   Qt::ControlModifier);
  QApplication::sendEvent(view, &move);
  QTest::mouseRelease(view, Qt::LeftButton, Qt::ControlModifier, to);
  QApplication::processEvents();

  double after[3], platform[3], pointer[3], normal[3];
  tooth->GetOrigin(after);
  tooth->GetPlatformPoint(platform);
  EXPECT_NEAR(Distance(after, before), 0.0, 1e-6);
  // The axis points at the pointer as seen along the view.
  view->WorldAt(to, pointer);
  presenter->GetViewPlaneNormal(normal);
  double axis[3], toward[3];
  for (int i = 0; i < 3; ++i) {
    axis[i] = platform[i] - after[i];
    toward[i] = pointer[i] - after[i];
  }
  auto inView = [&normal](double v[3]) {
    const double along = v[0] * normal[0] + v[1] * normal[1] + v[2] * normal[2];
    const double n2 = normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2];
    for (int i = 0; i < 3; ++i) v[i] -= along / n2 * normal[i];
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; ++i) v[i] /= length;
  };
  inView(axis);
  inView(toward);
  EXPECT_GT(axis[0] * toward[0] + axis[1] * toward[1] + axis[2] * toward[2], 0.999);
  EXPECT_EQ(frmmainform->OpenedUndoSteps(), opened + 1);
  EXPECT_EQ(frmmainform->ClosedUndoSteps(), frmmainform->OpenedUndoSteps());
}

TEST_F(MainFormScene3D, TheContrastControlDragsTheVolumeWindow) {
  ASSERT_TRUE(presenter->IsVolumeVisible());
  auto* contrast = frmmainform->GetViewControls()->GetControl(_CONTRAST_CONTROL);
  ASSERT_NE(contrast, nullptr);
  const QPoint from(200, 200);
  const QPoint to = from + QPoint(30, -12);
  int width = 0, level = 0;
  const auto windowMoved = [&](Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    presenter->GetTransferWindow(&width, &level);
    const int oldWidth = width, oldLevel = level;
    Send(QEvent::MouseButtonPress, from, button, button, modifiers);
    Send(QEvent::MouseMove, to, Qt::NoButton, button, modifiers);
    Send(QEvent::MouseButtonRelease, to, button, Qt::NoButton, modifiers);
    presenter->GetTransferWindow(&width, &level);
    return QPoint(width - oldWidth, level - oldLevel);
  };

  // Control and the right button: one drag, by 4/3 of the pointer's way, then off again.
  EXPECT_EQ(windowMoved(Qt::RightButton, Qt::ControlModifier), QPoint(40, -16));
  EXPECT_FALSE(contrast->IsEnabled());
  // A plain left drag turns the camera and leaves the window.
  EXPECT_EQ(windowMoved(Qt::LeftButton, Qt::NoModifier), QPoint(0, 0));

  // Kept on by the toolbar's switch, the plain left drag moves the window and the control stays.
  frmmainform->GetViewControls()->ContrastControlOn();
  EXPECT_EQ(windowMoved(Qt::LeftButton, Qt::NoModifier), QPoint(40, -16));
  EXPECT_TRUE(contrast->IsEnabled());

  // An implant under the pointer still takes the press: it moves, the window stays.
  frmmainform->GetViewControls()->ContrastControlOn();
  TImplant* implant = Place(20, 20, 20, kUp);
  ASSERT_NE(implant, nullptr);
  presenter->RenderHighQuality(true);
  double before[3], after[3];
  implant->GetOrigin(before);
  presenter->GetTransferWindow(&width, &level);
  const int keptWidth = width;
  Drag(At(before), At(before) + QPoint(30, -12));
  implant->GetOrigin(after);
  presenter->GetTransferWindow(&width, &level);
  EXPECT_GT(Distance(before, after), 5.0);
  EXPECT_EQ(width, keptWidth);
  frmmainform->GetViewControls()->ContrastControlOff();
}
