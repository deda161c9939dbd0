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

  TWidget3D* view = nullptr;
  TPresenter3D* presenter = nullptr;
  TItem3DCollection* items = nullptr;
};

}  // namespace vltest
