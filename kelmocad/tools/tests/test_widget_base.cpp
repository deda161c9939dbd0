// The tool base: SetEnabled shows and hides only on a change, the hit record and the election of
// the sub-tool under the pointer (nearest wins, ties go to the later candidate, a held button keeps
// the owner), and the shared object edits with the events they fire.
#include "../../core/tests/CADRuntimeFixture.h"

#include "TestSupport.h"
#include "xMeshLabel.h"
#include "xWidget.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

struct Candidate : xWidget {
  explicit Candidate(double d, std::string* log = nullptr) : distance(d), log(log) {}
  bool HitTest(int, int, int, xViewWidget*, xWidgetHit* record) override {
    if (!IsEnabled() || distance < 0) return record->hit;
    const double point[3] = {distance, 0, 0};
    return record->Offer(distance, point, this);
  }
  void Hide() override {
    if (log) *log += "hide ";
  }
  void Show() override {
    if (log) *log += "show ";
  }
  bool OnLeftButtonDown(int, int, int, xViewWidget*) override {
    leftPressed = true;
    return false;
  }
  double distance;
  std::string* log;
};

TEST(WidgetBase, SetEnabledShowsAndHidesOnlyOnAChange) {
  std::string log;
  Candidate tool(1, &log);
  const struct {
    bool on;
    const char* after;
  } steps[] = {{true, ""}, {false, "hide "}, {false, "hide "}, {true, "hide show "}, {true, "hide show "}};
  for (const auto& s : steps) {
    tool.SetEnabled(s.on);
    EXPECT_EQ(log, s.after);
    EXPECT_EQ(tool.IsEnabled(), s.on);
  }
}

TEST(WidgetBase, ElectionNearestWinsTiesGoLaterAndAHeldButtonKeepsTheOwner) {
  Candidate composite(0);
  Candidate far(5), nearA(2), nearB(2), miss(-1);
  xWidgetHit& record = composite.GetHitRecord();
  EXPECT_EQ(record.distance, 1.7976931348623157e308);
  EXPECT_FALSE(record.hit);
  const struct {
    std::vector<xWidget*> tools;
    xWidget* owner;
    double distance;
  } cases[] = {
      {{&far, &nearA}, &nearA, 2}, {{&nearA, &far}, &nearA, 2}, {{&nearA, &nearB}, &nearB, 2},
      {{&nearB, &nearA}, &nearA, 2}, {{&miss}, nullptr, std::numeric_limits<double>::max()},
      {{}, nullptr, std::numeric_limits<double>::max()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(composite.ElectUnderPointer(c.tools, 0, 0, 0, nullptr, record), c.owner);
    EXPECT_EQ(record.distance, c.distance);
    EXPECT_EQ(record.hit, c.owner != nullptr);
  }
  // A disabled candidate answers nothing.
  nearB.SetEnabled(false);
  EXPECT_EQ(composite.ElectUnderPointer({&nearA, &nearB}, 0, 0, 0, nullptr, record), &nearA);
  // A reset keeps the point.
  record.Reset();
  EXPECT_EQ(record.point[0], 2);
  EXPECT_EQ(record.owner, nullptr);
  // With the composite's button held the elected owner keeps the motion.
  EXPECT_EQ(composite.ElectUnderPointer({&far}, 0, 0, 0, nullptr, record), &far);
  composite.OnLeftButtonDown(0, 0, 0, nullptr);
  EXPECT_EQ(composite.ElectUnderPointer({&nearA}, 0, 0, 0, nullptr, record), &far);
}

TEST(WidgetBase, SharedObjectEditsTellTheListeners) {
  vltest::App();
  CADRuntimeFixture runtime;
  struct Listener : IxObjectsChangeEvent {
    void OnObjectsChanged(IxObjectsChangeEvent*, TVisualObjectEvent, int) override {}
    void OnSelectionChanged(IxObjectsChangeEvent*) override {}
    void OnObjectPropertyChanged(IxObjectsChangeEvent* sender, xVisualObject*, int property) override {
      EXPECT_EQ(sender, nullptr);
      codes.push_back(property);
    }
    std::vector<int> codes;
  } listener;
  runtime.state->xObjectsChangeEventSource::AddListener(&listener);
  xMeshLabel object("m", 0, 1, nullptr, false);
  xWidget::SetObjectOpacity(&object, 0.5);
  xWidget::SetObjectVisible(&object, false);
  xWidget::SetObjectPickable(&object, false);
  xWidget::SetObjectRenderOverlay(&object, true);
  EXPECT_EQ(object.GetOpacity(), 0.5);
  EXPECT_FALSE(object.IsVisible());
  EXPECT_TRUE(object.IsRenderOverlay());
  EXPECT_EQ(listener.codes, (std::vector<int>{3, 2}));
  runtime.state->xObjectsChangeEventSource::RemoveListener(&listener);
}

}  // namespace
