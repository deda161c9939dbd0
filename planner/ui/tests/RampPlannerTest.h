#pragma once
// The fixture of the window tests on the ramp volume (RampPlannerHost): the planner created on it
// (the global main window) with its message boxes recorded in `boxes`, and the window deleted
// after the test, also when the test stopped half way.  A test shows the window itself
// (ShowPlanner, ShowPlannerWithAllViews) where it needs it shown.

#include "PlannerHost.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace vltest {

class RampPlannerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    host = std::make_unique<PlannerHost>(RampPlannerHost());
    ASSERT_EQ(host->Create(), 1);
  }
  void TearDown() override { delete frmmainform; }

  MessageRecorder boxes;
  std::unique_ptr<PlannerHost> host;
};

}  // namespace vltest
