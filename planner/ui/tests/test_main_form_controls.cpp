// The planner window's view controls: the window holds its control collection with the cursor
// cross as the coordinate system of its plane views, and the mouse of a 2D view reaches the
// controls after the planning items: a click places the cross, Control and the right button drag
// window and level.
#include "PlannerGlobals.h"
#include "PlannerHost.h"
#include "PlannerModule.h"
#include "TControl3DCollection.h"
#include "TCoordinateSystem.h"
#include "TImageType.h"
#include "TItem2DCollection.h"
#include "TLayoutManager.h"
#include "CPRPanels.h"
#include "TFilterMode.h"
#include "TGuideMarkerState.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TSorbNavi.h"
#include "TLayoutType.h"
#include "T2DProvider.h"
#include "TMPRToolbar.h"
#include "TMainToolbar.h"
#include "TButton.h"
#include "TPresenterWindow.h"
#include "TWidget2D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>

#include <vector>

namespace {

// 32 x 28 x 16 voxels of 0.5 mm whose values rise along every axis.
vltest::PlannerHost ControlsHost() {
  vltest::PlannerHost host(32, 28, 16, 0.5, [](int i, int j, int k) {
    return -400 + 30 * i + 20 * j + 10 * k;
  });
  host.windowLevel = 500;
  host.windowWidth = 2000;
  return host;
}

class MainFormControls : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_EQ(host.Create(), 1);
    frmmainform->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmmainform));
    QApplication::processEvents();
    controls = frmmainform->GetControl3DCollection();
    ASSERT_NE(controls, nullptr);
    axial = frmmainform->GetSliceView(AXIAL);
    coronal = frmmainform->GetSliceView(CORONAL);
    sagittal = frmmainform->GetSliceView(SAGITTAL);
    ASSERT_TRUE(axial && coronal && sagittal);
  }
  void TearDown() override { delete frmmainform; }

  vltest::PlannerHost host = ControlsHost();
  TControl3DCollection* controls = nullptr;
  TWidget2D* axial = nullptr;
  TWidget2D* coronal = nullptr;
  TWidget2D* sagittal = nullptr;
};

TEST_F(MainFormControls, TheWindowHoldsItsControlsWithTheCrossAsCoordinateSystem) {
  ASSERT_EQ(controls->GetCount(), 12);
  EXPECT_EQ(controls->GetItem(0)->GetName(), "CursorCross1");
  EXPECT_EQ(controls->GetItem(11)->GetName(), "CPRCrossSectionIndicator12");
  TControl3D* cross = controls->GetControl(_CURSOR_CROSS);
  EXPECT_EQ(controls->GetCoordinateSystem(axial), cross);
  for (int i = 1; i < controls->GetCount(); ++i) EXPECT_EQ(controls->GetItem(i)->IsEnabled(), 0) << i;

  // The views (the 3D view among them) read the cross's planes through the window.
  double points[9][3] = {};
  ASSERT_TRUE(frmmainform->GetCoordinateSystemFrame(nullptr, points));
  double centre[3];
  cross->GetCentre(centre);
  // 32 x 28 x 16 voxels: the middle is (16, 14, 8) in model units.
  for (int p : {0, 3, 6}) {
    EXPECT_DOUBLE_EQ(points[p][0], 16);
    EXPECT_DOUBLE_EQ(points[p][1], 14);
    EXPECT_DOUBLE_EQ(points[p][2], 8);
  }
  double normal[3];
  sagittal->GetNormal(normal);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(points[7][i], normal[i]);

  // With no coordinate system there is no frame, and nothing takes the mouse.
  cross->SetEnabled(0);
  points[0][0] = -1;
  EXPECT_FALSE(frmmainform->GetCoordinateSystemFrame(axial, points));
  EXPECT_EQ(points[0][0], -1);
  cross->SetEnabled(1);
}

TEST_F(MainFormControls, AClickInAViewPlacesTheCrossAfterTheItemsHadTheirTurn) {
  // The cross serves the plane layouts (the first layout, a wizard step, has no cross).
  ASSERT_EQ(frmmainform->tLayoutManager->SetLayoutType(_LAYOUT_MPR, false), 1);
  QApplication::processEvents();
  axial = frmmainform->GetSliceView(AXIAL);
  coronal = frmmainform->GetSliceView(CORONAL);
  sagittal = frmmainform->GetSliceView(SAGITTAL);
  ASSERT_TRUE(axial && coronal && sagittal);
  const QPoint at(axial->width() / 2 + 7, axial->height() / 2 - 5);
  double clicked[3];
  axial->ScreenToWorld(at.x(), at.y(), clicked);
  QTest::mousePress(axial, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(controls->GetActiveItem(), controls->GetControl(_CURSOR_CROSS));
  QTest::mouseRelease(axial, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(controls->GetActiveItem(), nullptr);
  double origin[3];
  coronal->GetOrigin(origin);
  EXPECT_NEAR(origin[1], clicked[1], 1e-9);
  sagittal->GetOrigin(origin);
  EXPECT_NEAR(origin[0], clicked[0], 1e-9);

  // A measuring tool's press is the 2D items': the cross stays where it is.
  frmmainform->GetMeasureAction("Distance")->setChecked(true);
  const QPoint elsewhere = at + QPoint(-20, 15);
  QTest::mousePress(axial, Qt::LeftButton, Qt::NoModifier, elsewhere);
  QTest::mouseRelease(axial, Qt::LeftButton, Qt::NoModifier, elsewhere);
  EXPECT_EQ(controls->GetActiveItem(), nullptr);
  coronal->GetOrigin(origin);
  EXPECT_NEAR(origin[1], clicked[1], 1e-9);
  frmmainform->GetMeasureAction("Distance")->setChecked(false);
}

TEST_F(MainFormControls, TheLayoutMenuReachesTheViewingLayoutsWithTheirCross) {
  auto* menu = frmmainform->menuBar()->findChild<QMenu*>("layoutMenu");
  ASSERT_NE(menu, nullptr);
  const struct {
    const char* entry;
    int type;
  } cases[] = {{"layoutMPRAction", _LAYOUT_MPR}, {"layout3DAction", _LAYOUT_3D},
               {"layoutCephalometryAction", _LAYOUT_CEPHALOMETRY}, {"layoutMPRAction", _LAYOUT_MPR}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    auto* action = menu->findChild<QAction*>(c.entry);
    ASSERT_NE(action, nullptr);
    action->trigger();
    QApplication::processEvents();
    EXPECT_EQ(frmmainform->tLayoutManager->GetLayoutType(), c.type);
    emit menu->aboutToShow();
    EXPECT_TRUE(action->isChecked()) << "the layout in use is checked";
  }
  // In the MPR layout the cursor cross is the slices' coordinate system and acts in them.
  TWidget2D* view = frmmainform->GetSliceView(AXIAL);
  ASSERT_NE(view, nullptr);
  TCoordinateSystem* cross = controls->GetCoordinateSystem(view);
  ASSERT_NE(cross, nullptr);
  EXPECT_EQ(cross, controls->GetControl(_CURSOR_CROSS));
  EXPECT_TRUE(cross->IsActiveIn(view));
}

TEST_F(MainFormControls, ASlabModeChosenOnAViewBarMarksTheSlabInTheOtherPlaneViews) {
  ASSERT_EQ(frmmainform->tLayoutManager->SetLayoutType(_LAYOUT_MPR, false), 1);
  QApplication::processEvents();
  axial = frmmainform->GetSliceView(AXIAL);
  coronal = frmmainform->GetSliceView(CORONAL);
  ASSERT_TRUE(axial && coronal);
  auto* bar = axial->parentWidget()->findChild<TMPRToolbar*>();
  ASSERT_NE(bar, nullptr);
  const auto modeAction = [bar](int mode) -> QAction* {
    for (QAction* action : bar->GetModeGroup()->actions())
      if (action->data().toInt() == mode) return action;
    return nullptr;
  };
  TControl3D* marks = controls->GetControl(_MPR_MIP_INDICATOR);
  ASSERT_NE(marks, nullptr);
  EXPECT_FALSE(marks->IsEnabled());

  // The entries of the view bar's render-mode menu, in turn; the marks are on exactly while a
  // plane view renders a slab, and they act in the coronal view that shows the axial slab.
  const struct {
    int mode;
    bool marked;
  } steps[] = {{FILTER_MIP, true}, {FILTER_MPR, false}, {FILTER_RAY, true}, {FILTER_MIN, true}, {FILTER_MPR, false}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.mode);
    QAction* action = modeAction(step.mode);
    ASSERT_NE(action, nullptr);
    bar->MPRChange(action);
    EXPECT_EQ(axial->GetFilterMode(), step.mode);
    EXPECT_EQ(marks->IsEnabled() != 0, step.marked);
    EXPECT_EQ(marks->IsActiveIn(coronal), step.marked);
  }

  // The bar's thicknesses are millimetres of the sliced volume (0.5 mm voxels: 2 model units per
  // millimetre), also while the planner's views follow its global volume.
  bar->MPRChange(modeAction(FILTER_MIP));
  ASSERT_GT(bar->GetThicknessList().size(), 2u);
  const double mm = bar->GetThicknessList()[2];
  ASSERT_GT(mm, 1.0);
  QAction entry;
  entry.setData(2);
  bar->thicknessChange(&entry);
  EXPECT_EQ(axial->GetFilterMode(), FILTER_MIP);
  EXPECT_NEAR(axial->GetProvider()->GetThickness(), 2 * mm, 1e-9);
  EXPECT_DOUBLE_EQ(bar->GetThickness(), mm);
}

TEST_F(MainFormControls, AGuideMarkersNeutralFrameComesFromItsNavigationPanel) {
  TSorbNavi* panel = FindGuideMarkerPanel(*frmmainform);
  ASSERT_NE(panel, nullptr);
  TImplant* implant = frmmainform->GetItem3DCollection()->CreateImplant(0, false);
  ASSERT_NE(implant, nullptr);
  implant->SetGenericMesh(4.0, 10.0);
  const double neutral[3] = {6, 7, 4}, axis[3] = {0, 0, 1}, across[3] = {1, 0, 0};
  implant->PlaceAlong(neutral, axis);
  double p[3], v[3], t[3], c[3];
  EXPECT_FALSE(frmmainform->GetGuideMarkerFrame(implant, p, v, t, c)) << "not a guide marker yet";
  EXPECT_FALSE(frmmainform->GetGuideMarkerFrame(nullptr, p, v, t, c));

  panel->SetNeutralFrame(implant, neutral, axis, across);
  ASSERT_TRUE(frmmainform->GetGuideMarkerFrame(implant, p, v, t, c));
  const TGuideMarkerState* state = panel->GetState(implant);
  ASSERT_NE(state, nullptr);
  for (int k = 0; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(p[k], neutral[k]);
    EXPECT_DOUBLE_EQ(v[k], axis[k]);
    EXPECT_DOUBLE_EQ(t[k], state->tangentDirection[k]);
  }
  // The fourth direction is vertical x tangent.
  EXPECT_NEAR(c[0], v[1] * t[2] - v[2] * t[1], 1e-12);
  EXPECT_NEAR(c[1], v[2] * t[0] - v[0] * t[2], 1e-12);
  EXPECT_NEAR(c[2], v[0] * t[1] - v[1] * t[0], 1e-12);
}

TEST_F(MainFormControls, ControlAndTheRightButtonDragWindowAndLevel) {
  double width0, level0;
  axial->GetWindowLevel(width0, level0);
  const QPoint at(40, 40);
  QTest::mousePress(axial, Qt::RightButton, Qt::ControlModifier, at);
  TControl3D* contrast = controls->GetControl(_CONTRAST_CONTROL);
  EXPECT_EQ(controls->GetActiveItem(), contrast);
  EXPECT_EQ(contrast->IsEnabled(), 1);
  EXPECT_TRUE(frmmainform->IsContrastControlActive());
  // Offscreen, QTest's moves do not reach the view: the move is sent to it.
  QMouseEvent move(QEvent::MouseMove, QPointF(50, 30), Qt::NoButton, Qt::RightButton, Qt::ControlModifier);
  QApplication::sendEvent(axial, &move);
  for (TWidget2D* view : {axial, coronal, sagittal}) {
    double width, level;
    view->GetWindowLevel(width, level);
    EXPECT_NEAR(width, width0 + 60, 1) << view->GetImageType();
    EXPECT_NEAR(level, level0 - 30, 1) << view->GetImageType();
  }
  QTest::mouseRelease(axial, Qt::RightButton, Qt::ControlModifier, QPoint(50, 30));
  EXPECT_EQ(controls->GetActiveItem(), nullptr);
  EXPECT_EQ(contrast->IsEnabled(), 0) << "enabled for that drag only";
  EXPECT_FALSE(frmmainform->IsContrastControlActive());
}

TEST_F(MainFormControls, ChangeWLInTheVolumeMenuKeepsDragsWindowingUntilUnchecked) {
  QAction* entry = frmmainform->GetVolumeMenuAction("Change W/L");
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->isCheckable());
  TControl3D* contrast = controls->GetControl(_CONTRAST_CONTROL);
  const auto drag = [this](QPoint from, QPoint to) {
    QTest::mousePress(axial, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(axial, &move);
    QTest::mouseRelease(axial, Qt::LeftButton, Qt::NoModifier, to);
  };
  double width0, level0;
  axial->GetWindowLevel(width0, level0);

  entry->setChecked(true);
  EXPECT_EQ(contrast->IsEnabled(), 1);
  EXPECT_EQ(contrast->IsPersistent(), 1);
  EXPECT_TRUE(frmmainform->mainToolbar->btnChangeWL->isChecked()) << "the toolbar's pair follows";
  EXPECT_FALSE(frmmainform->mainToolbar->btnCursorRotate->isChecked());
  // Two plain drags of 10 pixels to the right: each widens the window by 60 at the same level.
  for (int i = 1; i <= 2; ++i) {
    SCOPED_TRACE(i);
    drag(QPoint(40, 40), QPoint(50, 40));
    double width, level;
    axial->GetWindowLevel(width, level);
    EXPECT_NEAR(width, width0 + 60 * i, 1);
    EXPECT_NEAR(level, level0, 1);
    EXPECT_EQ(contrast->IsEnabled(), 1) << "still on after the drag";
  }

  entry->setChecked(false);
  EXPECT_EQ(contrast->IsEnabled(), 0);
  EXPECT_TRUE(frmmainform->mainToolbar->btnCursorRotate->isChecked());
  double width1, level1;
  axial->GetWindowLevel(width1, level1);
  drag(QPoint(40, 40), QPoint(50, 40));
  double width2, level2;
  axial->GetWindowLevel(width2, level2);
  EXPECT_EQ(width2, width1) << "a plain drag no longer windows";
}

}  // namespace
