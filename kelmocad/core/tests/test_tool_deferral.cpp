// A tool that ends itself or hands over to another tool from inside its own hook: the switch
// waits until the hook has returned and the event loop runs, a switch that came in between wins,
// and an input mode that goes first takes the pending switch with it.
#include "CADRuntimeFixture.h"
#include "IxToolFactory.h"
#include "TestSupport.h"
#include "xWidget.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>
#include <memory>

namespace {

struct Counts {
  int built = 0;
  int destroyed = 0;
};

// A tool whose hook runs the given action and notes whether the tool was still alive right after.
struct HookTool : xWidget {
  explicit HookTool(Counts& counts) : counts(counts) { ++counts.built; }
  ~HookTool() override { ++counts.destroyed; }
  void RunHook(const std::function<void()>& action) {
    const int before = counts.destroyed;
    action();
    // Only members of a living tool may be touched here.
    aliveAfterHook = counts.destroyed == before;
  }
  Counts& counts;
  bool aliveAfterHook = false;
};

struct Factory : IxToolFactory {
  explicit Factory(Counts& counts) : counts(counts) {}
  bool BuildTool(int, xObject*, std::unique_ptr<xWidget>& widget) override {
    widget = std::make_unique<HookTool>(counts);
    return true;
  }
  Counts& counts;
};

struct ToolDeferral : ::testing::Test {
  ToolDeferral() {
    vltest::App();
    runtime.mode->SetToolFactory(std::make_unique<Factory>(counts));
  }
  HookTool* Active() const { return dynamic_cast<HookTool*>(runtime.mode->GetActiveWidget()); }
  Counts counts;
  CADRuntimeFixture runtime;
};

}  // namespace

TEST_F(ToolDeferral, AToolEndsOrSwitchesOnlyAfterItsHook) {
  struct Case {
    const char* name;
    int next;  // the tool asked for: 0 ends
  };
  for (const Case c : {Case{"end", 0}, Case{"switch", 4}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(runtime.mode->SetTool(3));
    HookTool* tool = Active();
    ASSERT_NE(tool, nullptr);
    const int destroyed = counts.destroyed;
    tool->RunHook([&] { runtime.mode->SwitchToolLater(c.next); });
    EXPECT_TRUE(tool->aliveAfterHook);
    EXPECT_EQ(runtime.mode->GetActiveWidget(), tool);
    EXPECT_EQ(runtime.mode->GetToolId(), 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(counts.destroyed, destroyed + 1);
    EXPECT_EQ(runtime.mode->GetToolId(), c.next);
    EXPECT_EQ(Active() != nullptr, c.next != 0);
    runtime.mode->SetTool(0);
  }
}

TEST_F(ToolDeferral, ASwitchInBetweenWinsAndTheInputModeTakesPendingSwitchesAlong) {
  ASSERT_TRUE(runtime.mode->SetTool(3));
  Active()->RunHook([&] { runtime.mode->EndToolLater(); });
  // The user picks another tool before the loop runs: that one stays.
  ASSERT_TRUE(runtime.mode->SetTool(5));
  QCoreApplication::processEvents();
  EXPECT_EQ(runtime.mode->GetToolId(), 5);
  ASSERT_NE(Active(), nullptr);

  // Two requests from one hook end the tool once.
  const int built = counts.built;
  Active()->RunHook([&] {
    runtime.mode->SwitchToolLater(6);
    runtime.mode->EndToolLater();
  });
  QCoreApplication::processEvents();
  EXPECT_EQ(runtime.mode->GetToolId(), 6);
  EXPECT_EQ(counts.built, built + 1);

  // An input mode that goes (the module stops) before the loop runs leaves nothing to run.
  {
    auto mode = std::make_unique<xInputMode>();
    mode->SetToolFactory(std::make_unique<Factory>(counts));
    ASSERT_TRUE(mode->SetTool(3));
    mode->EndToolLater();
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(runtime.mode->GetToolId(), 6);
}
