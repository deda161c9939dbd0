#pragma once
// A test on the planner window's 3D view: OpenPlanner makes the window from a host volume, shows
// it and takes its 3D view, the view's presenter and the 3D item collection (each test checks
// HasFatalFailure when it goes on after a failed opening).

#include "../PlannerHost.h"
#include "TItem3DCollection.h"
#include "TPresenter3D.h"
#include "TWidget3D.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>

#include <vtkCamera.h>
#include <vtkRenderer.h>

#include <cmath>

namespace vltest {

class Planner3DViewTest : public ::testing::Test {
 protected:
  void OpenPlanner(PlannerHost& host, int width, int height) {
    App();
    ASSERT_EQ(host.Create(), 1);
    ASSERT_TRUE(ShowPlannerWithAllViews(width, height));
    view = frmmainform->Get3DView();
    ASSERT_NE(view, nullptr);
    presenter = view->GetPresenter();
    ASSERT_NE(presenter, nullptr);
    items = frmmainform->GetItem3DCollection();
    ASSERT_NE(items, nullptr);
  }

  // The widget position of a world point in the 3D view.
  QPoint At(const double world[3]) const {
    double display[3];
    presenter->WorldPointToDisplay(world, display);
    int size[2];
    presenter->GetWindowSize(size);
    const double ratio = view->devicePixelRatioF();
    return QPoint(int(std::lround(display[0] / ratio)),
                  int(std::lround((size[1] - 1 - display[1]) / ratio)));
  }
  QPoint At(double x, double y, double z) const {
    const double world[3] = {x, y, z};
    return At(world);
  }

  // A parallel camera looking straight down the z axis at the point, `halfHeight` world units
  // shown above and below it.
  void LookDownZ(double x, double y, double z, double halfHeight) {
    vtkCamera* camera = presenter->GetRenderer()->GetActiveCamera();
    camera->ParallelProjectionOn();
    camera->SetFocalPoint(x, y, z);
    camera->SetPosition(x, y, z + 380);
    camera->SetViewUp(0, 1, 0);
    camera->SetParallelScale(halfHeight);
    presenter->GetRenderer()->ResetCameraClippingRange();
    presenter->Render();
  }

  // Mouse events sent straight to the 3D view.
  void Send(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(at), QPointF(view->mapToGlobal(at)), button, buttons, modifiers);
    QApplication::sendEvent(view, &event);
  }
  void Move(const QPoint& at) { Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
  void Click(const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
    Send(QEvent::MouseButtonPress, at, button, button);
    Send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
  }

  TWidget3D* view = nullptr;
  TPresenter3D* presenter = nullptr;
  TItem3DCollection* items = nullptr;
};

}  // namespace vltest
