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

#include <QPoint>

#include <cmath>

namespace vltest {

class Planner3DViewTest : public ::testing::Test {
 protected:
  void OpenPlanner(PlannerHost& host, int width, int height) {
    App();
    ASSERT_EQ(host.Create(), 1);
    ASSERT_TRUE(ShowPlanner(width, height));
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

  TWidget3D* view = nullptr;
  TPresenter3D* presenter = nullptr;
  TItem3DCollection* items = nullptr;
};

}  // namespace vltest
