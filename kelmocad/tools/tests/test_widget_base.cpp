// The tool base: SetEnabled shows and hides only on a change, the hit record and the election of
// the sub-tool under the pointer (nearest wins, ties go to the later candidate, the others told to
// put out their hover, a held button keeps the owner), a composite's forwarding of the input to
// its one sub-tool or to the one elected among several, and the shared object edits with the
// events they fire.
#include "../../core/tests/CADRuntimeFixture.h"

#include "TestSupport.h"
#include "xMeshLabel.h"
#include "xWidget.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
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
  void ClearHover() override { ++clears; }
  double distance;
  std::string* log;
  int clears = 0;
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

TEST(WidgetBase, TheElectionTellsEveryOtherCandidateToPutOutItsHover) {
  Candidate composite(0);
  Candidate far(5), nearA(2), miss(-1);
  xWidgetHit& record = composite.GetHitRecord();
  const struct {
    std::vector<Candidate*> tools;
    xWidget* owner;
    std::vector<int> clears;  // per tool
  } cases[] = {
      {{&far, &nearA, &miss}, &nearA, {1, 0, 1}},
      {{&miss, &far}, &far, {1, 0}},
      {{&far, &miss}, &far, {0, 1}},
      {{&miss}, nullptr, {1}},  // nothing hit: every candidate puts out
  };
  for (const auto& c : cases) {
    std::vector<xWidget*> tools(c.tools.begin(), c.tools.end());
    for (Candidate* t : c.tools) t->clears = 0;
    EXPECT_EQ(composite.ElectUnderPointer(tools, 0, 0, 0, nullptr, record), c.owner);
    for (size_t i = 0; i < c.tools.size(); ++i) EXPECT_EQ(c.tools[i]->clears, c.clears[i]) << "tool " << i;
  }
  // With the composite's button held the owner keeps the pointer and nobody is told.
  EXPECT_EQ(composite.ElectUnderPointer({&far}, 0, 0, 0, nullptr, record), &far);
  far.clears = nearA.clears = 0;
  composite.OnLeftButtonDown(0, 0, 0, nullptr);
  EXPECT_EQ(composite.ElectUnderPointer({&far, &nearA}, 0, 0, 0, nullptr, record), &far);
  EXPECT_EQ(far.clears + nearA.clears, 0);
}

// A sub-tool that writes every input it gets to a shared log and consumes only the keys and
// buttons it is told to; its left release may make the composite drop all its sub-tools.  With a
// distance of 0 or more its item is hit there (Candidate's rule), and it keeps the hit record
// each motion brought.
struct Recorder : xWidget {
  Recorder(std::string name, std::string* log, double distance = -1)
      : name(std::move(name)), log(log), distance(distance) {}
  bool Note(const char* what, bool consume) {
    *log += name + ":" + what + " ";
    return consume;
  }
  bool HitTest(int, int, int, xViewWidget*, xWidgetHit* record) override {
    if (!IsEnabled() || distance < 0) return record->hit;
    const double point[3] = {distance, 1, 2};
    return record->Offer(distance, point, this);
  }
  bool OnMouseMove(int, int, int, int, int, xViewWidget*, xWidgetHit* record) override {
    lastRecord = record;
    if (onMove) onMove();
    return Note("move", consumeMove);
  }
  bool OnLeftButtonDown(int, int, int, xViewWidget*) override { return Note("ld", consumeLeft); }
  bool OnLeftButtonUp(int, int, int, xViewWidget*) override {
    if (onLeftUp) onLeftUp();
    return Note("lu", false);  // runs on this sub-tool after the composite dropped it
  }
  bool OnRightButtonDown(int, int, int, xViewWidget*) override { return Note("rd", false); }
  bool OnRightButtonUp(int, int, int, xViewWidget*) override { return Note("ru", false); }
  bool OnMiddleButtonDown(int, int, int, xViewWidget*) override { return Note("md", false); }
  bool OnMiddleButtonUp(int, int, int, xViewWidget*) override { return Note("mu", false); }
  bool OnMouseWheel(double, int, xViewWidget*) override { return Note("wheel", false); }
  bool OnKeyPress(const char* key, int, xViewWidget*) override { return Note("kp", std::string(key) == name); }
  bool OnKeyRelease(const char*, int, xViewWidget*) override { return Note("kr", false); }
  bool OnCameraInteraction(xViewWidget*) override { return Note("cam", camera); }
  void OnReserved1(void*) override { Note("r1", false); }
  void OnReserved2(void*) override { Note("r2", false); }
  std::string name;
  std::string* log;
  double distance;
  bool consumeLeft = false;
  bool consumeMove = false;
  bool camera = false;
  xWidgetHit* lastRecord = nullptr;
  std::function<void()> onLeftUp;
  std::function<void()> onMove;
};

struct Composite : xWidget {
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override { return tools; }
  bool LeftHeld() const { return leftPressed; }
  bool RightHeld() const { return rightPressed; }
  std::vector<std::shared_ptr<xWidget>> tools;
};

TEST(WidgetBase, ACompositeOfOneHandsItEveryInput) {
  std::string log;
  auto a = std::make_shared<Recorder>("a", &log);
  Composite composite;
  // Without sub-tools the defaults consume nothing.
  EXPECT_FALSE(composite.OnKeyPress("a", 0, nullptr));
  EXPECT_FALSE(composite.OnMouseMove(1, 2, 1, 2, 0, nullptr, nullptr));
  composite.tools = {a};
  xWidgetHit callers;
  const struct {
    std::function<bool()> call;
    const char* log;
    bool consumed;
  } cases[] = {
      {[&] { return composite.OnMouseMove(1, 2, 0, 0, 0, nullptr, &callers); }, "a:move ", false},
      {[&] { return composite.OnRightButtonDown(1, 2, 0, nullptr); }, "a:rd ", false},
      {[&] { return composite.OnRightButtonUp(1, 2, 0, nullptr); }, "a:ru ", false},
      {[&] { return composite.OnMiddleButtonDown(1, 2, 0, nullptr); }, "a:md ", false},
      {[&] { return composite.OnMiddleButtonUp(1, 2, 0, nullptr); }, "a:mu ", false},
      {[&] { return composite.OnMouseWheel(1, 0, nullptr); }, "a:wheel ", false},
      {[&] { return composite.OnKeyPress("a", 0, nullptr); }, "a:kp ", true},
      {[&] { return composite.OnKeyPress("x", 0, nullptr); }, "a:kp ", false},
      {[&] { return composite.OnKeyRelease("a", 0, nullptr); }, "a:kr ", false},
      {[&] { return composite.OnCameraInteraction(nullptr); }, "a:cam ", false},
      {[&] { composite.OnReserved1(nullptr); return false; }, "a:r1 ", false},
      {[&] { composite.OnReserved2(nullptr); return false; }, "a:r2 ", false},
  };
  for (const auto& c : cases) {
    log.clear();
    EXPECT_EQ(c.call(), c.consumed) << c.log;
    EXPECT_EQ(log, c.log);
  }
  // The caller's record goes on: there is nothing to elect among one.
  EXPECT_EQ(a->lastRecord, &callers);
  // The press defaults record the composite's own button flags.
  a->consumeLeft = true;
  EXPECT_TRUE(composite.OnLeftButtonDown(0, 0, 0, nullptr));
  EXPECT_TRUE(composite.LeftHeld());
  composite.OnRightButtonDown(0, 0, 0, nullptr);
  EXPECT_TRUE(composite.RightHeld());
  composite.OnRightButtonUp(0, 0, 0, nullptr);
  EXPECT_FALSE(composite.RightHeld());
  // A sub-tool dropped inside its own handler finishes that handler.
  std::weak_ptr<Recorder> watch = a;
  a->onLeftUp = [&] { composite.tools.clear(); };
  a.reset();
  log.clear();
  EXPECT_FALSE(composite.OnLeftButtonUp(0, 0, 0, nullptr));
  EXPECT_FALSE(composite.LeftHeld());
  EXPECT_EQ(log, "a:lu ");
  EXPECT_TRUE(watch.expired());
}

// A composite of several elects at each motion the sub-tool whose item is nearest (ties to the
// later one), hands only it the motion with the composite's own record, and sends the buttons,
// keys and wheel to it alone; a held button keeps the owner; camera interaction reaches all.
TEST(WidgetBase, ACompositeOfSeveralElectsTheSubToolUnderThePointer) {
  std::string log;
  auto a = std::make_shared<Recorder>("a", &log);
  auto b = std::make_shared<Recorder>("b", &log);
  auto c = std::make_shared<Recorder>("c", &log);
  Composite composite;
  composite.tools = {a, b, c};
  xWidgetHit& record = composite.GetHitRecord();
  const struct {
    double a, b, c;  // camera distance of each sub-tool's hit, below 0 a miss
    const char* log;
    double distance;
  } ties[] = {
      {3, 2, 5, "b:move ", 2},     {2, 2, 5, "b:move ", 2},  {2, 5, 2, "c:move ", 2},
      {2, 2, 2, "c:move ", 2},     {1, -1, 1, "c:move ", 1}, {0.5, 2, -1, "a:move ", 0.5},
      {-1, -1, -1, "", 1.7976931348623157e308},
  };
  xWidgetHit callers;
  for (const auto& t : ties) {
    SCOPED_TRACE(t.log);
    a->distance = t.a, b->distance = t.b, c->distance = t.c;
    log.clear();
    EXPECT_FALSE(composite.OnMouseMove(4, 5, 4, 5, 0, nullptr, &callers));
    EXPECT_EQ(log, t.log);
    EXPECT_EQ(record.distance, t.distance);
    for (const auto& r : {a, b, c})
      if (log == r->name + ":move ") {
        EXPECT_EQ(r->lastRecord, &record) << "the owner gets the composite's record";
        EXPECT_EQ(record.owner, r.get());
        EXPECT_EQ(record.point[0], t.distance);
      }
  }
  EXPECT_FALSE(record.hit);
  // No owner: the other input goes nowhere; the camera still reaches every sub-tool in order,
  // and one that cancels is enough.
  log.clear();
  EXPECT_FALSE(composite.OnLeftButtonDown(0, 0, 0, nullptr));
  composite.OnLeftButtonUp(0, 0, 0, nullptr);
  EXPECT_FALSE(composite.OnKeyPress("a", 0, nullptr));
  EXPECT_EQ(log, "");
  b->camera = true;
  EXPECT_TRUE(composite.OnCameraInteraction(nullptr));
  EXPECT_EQ(log, "a:cam b:cam c:cam ");
  b->camera = false;

  // b elected: the buttons, keys, wheel and hooks go to b alone.
  a->distance = 4, b->distance = 1, c->distance = 3;
  composite.OnMouseMove(0, 0, 0, 0, 0, nullptr, nullptr);
  log.clear();
  composite.OnMouseWheel(-1, 0, nullptr);
  composite.OnKeyPress("b", 0, nullptr);
  composite.OnReserved1(nullptr);
  composite.OnLeftButtonDown(0, 0, 0, nullptr);
  EXPECT_EQ(log, "b:wheel b:kp b:r1 b:ld ");
  // Pointer capture: while the left button is held, c comes nearer and b keeps the motion,
  // with the record of its election.
  c->distance = 0.1;
  log.clear();
  composite.OnMouseMove(1, 1, 0, 0, 0, nullptr, nullptr);
  EXPECT_EQ(log, "b:move ");
  EXPECT_EQ(record.distance, 1);
  composite.OnLeftButtonUp(0, 0, 0, nullptr);
  log.clear();
  composite.OnMouseMove(1, 1, 0, 0, 0, nullptr, nullptr);
  EXPECT_EQ(log, "c:move ") << "the release ends the capture";
  // The middle button captures as well.
  composite.OnMiddleButtonDown(0, 0, 0, nullptr);
  a->distance = 0;
  log.clear();
  composite.OnMouseMove(1, 1, 0, 0, 0, nullptr, nullptr);
  EXPECT_EQ(log, "c:move ");
  composite.OnMiddleButtonUp(0, 0, 0, nullptr);
  // A captured owner that leaves the list gets nothing more; a disabled one is not elected.
  composite.OnRightButtonDown(0, 0, 0, nullptr);
  composite.tools = {a, b};
  log.clear();
  EXPECT_FALSE(composite.OnMouseMove(1, 1, 0, 0, 0, nullptr, nullptr));
  composite.OnRightButtonUp(0, 0, 0, nullptr);
  EXPECT_EQ(log, "");
  a->SetEnabled(false);
  composite.OnMouseMove(1, 1, 0, 0, 0, nullptr, nullptr);
  EXPECT_EQ(log, "b:move ");
  // A motion that the owner consumes is consumed by the composite; the owner may drop every
  // sub-tool inside its own handler and still finishes it.
  b->consumeMove = true;
  std::weak_ptr<Recorder> watch = b;
  b->onMove = [&] { composite.tools.clear(); };
  b.reset();
  log.clear();
  EXPECT_TRUE(composite.OnMouseMove(1, 1, 0, 0, 0, nullptr, nullptr));
  EXPECT_EQ(log, "b:move ");
  EXPECT_TRUE(watch.expired());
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
