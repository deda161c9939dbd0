#pragma once
// The fixture of the window tests on the ramp volume (RampPlannerHost): the planner created on it
// (the global main window) with its message boxes recorded in `boxes`, and the window deleted
// after the test, also when the test stopped half way.  A test shows the window itself
// (ShowPlanner, ShowPlannerWithAllViews) where it needs it shown.

#include "MessageSink.h"
#include "PlannerHost.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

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

// The same with the message boxes kept as "title: text" lines in `messages` and answered with
// `answer` (QMessageBox::Ok unless a test sets another).
class RampPlannerMessagesTest : public RampPlannerTest {
 protected:
  void SetUp() override {
    App();
    previousSink = vl::SetMessageSink([this](const vl::MessageRequest& r) {
      messages.push_back(r.title + ": " + r.text);
      return answer;
    });
    RampPlannerTest::SetUp();
  }
  void TearDown() override {
    RampPlannerTest::TearDown();
    vl::SetMessageSink(previousSink);
  }

  vl::MessageSink previousSink;
  QStringList messages;
  int answer = 0x00000400;  // QMessageBox::Ok
};

}  // namespace vltest
