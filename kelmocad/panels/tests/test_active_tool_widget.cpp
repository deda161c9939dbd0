// The active tool panel and its controls, over a test tool in the input mode: controls by
// reflection (order, title frames, "Append", incomplete or foreign parameters get none), both
// directions of the binding without echo, the tool-id filter, rebuilds from inside a control's own
// signal, and the slider decimals in the parameter's own precision.
#include "../../core/tests/CADRuntimeFixture.h"

#include "ITToolSlider.h"
#include "TActiveToolWidget.h"
#include "TToolButton.h"
#include "TToolSlider.h"
#include "TToolSliderDecimals.h"
#include "TToolSwitcher.h"
#include "TestSupport.h"
#include "IxToolFactory.h"
#include "xBarConstructionParams.h"
#include "xBoneGraftParams.h"
#include "xFreeTransformPlacementDirectionParams.h"
#include "xFreeTransformPlacementParams.h"
#include "xMeshCutByBrushParams.h"
#include "xParamChange.h"
#include "xParamHints.h"
#include "xParameterMethodList.h"
#include "xWidget.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QSignalSpy>
#include <QSlider>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

// Parameters that break the pattern: Width lacks SetWidthPressed, Count is an int declaring only
// eight of the thirteen methods, Name is a QString, Depth's setter is spelled from another X.
class xOddParams : public QObject {
  Q_OBJECT

 public:
  float width = 1.f;
  int count = 2;
  float depth = 1.f;

 signals:
  void NotifyWidthChanged();
  void NotifyWidthVisibleChanged();
  void NotifyWidthEnableChanged();
  void NotifyCountChanged();
  void NotifyCountVisibleChanged();
  void NotifyCountEnableChanged();
  void NotifyNameChanged();
  void NotifyNameVisibleChanged();
  void NotifyNameEnableChanged();
  void NotifyDepthChanged();
  void NotifyDepthVisibleChanged();
  void NotifyDepthEnableChanged();

 public:
  Q_INVOKABLE float GetWidthValue() const { return width; }
  Q_INVOKABLE float GetWidthMin() const { return 0; }
  Q_INVOKABLE float GetWidthMax() const { return 5; }
  Q_INVOKABLE float GetWidthStep() const { return 0.1f; }
  Q_INVOKABLE QString GetWidthLabel() const { return "Width"; }
  Q_INVOKABLE bool GetWidthVisible() const { return true; }
  Q_INVOKABLE bool GetWidthEnable() const { return true; }
  Q_INVOKABLE void SetWidthReleased() {}
  Q_INVOKABLE void SetWidth(float v) { width = v; }
  Q_INVOKABLE int GetCountValue() const { return count; }
  Q_INVOKABLE void SetCount(int v) { count = v; }
  Q_INVOKABLE QString GetCountLabel() const { return "Count"; }
  Q_INVOKABLE bool GetCountVisible() const { return true; }
  Q_INVOKABLE bool GetCountEnable() const { return true; }
  Q_INVOKABLE QString GetNameValue() const { return "n"; }
  Q_INVOKABLE void SetName(QString) {}
  Q_INVOKABLE QString GetNameLabel() const { return "Name"; }
  Q_INVOKABLE bool GetNameVisible() const { return true; }
  Q_INVOKABLE bool GetNameEnable() const { return true; }
  Q_INVOKABLE float GetDepthValue() const { return depth; }
  Q_INVOKABLE float GetDepthMin() const { return 0; }
  Q_INVOKABLE float GetDepthMax() const { return 5; }
  Q_INVOKABLE float GetDepthStep() const { return 0.1f; }
  Q_INVOKABLE QString GetDepthLabel() const { return "Depth"; }
  Q_INVOKABLE bool GetDepthVisible() const { return true; }
  Q_INVOKABLE bool GetDepthEnable() const { return true; }
  Q_INVOKABLE void SetDepthPressed() {}
  Q_INVOKABLE void SetDepthReleased() {}
  Q_INVOKABLE void SetDeep(float v) { depth = v; }
};

namespace {

// A tool with the given (title, object) pairs; the test keeps the objects.
class TestTool : public xWidget {
 public:
  explicit TestTool(ParameterList pairs) : pairs(std::move(pairs)) {}
  ParameterList GetParameterObjects() const override { return pairs; }
  QString GetTitle() const override { return QStringLiteral("Test"); }
  ParameterList pairs;
};

class TestFactory : public IxToolFactory {
 public:
  explicit TestFactory(std::function<xWidget::ParameterList(int)> make) : make(std::move(make)) {}
  bool BuildTool(int, xObject*, std::unique_ptr<xWidget>& widget) override {
    widget = std::make_unique<TestTool>(make(current));
    return true;
  }
  int current = 0;
  std::function<xWidget::ParameterList(int)> make;
};

struct ActiveToolPanel : ::testing::Test {
  ActiveToolPanel() {
    vltest::App();
    auto owned = std::make_unique<TestFactory>([this](int) { return pairs; });
    factory = owned.get();
    runtime.mode->SetToolFactory(std::move(owned));
  }
  ~ActiveToolPanel() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  bool Switch(int id) { return runtime.mode->SetTool(id); }

  static std::vector<std::string> Describe(const TActiveToolWidget& panel) {
    std::vector<std::string> out;
    for (QWidget* w : panel.GetControls()) {
      if (auto* s = qobject_cast<ITToolSlider*>(w)) out.push_back("slider " + s->GetLabel().toStdString());
      else if (auto* c = qobject_cast<TToolSwitcher*>(w)) out.push_back("switch " + c->text().toStdString());
      else if (auto* b = qobject_cast<TToolButton*>(w)) out.push_back("button " + b->text().toStdString());
      else if (auto* l = w->findChild<QLabel*>()) out.push_back("title " + l->text().toStdString());
    }
    return out;
  }

  CADRuntimeFixture runtime;
  TestFactory* factory = nullptr;
  xWidget::ParameterList pairs;
};

TEST_F(ActiveToolPanel, ControlsByReflectionValuesBeforeActionsWithTitleFrames) {
  xMeshCutByBrushParams brush;
  xBarConstructionParams bar;
  xOddParams odd;
  pairs = {{"Tool", &brush}, {"Append", &odd}, {"", &bar}, {"Second", &odd}};
  TActiveToolWidget panel;
  panel.show();
  ASSERT_TRUE(Switch(5));
  std::vector<std::string> expected = {"title Tool", "slider " + brush.ToolSize.GetLabel().toStdString(),
                                       "slider " + brush.Offset.GetLabel().toStdString()};
  for (auto* a : {&brush.ResetArea, &brush.Invert, &brush.Cut}) expected.push_back("button " + a->GetLabel().toStdString());
  // The odd object: nothing (Width lacks SetWidthPressed, Count is incomplete, Name is a text,
  // Depth's setter has another name).
  const auto barDescription = [&] {
    TActiveToolWidget one;
    one.BuildParameterControls(&bar);
    return Describe(one);
  }();
  expected.insert(expected.end(), barDescription.begin(), barDescription.end());
  expected.push_back("title Second");
  EXPECT_EQ(Describe(panel), expected);
  // The bar object has switches, sliders and buttons, switches among the values.
  EXPECT_NE(std::find(barDescription.begin(), barDescription.end(), "switch " + bar.SmoothTransition.GetLabel().toStdString()),
            barDescription.end());
  // The frames are styled through their properties; every control sits in the layout.
  auto* frame = qobject_cast<QFrame*>(panel.GetControls().front());
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->property("bottomBorder").toBool());
  EXPECT_TRUE(frame->findChild<QLabel*>()->property("mainFrameTitle").toBool());
  EXPECT_EQ(panel.layout()->count(), int(panel.GetControls().size()));
  EXPECT_EQ(panel.objectName(), "ActiveToolWidget");
}

TEST_F(ActiveToolPanel, SliderAndParameterFollowEachOtherWithoutEcho) {
  xMeshCutByBrushParams brush;
  brush.ToolSize.step = 0.25f;
  brush.ToolSize.min = 0.f;
  pairs = {{"Brush", &brush}};
  int hookCalls = 0;
  brush.ToolSize.OnChanged = [&](float, float) { ++hookCalls; };
  int released = 0;
  brush.ToolSize.OnReleased = [&] { ++released; };
  TActiveToolWidget panel;
  panel.show();
  ASSERT_TRUE(Switch(5));
  auto* slider = dynamic_cast<TToolSlider<float>*>(panel.GetControls()[1]);
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->decimals(), 2);
  QSignalSpy changed(&brush, &xMeshCutByBrushParams::NotifyToolSizeChanged);
  // The user moves the slider: the parameter gets the position's value (not a multiple of the
  // step), its hook runs, and no signal comes back.
  slider->slider()->setValue(37);
  EXPECT_FLOAT_EQ(brush.ToolSize.GetValue(), 0.37f);
  EXPECT_EQ(hookCalls, 1);
  EXPECT_EQ(changed.count(), 0);
  emit slider->sliderReleased();
  EXPECT_EQ(released, 1);
  // The tool changes the value itself and announces it: the slider shows it, and writes back
  // only a value that lies between two positions.
  brush.ToolSize.value = 1.f;
  emit brush.NotifyToolSizeChanged();
  EXPECT_EQ(slider->textValue(), "1.00");
  brush.ToolSize.value = 1.004f;
  emit brush.NotifyToolSizeChanged();
  EXPECT_EQ(slider->slider()->value(), 100);
  EXPECT_FLOAT_EQ(brush.ToolSize.GetValue(), 1.004f);
  brush.ToolSize.value = 1.006f;
  emit brush.NotifyToolSizeChanged();
  EXPECT_EQ(slider->slider()->value(), 101);
  EXPECT_FLOAT_EQ(brush.ToolSize.GetValue(), 1.01f);
  // Visibility both ways.
  brush.ToolSize.visible = false;
  emit brush.NotifyToolSizeVisibleChanged();
  EXPECT_FALSE(slider->isVisible());
  brush.ToolSize.visible = true;
  emit brush.NotifyToolSizeVisibleChanged();
  EXPECT_TRUE(slider->isVisible());
}

TEST_F(ActiveToolPanel, SwitchesAndButtonsFollowTheirParameters) {
  xBarConstructionParams bar;
  pairs = {{"Bar", &bar}};
  bar.RoundedEnd.visible = false;
  TActiveToolWidget panel;
  panel.show();
  ASSERT_TRUE(Switch(5));
  TToolSwitcher* smooth = nullptr;
  TToolSwitcher* rounded = nullptr;
  TToolButton* button = nullptr;
  for (QWidget* w : panel.GetControls()) {
    if (auto* c = qobject_cast<TToolSwitcher*>(w)) (c->text() == bar.SmoothTransition.GetLabel() ? smooth : rounded) = c;
    if (auto* b = qobject_cast<TToolButton*>(w); b && !button) button = b;
  }
  ASSERT_TRUE(smooth && rounded && button);
  EXPECT_FALSE(rounded->isVisible());
  QSignalSpy changed(&bar, &xBarConstructionParams::NotifySmoothTransitionChanged);
  const bool before = bar.SmoothTransition.GetValue();
  smooth->click();
  EXPECT_EQ(bar.SmoothTransition.GetValue(), !before);
  EXPECT_EQ(changed.count(), 0);
  bar.SmoothTransition.value = before;
  emit bar.NotifySmoothTransitionChanged();
  EXPECT_EQ(smooth->isChecked(), before);
}

// The texts a tool hands beside its parameter objects: each button shows its action's tooltip
// (none where the tool gave none), and an object's hint line follows that object's buttons,
// appearing and going with the tool's state reports.
TEST_F(ActiveToolPanel, ButtonsShowTheToolsTooltipsAndAnObjectItsHintLine) {
  xFreeTransformPlacementParams placement;
  xFreeTransformPlacementDirectionParams direction;
  vl::cad::SetActionToolTip(&placement, "ScaleTeeth", "Hold Shift to scale evenly");
  vl::cad::SetActionToolTip(&direction, "Vertical", "Only the height");
  pairs = {{"Placement", &placement}, {"Placement Direction", &direction}};
  TActiveToolWidget panel;
  panel.show();
  ASSERT_TRUE(Switch(5));
  const auto tips = [&] {
    std::map<std::string, std::string> out;
    for (QWidget* w : panel.GetControls())
      if (auto* b = qobject_cast<TToolButton*>(w)) out[b->text().toStdString()] = b->toolTip().toStdString();
    return out;
  };
  EXPECT_EQ(tips(), (std::map<std::string, std::string>{{"Move Teeth", ""},
                                                        {"Rotate Teeth", ""},
                                                        {"Scale Teeth", "Hold Shift to scale evenly"},
                                                        {"Freely", ""},
                                                        {"Horizontal", ""},
                                                        {"Vertical", "Only the height"}}));
  const auto hint = [&]() -> QLabel* {
    const auto& controls = panel.GetControls();
    auto* label = controls.empty() ? nullptr : qobject_cast<QLabel*>(controls.back());
    return label && label->objectName() == "lblToolHint" ? label : nullptr;
  };
  EXPECT_EQ(hint(), nullptr);

  ASSERT_TRUE(vl::cad::SetParamsHint(&direction, "Turn the view"));
  EXPECT_FALSE(vl::cad::SetParamsHint(&direction, "Turn the view")) << "no change, nothing to report";
  runtime.mode->FireToolStateChanged(nullptr);
  ASSERT_NE(hint(), nullptr);
  EXPECT_EQ(hint()->text(), "Turn the view");
  const auto& controls = panel.GetControls();
  auto* before = qobject_cast<TToolButton*>(controls[controls.size() - 2]);
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->text(), "Vertical") << "the line follows its own object's buttons";
  EXPECT_TRUE(hint()->wordWrap());

  vl::cad::SetParamsHint(&direction, QString());
  runtime.mode->FireToolStateChanged(nullptr);
  EXPECT_EQ(hint(), nullptr);
}

// The bone graft greys its settings once the graft is made: every switch and slider of the panel
// follows its parameter's enable flag, from the start and on every change, as its buttons do.
TEST_F(ActiveToolPanel, SwitchesAndSlidersFollowTheirEnableFlags) {
  xBoneGraftParams graft;
  graft.GraftOffset.enabled = false;
  pairs = {{"Graft", &graft}};
  TActiveToolWidget panel;
  panel.show();
  ASSERT_TRUE(Switch(5));
  const auto control = [&panel](const QString& label) -> QWidget* {
    for (QWidget* w : panel.GetControls()) {
      if (auto* s = qobject_cast<ITToolSlider*>(w); s && s->GetLabel() == label) return s;
      if (auto* c = qobject_cast<TToolSwitcher*>(w); c && c->text() == label) return c;
    }
    return nullptr;
  };
  using Notify = void (xBoneGraftParams::*)();
  const struct {
    xParamFlags* flags;
    QString label;
    Notify notify;
  } rows[] = {
      {&graft.Maxilla, graft.Maxilla.GetLabel(), &xBoneGraftParams::NotifyMaxillaEnableChanged},
      {&graft.GraftOffset, graft.GraftOffset.GetLabel(), &xBoneGraftParams::NotifyGraftOffsetEnableChanged},
      {&graft.Smoothness, graft.Smoothness.GetLabel(), &xBoneGraftParams::NotifySmoothnessEnableChanged},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label.toStdString());
    QWidget* w = control(row.label);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->isEnabled(), row.flags->enabled) << "built as the flag stands";
    for (const bool on : {false, true, false}) {
      row.flags->enabled = on;
      emit(graft.*row.notify)();
      EXPECT_EQ(w->isEnabled(), on);
    }
  }
}

// The two directions through the tool's one way of changing its parameters: a tool-side change
// emits once and the bound controls follow (a mode group one signal per state that changed);
// the same value again emits nothing; a panel edit emits nothing, even though its hook runs.
TEST_F(ActiveToolPanel, ToolSideChangesEmitOnceAndPanelEditsDoNotEcho) {
  xMeshCutByBrushParams brush;
  xBarConstructionParams bar;
  pairs = {{"Brush", &brush}, {"Bar", &bar}};
  int hookCalls = 0;
  brush.ToolSize.OnChanged = [&](float, float) { ++hookCalls; };
  TActiveToolWidget panel;
  panel.show();
  ASSERT_TRUE(Switch(5));
  TToolSlider<float>* size = nullptr;
  std::map<QString, TToolButton*> buttons;
  for (QWidget* w : panel.GetControls()) {
    if (auto* s = dynamic_cast<TToolSlider<float>*>(w); s && s->GetParameterName() == "ToolSize") size = s;
    if (auto* b = qobject_cast<TToolButton*>(w)) buttons[b->text()] = b;
  }
  ASSERT_NE(size, nullptr);
  QSignalSpy sizeChanged(&brush, &xMeshCutByBrushParams::NotifyToolSizeChanged);
  QSignalSpy sizeVisible(&brush, &xMeshCutByBrushParams::NotifyToolSizeVisibleChanged);

  EXPECT_TRUE(xChangeValue(brush, brush.ToolSize, 2.5f, &xMeshCutByBrushParams::NotifyToolSizeChanged));
  EXPECT_EQ(sizeChanged.count(), 1);
  EXPECT_EQ(hookCalls, 1);
  EXPECT_DOUBLE_EQ(size->value(), 2.5);
  EXPECT_FALSE(xChangeValue(brush, brush.ToolSize, 2.5f, &xMeshCutByBrushParams::NotifyToolSizeChanged));
  EXPECT_EQ(sizeChanged.count(), 1);
  EXPECT_EQ(hookCalls, 1);
  EXPECT_TRUE(xChangeValue(brush, brush.ToolSize, 1.f, &xMeshCutByBrushParams::NotifyToolSizeChanged));
  EXPECT_EQ(sizeChanged.count(), 2);
  EXPECT_DOUBLE_EQ(size->value(), 1.0);
  // The user's edit (one decimal for the step 0.5): stored, hook run, no signal.
  hookCalls = 0;
  size->slider()->setValue(size->slider()->value() + 5);
  EXPECT_FLOAT_EQ(brush.ToolSize.GetValue(), 1.5f);
  EXPECT_EQ(hookCalls, 1);
  EXPECT_EQ(sizeChanged.count(), 2);
  // A flag: once per real change, and the row follows.
  EXPECT_TRUE(xChangeVisible(brush, brush.ToolSize, false, &xMeshCutByBrushParams::NotifyToolSizeVisibleChanged));
  EXPECT_FALSE(xChangeVisible(brush, brush.ToolSize, false, &xMeshCutByBrushParams::NotifyToolSizeVisibleChanged));
  EXPECT_EQ(sizeVisible.count(), 1);
  EXPECT_FALSE(size->isVisible());

  // A mode group: the tool switches modes, one state signal per action whose state changed, in
  // the group's order, and the buttons show which mode is on.
  using B = xBarConstructionParams;
  std::string order;
  QObject::connect(&bar, &B::NotifyVerticalStateChanged, [&] { order += "V"; });
  QObject::connect(&bar, &B::NotifyHorizontalStateChanged, [&] { order += "H"; });
  QObject::connect(&bar, &B::NotifyFreeStateChanged, [&] { order += "F"; });
  QObject::connect(&bar, &B::NotifyAllStateChanged, [&] { order += "A"; });
  const auto setMode = [&](const xActionParam* active) {
    order.clear();
    return xChangeMode(bar, {{&bar.Vertical, &B::NotifyVerticalStateChanged}, {&bar.Horizontal, &B::NotifyHorizontalStateChanged},
                             {&bar.Free, &B::NotifyFreeStateChanged}, {&bar.All, &B::NotifyAllStateChanged}},
                       active);
  };
  const auto checked = [&] {
    std::string on;
    for (const xActionParam* a : {&bar.Vertical, &bar.Horizontal, &bar.Free, &bar.All})
      on += buttons.at(a->GetLabel())->isChecked() ? "1" : "0";
    return on;
  };
  const struct {
    const xActionParam* active;
    int changed;
    const char* order;
    const char* checked;
  } modes[] = {{&bar.Horizontal, 1, "H", "0100"}, {&bar.Horizontal, 0, "", "0100"}, {&bar.All, 2, "HA", "0001"},
               {nullptr, 1, "A", "0000"},         {&bar.Vertical, 1, "V", "1000"}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.order);
    EXPECT_EQ(setMode(m.active), m.changed);
    EXPECT_EQ(order, m.order);
    EXPECT_EQ(checked(), m.checked);
  }
  // A click of a mode's button invokes it and, on its own, changes no state and emits nothing;
  // a hook that switches the mode emits for the states it changes only.
  order.clear();
  buttons.at(bar.Free.GetLabel())->click();
  EXPECT_EQ(order, "");
  EXPECT_EQ(checked(), "1000");
  bar.Free.OnInvoke = [&] { setMode(&bar.Free); };
  buttons.at(bar.Free.GetLabel())->click();
  EXPECT_EQ(order, "VF");
  EXPECT_EQ(checked(), "0010");
}

// The controls bind the parameter's signals by their method indices, as signals to slots: a list
// entry that names an invokable instead of a signal, or a receiver method that is not a slot, is
// refused.
TEST(ParameterMethodList, ConnectSignalBindsOnlyASignalToASlot) {
  vltest::App();
  xMeshCutByBrushParams brush;
  const QMetaObject* meta = brush.metaObject();
  const int getter = meta->indexOfMethod("GetToolSizeValue()");
  const int signal = meta->indexOfMethod("NotifyToolSizeChanged()");
  ASSERT_GE(getter, 0);
  ASSERT_GE(signal, 0);
  TToolSwitcher receiver(nullptr, "X", {}, nullptr);
  const int slot = TToolSwitcher::staticMetaObject.indexOfMethod("OnParameterChanged()");
  const int notSlot = TToolSwitcher::staticMetaObject.indexOfMethod("toggled(bool)");
  ASSERT_GE(slot, 0);
  ASSERT_GE(notSlot, 0);
  const TParameterMethodList list = {{getter, "GetToolSizeValue"}, {signal, "NotifyToolSizeChanged"}, {-1, "Missing"}};
  EXPECT_FALSE(vl::params::ConnectSignal(&brush, list, 0, &receiver, slot));
  EXPECT_FALSE(vl::params::ConnectSignal(&brush, list, 1, &receiver, notSlot));
  EXPECT_FALSE(vl::params::ConnectSignal(&brush, list, 2, &receiver, slot));
  EXPECT_FALSE(vl::params::ConnectSignal(&brush, list, 3, &receiver, slot));
  EXPECT_FALSE(vl::params::ConnectSignal(&brush, list, 1, nullptr, slot));
  EXPECT_TRUE(vl::params::ConnectSignal(&brush, list, 1, &receiver, slot));
}

TEST_F(ActiveToolPanel, ToolIdFilterHiddenPanelAndMissingDocument) {
  xMeshCutByBrushParams brush;
  pairs = {{"Brush", &brush}};
  TActiveToolWidget panel;
  panel.SetToolIds({18});
  panel.show();
  ASSERT_TRUE(Switch(15));
  EXPECT_TRUE(panel.GetControls().empty());
  ASSERT_TRUE(Switch(18));
  EXPECT_EQ(panel.GetControls().size(), 6u);
  // Hidden: cleared at once, and a switch while hidden builds nothing until it is shown.
  panel.hide();
  EXPECT_TRUE(panel.GetControls().empty());
  ASSERT_TRUE(Switch(0));
  ASSERT_TRUE(Switch(18));
  EXPECT_TRUE(panel.GetControls().empty());
  panel.show();
  EXPECT_EQ(panel.GetControls().size(), 6u);
  // No document: nothing.
  *GetDocumentSlot() = nullptr;
  EXPECT_FALSE(panel.Rebuild());
  EXPECT_TRUE(panel.GetControls().empty());
  *GetDocumentSlot() = runtime.document.get();
}

// A button whose action makes the tool report a new state rebuilds the panel while the button is
// inside its own clicked signal: the old button lives on until the event loop deletes it, is no
// longer bound to the parameter object, and the panel holds new controls.
TEST_F(ActiveToolPanel, RebuildFromInsideAControlsSignal) {
  xMeshCutByBrushParams brush;
  pairs = {{"Brush", &brush}};
  TActiveToolWidget panel;
  panel.show();
  ASSERT_TRUE(Switch(5));
  int invoked = 0;
  brush.Cut.OnInvoke = [&] {
    ++invoked;
    runtime.mode->FireToolStateChanged(nullptr);
  };
  brush.ToolSize.OnChanged = [&](float, float) { runtime.mode->FireToolStateChanged(nullptr); };
  QPointer<TToolButton> cut = qobject_cast<TToolButton*>(panel.GetControls().back());
  QPointer<ITToolSlider> size = qobject_cast<ITToolSlider*>(panel.GetControls()[1]);
  ASSERT_TRUE(cut && size);
  cut->click();
  EXPECT_EQ(invoked, 1);
  ASSERT_FALSE(cut.isNull());
  EXPECT_NE(panel.GetControls().back(), cut.data());
  size->slider()->setValue(size->slider()->value() + 3);
  EXPECT_NE(panel.GetControls()[1], size.data());
  // The old controls no longer follow the parameters.
  emit brush.NotifyCutStateChanged();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(cut.isNull());
  EXPECT_TRUE(size.isNull());
  EXPECT_EQ(panel.GetControls().size(), 6u);
}

TEST(ToolSliderDecimals, SinglePrecisionForFloatsAndShortStepsShown) {
  const struct {
    double step;
    int floatDecimals;
    int doubleDecimals;
  } cases[] = {{0.01, 2, 2}, {0.05, 2, 2}, {0.25, 2, 2}, {0.1, 1, 1},     {0.5, 1, 1},   {1.5, 1, 1}, {1, 0, 0},
               {2, 0, 0},    {0.001, 3, 3}, {0.005, 3, 3}, {0.0001, 4, 4}, {0.00025, 5, 5}, {0.000001, 6, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    EXPECT_EQ(ToolSliderDecimals(float(c.step)), c.floatDecimals);
    EXPECT_EQ(ToolSliderDecimals(c.step), c.doubleDecimals);
  }
  // In double precision the float nearest 0.01 shows 3 decimals: the rule must not widen.
  EXPECT_EQ(ToolSliderDecimals(double(0.01f)), 3);
}

}  // namespace

#include "test_active_tool_widget.moc"
