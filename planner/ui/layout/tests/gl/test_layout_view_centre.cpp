// The 3D camera's centre in the layouts and the quick redraw, on real 3D views: a wizard layout
// gives the view the part its side panel leaves free with the scene in its middle, the surface
// step centres the scene in the view's upper part, a view grid puts it back in the middle, and the
// quick redraw of slice-only changes asks no frame of the 3D views.
#include "../LayoutSwitchHost.h"

#include "TImageType.h"
#include "TPresenter3D.h"
#include "TPresenterWindow3D.h"
#include "TRenderWindow.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>

#include <vtkCamera.h>
#include <vtkRenderer.h>

namespace {

using LayoutViewCentre = vltest::LayoutSwitchTest;

TPresenter3D* MainPresenter(TLayoutManager* manager) {
  auto* window = qobject_cast<TPresenterWindow3D*>(manager->GetPresenterWindow(IMAGE_3D, true));
  return window ? window->GetPresenter3D() : nullptr;
}

// Where the camera's focal point shows, in pixels from the window's top left.
QPointF FocalPointOnScreen(TPresenter3D* presenter) {
  double focal[3], display[3];
  presenter->GetCameraFocalPoint(focal);
  presenter->WorldPointToDisplay(focal, display);
  int size[2];
  presenter->GetWindowSize(size);
  return {display[0], size[1] - display[1]};
}

TEST_F(LayoutViewCentre, WizardLayoutsCentreTheSceneBesideTheSidePanel) {
  TPresenter3D* presenter = MainPresenter(manager);
  ASSERT_NE(presenter, nullptr) << "a real 3D view";
  vltest::MessageRecorder boxes(QMessageBox::No);
  // The steps that show the 3D view beside the side panel: the view starts right of it and the
  // scene is in the middle of the view.
  for (int type : {_WIZARD_DENTAL_VOLUME, _WIZARD_FINISH, _WIZARD_TOOTH_NUMBERS, _WIZARD_TEETH_LIBRARY,
                   _WIZARD_CREATE_MODEL}) {
    SCOPED_TRACE(type);
    manager->SetLayoutType(_LAYOUT_MPR, false);
    ASSERT_EQ(manager->SetLayoutType(type, false), 1);
    QApplication::processEvents();
    const QRect side = frmmainform->ui->pnlVLWizardToolbar->geometry();
    EXPECT_GT(manager->GetPresenterWindow(IMAGE_3D, true)->geometry().left(), side.right())
        << "the view starts right of the side panel";
    int size[2];
    presenter->GetWindowSize(size);
    const QPointF at = FocalPointOnScreen(presenter);
    EXPECT_NEAR(at.x(), size[0] / 2.0, 1.5);
    EXPECT_NEAR(at.y(), size[1] / 2.0, 1.5);
  }
  // The surface step keeps its view in the upper half and the scene in the middle of that part.
  manager->SetLayoutType(_LAYOUT_MPR, false);
  ASSERT_EQ(manager->SetLayoutType(_WIZARD_GENERATE_SURFACE, false), 1);
  QApplication::processEvents();
  int region[4];
  presenter->GetViewportRegion(region);
  ASSERT_GT(region[2], 0);
  ASSERT_GT(region[3], 0);
  const QPointF at = FocalPointOnScreen(presenter);
  EXPECT_NEAR(at.x(), region[0] + region[2] / 2.0, 1.5);
  EXPECT_NEAR(at.y(), region[1] + region[3] / 2.0, 1.5);
}

TEST_F(LayoutViewCentre, ViewGridsPutTheSceneBackInTheWindowMiddle) {
  TPresenter3D* presenter = MainPresenter(manager);
  ASSERT_NE(presenter, nullptr) << "a real 3D view";
  for (int grid : {_LAYOUT_3D, _LAYOUT_CEPHALOMETRY, _LAYOUT_DENTAL_CPR}) {
    SCOPED_TRACE(grid);
    manager->SetLayoutType(_LAYOUT_MPR, false);
    ASSERT_EQ(manager->SetLayoutType(_WIZARD_DENTAL_VOLUME, false), 1);
    // As a layout that centres the scene on a part of the view leaves it.
    presenter->GetRenderer()->GetActiveCamera()->SetWindowCenter(0.3, -0.2);
    double centre[2];
    ASSERT_EQ(manager->SetLayoutType(grid, false), 1);
    QApplication::processEvents();
    presenter->GetRenderer()->GetActiveCamera()->GetWindowCenter(centre);
    EXPECT_DOUBLE_EQ(centre[0], 0.0);
    EXPECT_DOUBLE_EQ(centre[1], 0.0);
    int size[2];
    presenter->GetWindowSize(size);
    const QPointF at = FocalPointOnScreen(presenter);
    EXPECT_NEAR(at.x(), size[0] / 2.0, 1.5);
    EXPECT_NEAR(at.y(), size[1] / 2.0, 1.5);
  }
}

TEST_F(LayoutViewCentre, QuickDrawAsksNoFrameOfEitherThreeDView) {
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_TMJ, false), 1);
  QApplication::processEvents();
  TPresenter3D* main = MainPresenter(manager);
  auto* groupWindow = qobject_cast<TPresenterWindow3D*>(manager->GetLayoutWindow(3));
  ASSERT_NE(main, nullptr);
  ASSERT_NE(groupWindow, nullptr);
  TPresenter3D* group = groupWindow->GetPresenter3D();
  ASSERT_NE(group, nullptr);
  ASSERT_TRUE(groupWindow->isVisible());

  const int mainBefore = main->GetRenderCount();
  const int groupBefore = group->GetRenderCount();
  manager->QuickDraw();
  EXPECT_EQ(main->GetRenderCount(), mainBefore);
  EXPECT_EQ(group->GetRenderCount(), groupBefore);
  EXPECT_EQ(main->GetRenderUpdate(), 1) << "given back after the drawing";
  EXPECT_EQ(group->GetRenderUpdate(), 1);

  // A plain draw renders both; a flag that was already off stays off.
  manager->Draw();
  EXPECT_GT(main->GetRenderCount(), mainBefore);
  EXPECT_GT(group->GetRenderCount(), groupBefore);
  group->SetRenderUpdate(0);
  manager->QuickDraw();
  EXPECT_EQ(group->GetRenderUpdate(), 0);
  EXPECT_EQ(main->GetRenderUpdate(), 1);
  group->SetRenderUpdate(1);
}

}  // namespace
