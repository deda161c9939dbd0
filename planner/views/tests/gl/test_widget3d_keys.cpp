// The 3D view's wheel, keys, pointer feedback and context menu under a real X server: zoom and
// view angle, the brush sizes and dental frame steps the wheel asks the view services for, the
// undo keys, the menu's entries by view kind and layout, its camera presets, and a right click
// that opens it.

#include "../RenderWindowTestVolume.h"
#include "../TransferPointMaker.h"
#include "PlannerGlobals.h"
#include "TPolyObjectVTK.h"
#include "TPresenter3D.h"
#include "TViewServices.h"
#include "TWidget3D.h"
#include "TestSupport.h"
#include "x3DEngine.h"
#include "xvtkOutputWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Size = TViewServices::T3DToolSize;
using Command = TViewServices::T3DMenuCommand;

constexpr int kVolumeSize = 32;
constexpr int kWidgetSize = 200;

// A marker that only keeps whether it shows.
class FakeMarker : public TViewMarker {
 public:
  void SetPosition(const double*) override {}
  void SetColor(const QColor&) override {}
  void SetLabelColor(const QColor&) override {}
  void SetRadius(double) override {}
  void SetText(const QString&) override {}
  void SetVisible(int value) override { visible = value; }
  int GetVisible() const override { return visible; }

 private:
  int visible = 1;
};

// The main window as the view sees it: a layout, the tools' state and sizes, and a record of
// what the view asked for.
class FakeServices : public TViewServices {
 public:
  int layout = 0;
  int sculpting = 0;
  bool maxilla = false;
  bool resetAvailable = true;
  bool dentalFrame = true;
  std::map<Size, double> sizes;
  int undos = 0;
  std::vector<int> frameSteps;
  std::vector<double> frameTilts;
  std::vector<Command> commands;

  int GetLayoutType() override { return layout; }
  int Undo() override {
    ++undos;
    return 0;
  }
  int GetSculptingState() override { return sculpting; }
  bool IsCurrentPanoramicCurveMaxilla() override { return maxilla; }
  bool Get3DToolSize(Size size, double& value) override {
    const auto found = sizes.find(size);
    if (found == sizes.end()) return false;
    value = found->second;
    return true;
  }
  void Set3DToolSize(Size size, double value) override { sizes[size] = value; }
  bool StepDentalFrame(int direction) override {
    if (dentalFrame) frameSteps.push_back(direction);
    return dentalFrame;
  }
  bool TiltDentalFrame(double degrees) override {
    if (dentalFrame) frameTilts.push_back(degrees);
    return dentalFrame;
  }
  bool Is3DMenuCommandAvailable(Command command) override {
    return command == Command::ResetViewOrientation && resetAvailable;
  }
  void Run3DMenuCommand(Command command) override { commands.push_back(command); }
  std::unique_ptr<TViewMarker> CreateViewMarker(TRenderWindow*, const double*, const QString&,
                                                const QColor&, double) override {
    return std::make_unique<FakeMarker>();
  }
};

// A mesh of a surface view; the menu only counts them.
class SurfaceModel : public TPolyObjectVTK {
 public:
  SurfaceModel() : TPolyObjectVTK(nullptr) {}
};

struct MenuEntry {
  QString text;  // "-" for a separator
  bool enabled = true;
  bool checkable = false;
  bool checked = false;
};

class Widget3DKeysTest : public ::testing::Test {
 protected:
  Widget3DKeysTest() {
    vltest::App();
    xvtkOutputWindow::Install();
    SetViewServices(&services);
    volume = vltest::RenderWindowVolume::Ball(kVolumeSize, 8.0);
    engine = std::make_unique<x3DEngine>(volume->Get());
    x3DEngineGlobal = engine.get();
    widget = MakeView(3);
    presenter = widget->GetPresenter();
    presenter->InitVolume();
    presenter->SetTransferFunction({vltest::Point(-1024, 0, 0), vltest::Point(300, 0, 0),
                                    vltest::Point(900, 1, 1), vltest::Point(3071, 1, 1)});
    presenter->ResetCamera();
    presenter->RenderHighQuality(true);
    widget->hooks.hover = [this](QMouseEvent* event) {
      hovers.push_back(event->modifiers());
      EXPECT_EQ(event->button(), Qt::NoButton);
    };
  }
  ~Widget3DKeysTest() override {
    widget.reset();
    x3DEngineGlobal = nullptr;
    SetViewServices(nullptr);
  }

  static std::unique_ptr<TWidget3D> MakeView(int imageType) {
    auto view = std::make_unique<TWidget3D>(nullptr, Qt::WindowFlags(), imageType);
    view->resize(kWidgetSize, kWidgetSize);
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    return view;
  }

  static void Wheel(QWidget* target, int delta, Qt::KeyboardModifiers modifiers) {
    const QPointF centre(kWidgetSize / 2.0, kWidgetSize / 2.0);
    QWheelEvent event(centre, target->mapToGlobal(centre.toPoint()), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
  }

  // The entries of the menu the view pops up now (the popup closes itself).
  static std::vector<MenuEntry> MenuOf(TWidget3D& view) {
    std::vector<MenuEntry> entries;
    QTimer::singleShot(0, [&view, &entries] {
      QMenu* menu = view.GetContextMenu();
      for (QAction* action : menu->actions()) {
        entries.push_back({action->isSeparator() ? QString("-") : action->text(),
                           action->isEnabled(), action->isCheckable(), action->isChecked()});
      }
      menu->close();
    });
    view.ShowContextMenu(view.mapToGlobal(QPoint(kWidgetSize / 2, kWidgetSize / 2)));
    return entries;
  }
  static QStringList Texts(const std::vector<MenuEntry>& entries) {
    QStringList texts;
    for (const MenuEntry& entry : entries) texts << entry.text;
    return texts;
  }
  static QAction* ActionOf(TWidget3D& view, const QString& text) {
    for (QAction* action : view.GetContextMenu()->actions())
      if (action->text() == text) return action;
    return nullptr;
  }

  FakeServices services;
  std::unique_ptr<vltest::RenderWindowVolume> volume;
  std::unique_ptr<x3DEngine> engine;
  std::unique_ptr<TWidget3D> widget;
  TPresenter3D* presenter = nullptr;
  std::vector<Qt::KeyboardModifiers> hovers;
};

struct CameraPose {
  double position[3];
  double focal[3];
  double up[3];
};

CameraPose PoseOf(const TPresenter3D& presenter) {
  CameraPose pose;
  presenter.GetCameraPosition(pose.position);
  presenter.GetCameraFocalPoint(pose.focal);
  presenter.GetCameraViewUp(pose.up);
  return pose;
}

void ExpectSamePose(const CameraPose& a, const CameraPose& b) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(a.position[i], b.position[i], 1e-6) << "position " << i;
    EXPECT_NEAR(a.focal[i], b.focal[i], 1e-6) << "focal point " << i;
    EXPECT_NEAR(a.up[i], b.up[i], 1e-6) << "view-up " << i;
  }
}

}  // namespace

// Parallel projection: forward notches divide the parallel scale by 1.15 each, a notch back by
// 0.85; the full-quality render follows a second later.  A wheel that only turns sideways does
// nothing.
TEST_F(Widget3DKeysTest, WheelZoomsTheParallelView) {
  const double scale = presenter->GetParallelScale();
  for (int i = 0; i < 3; ++i) Wheel(widget.get(), 120, Qt::NoModifier);
  EXPECT_NEAR(presenter->GetParallelScale(), scale / std::pow(1.15, 3), 1e-9);
  EXPECT_TRUE(widget->IsHighResTimerActive());

  Wheel(widget.get(), -120, Qt::NoModifier);
  EXPECT_NEAR(presenter->GetParallelScale(), scale / std::pow(1.15, 3) / 0.85, 1e-9);

  const double before = presenter->GetParallelScale();
  const int renders = presenter->GetRenderCount();
  Wheel(widget.get(), 0, Qt::NoModifier);
  EXPECT_DOUBLE_EQ(presenter->GetParallelScale(), before);
  EXPECT_EQ(presenter->GetRenderCount(), renders);
}

// Fly mode: the wheel widens (back) or narrows (forward) the view by 15 degrees, within 5 to 150
// degrees, renders at once at full quality and leaves the parallel scale alone.
TEST_F(Widget3DKeysTest, WheelInFlyModeTurnsTheViewAngle) {
  presenter->SetFlyMode(true);
  ASSERT_FALSE(presenter->IsParallelProjection());
  presenter->SetViewAngle(30.0);
  const double scale = presenter->GetParallelScale();

  Wheel(widget.get(), -120, Qt::NoModifier);
  EXPECT_DOUBLE_EQ(presenter->GetViewAngle(), 45.0);
  EXPECT_FALSE(widget->IsHighResTimerActive());
  for (int i = 0; i < 12; ++i) Wheel(widget.get(), -120, Qt::NoModifier);
  EXPECT_DOUBLE_EQ(presenter->GetViewAngle(), 150.0);
  for (int i = 0; i < 12; ++i) Wheel(widget.get(), 120, Qt::NoModifier);
  EXPECT_DOUBLE_EQ(presenter->GetViewAngle(), 5.0);
  EXPECT_DOUBLE_EQ(presenter->GetParallelScale(), scale);

  // Keys in fly mode: undo still runs; the flight's own keys leave a view that still renders.
  QTest::keyClick(widget.get(), Qt::Key_Escape);
  EXPECT_EQ(services.undos, 1);
  for (int key : {Qt::Key_Up, Qt::Key_Left, Qt::Key_A, Qt::Key_Z, Qt::Key_F, Qt::Key_R,
                  Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Shift}) {
    QTest::keyClick(widget.get(), Qt::Key(key));
  }
  EXPECT_EQ(services.undos, 1);
  const int frames = presenter->GetFrameCount();
  presenter->RenderHighQuality(true);
  EXPECT_GT(presenter->GetFrameCount(), frames);
  presenter->SetFlyMode(false);
}

// The wheel with Control or Shift steps the brushes' sizes (each within its limits), walks or
// tilts the dental frame in the implant layouts while the scouts show, and refreshes the brush
// preview through the hover feedback.  Rows that do nothing render nothing either.
TEST_F(Widget3DKeysTest, WheelStepsTheToolSizes) {
  struct Case {
    const char* name;
    int layout, sculpting, scout;
    Qt::KeyboardModifiers modifiers;
    int delta;
    std::optional<Size> size;  // the size that starts at `from` and should end at `to`
    double from, to;
    int hovers;
    bool renders;
    std::vector<int> steps;
    std::vector<double> tilts;
  };
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
  // clang-format off
  const std::vector<Case> cases = {
      {"tray size at least 0.1",
       33, 0, 0, shift, -120, Size::TrayToolSize, 0.5, 0.1, 1, true, {}, {}},
      {"tray size with control and shift",
       33, 0, 0, ctrl | shift, 240, Size::TrayToolSize, 0.5, 2.5, 1, true, {}, {}},
      {"tray size needs shift",
       33, 0, 0, ctrl, 120, Size::TrayToolSize, 0.5, 0.5, 0, false, {}, {}},
      {"object brush",
       0, 2, 0, shift, 120, Size::SculptBrush, 10, 14, 1, false, {}, {}},
      {"volume brush",
       0, 1, 0, shift, 120, Size::SculptBrush, 30, 50, 0, false, {}, {}},
      {"volume brush keeps a size",
       0, 1, 0, shift, -120, Size::SculptBrush, 10, 1, 0, false, {}, {}},
      {"object brush by control",
       0, 2, 0, ctrl, -120, Size::SculptBrush, 10, 6, 1, false, {}, {}},
      {"volume brush by control",
       0, 1, 0, ctrl, 120, Size::SculptBrush, 30, 50, 0, false, {}, {}},
      {"volume brush over the tray tool",
       33, 1, 0, shift, 120, Size::SculptBrush, 30, 50, 0, false, {}, {}},
      {"brush by control in an implant layout",
       9, 2, 1, ctrl, 120, Size::SculptBrush, 10, 14, 1, false, {}, {}},
      {"alt does nothing",
       33, 0, 0, Qt::AltModifier, 120, Size::TrayToolSize, 3, 3, 0, false, {}, {}},
      {"control without a tool",
       0, 0, 0, ctrl, 120, std::nullopt, 0, 0, 0, false, {}, {}},
      {"frame without scouts",
       9, 0, 0, ctrl, 120, std::nullopt, 0, 0, 0, false, {}, {}},
      {"frame steps",
       10, 0, 1, ctrl, -120, std::nullopt, 0, 0, 0, true, {-1}, {}},
      {"frame step below 30",
       9, 0, 1, ctrl, 20, std::nullopt, 0, 0, 0, true, {0}, {}},
      {"frame tilts",
       9, 0, 1, shift, 240, std::nullopt, 0, 0, 0, true, {}, {2.0}},
      {"no tilt without scouts",
       9, 0, 0, shift, 240, std::nullopt, 0, 0, 0, false, {}, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services = FakeServices();
    services.layout = c.layout;
    services.sculpting = c.sculpting;
    if (c.size) services.sizes[*c.size] = c.from;
    presenter->SetScoutMode(c.scout, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            0, nullptr, nullptr, nullptr);
    QApplication::processEvents();
    hovers.clear();
    const int renders = presenter->GetRenderCount();

    Wheel(widget.get(), c.delta, c.modifiers);

    if (c.size) {
      EXPECT_NEAR(services.sizes[*c.size], c.to, 1e-9);
    }
    EXPECT_EQ(int(hovers.size()), c.hovers);
    for (Qt::KeyboardModifiers m : hovers) EXPECT_EQ(m, c.modifiers);
    EXPECT_EQ(presenter->GetRenderCount() > renders, c.renders);
    EXPECT_EQ(services.frameSteps, c.steps);
    EXPECT_EQ(services.frameTilts, c.tilts);
  }
}

// Escape and Control+Z undo; other keys, Shift and Control among them, neither undo nor ask the
// planner's hover.
TEST_F(Widget3DKeysTest, KeysUndo) {
  struct Case {
    const char* name;
    bool press;
    int key;
    Qt::KeyboardModifiers modifiers;  // as the window system reports them with the key
    int undos;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"escape", true, Qt::Key_Escape, Qt::NoModifier, 1},
      {"control z", true, Qt::Key_Z, Qt::ControlModifier, 1},
      {"z alone", true, Qt::Key_Z, Qt::NoModifier, 0},
      {"escape released", false, Qt::Key_Escape, Qt::NoModifier, 0},
      {"shift pressed", true, Qt::Key_Shift, Qt::NoModifier, 0},
      {"control pressed with shift held", true, Qt::Key_Control, Qt::ShiftModifier, 0},
      {"control released", false, Qt::Key_Control, Qt::ControlModifier, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services = FakeServices();
    hovers.clear();
    QKeyEvent event(c.press ? QEvent::KeyPress : QEvent::KeyRelease, c.key, c.modifiers);
    QApplication::sendEvent(widget.get(), &event);
    EXPECT_EQ(services.undos, c.undos);
    EXPECT_TRUE(hovers.empty());
  }
}

// The pointer feedback hides the view's marker and forgets what the last hover found before
// the planner's hover looks again; a surface view only hides its marker.
TEST_F(Widget3DKeysTest, HoverHidesTheMarker) {
  const double point[3] = {15.5, 15.5, 15.5};
  presenter->ShowMarker(point, QString(), QColor(Qt::green), 3.0);
  ASSERT_TRUE(presenter->IsMarkerVisible());
  widget->SetGrabbedHandle(2);
  // Moves without a button go straight to the view: QTest's cursor moves reach a window only
  // once the window system has mapped it, which a loaded machine may not have done yet.
  for (const QPoint& at : {QPoint(60, 60), QPoint(70, 70)}) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget.get(), &move);
  }
  EXPECT_FALSE(presenter->IsMarkerVisible());
  EXPECT_EQ(widget->GetGrabbedHandle(), 0);
  EXPECT_FALSE(hovers.empty());

  std::unique_ptr<TWidget3D> surface = MakeView(6);
  int surfaceHovers = 0;
  surface->hooks.hover = [&surfaceHovers](QMouseEvent*) { ++surfaceHovers; };
  surface->GetPresenter()->ShowMarker(point, QString(), QColor(Qt::green), 3.0);
  // The object brush's wheel refreshes the feedback at the pointer.
  services.sculpting = 2;
  services.sizes[Size::SculptBrush] = 10;
  Wheel(surface.get(), 120, Qt::ShiftModifier);
  EXPECT_EQ(services.sizes[Size::SculptBrush], 14);
  EXPECT_FALSE(surface->GetPresenter()->IsMarkerVisible());
  EXPECT_EQ(surfaceHovers, 0);
}

// A view whose presenter was released ignores the wheel, the keys, the feedback and the menu.
TEST_F(Widget3DKeysTest, ViewWithoutPresenterIgnoresInput) {
  services.layout = 33;
  services.sizes[Size::TrayToolSize] = 4;
  widget->ReleasePresenter();
  presenter = nullptr;
  Wheel(widget.get(), 120, Qt::NoModifier);
  Wheel(widget.get(), 120, Qt::ShiftModifier);
  QTest::keyClick(widget.get(), Qt::Key_Escape);
  QTest::keyClick(widget.get(), Qt::Key_Shift);
  QTest::mouseMove(widget.get(), QPoint(50, 50));
  QTest::mouseClick(widget.get(), Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
  widget->ShowContextMenu(QPoint(10, 10));
  EXPECT_EQ(services.undos, 0);
  EXPECT_EQ(services.sizes[Size::TrayToolSize], 4);
  EXPECT_TRUE(hovers.empty());
  EXPECT_FALSE(widget->IsHighResTimerActive());
}

// The menu of a volume view by layout: the view modes always, the editing entries in the
// implant and project-manager layouts, the flips in the default layout.  Entries the main
// window cannot run yet show disabled.
TEST_F(Widget3DKeysTest, VolumeViewMenuFollowsTheLayout) {
  const QStringList editing = {"-", "Sculpt DICOM Data", "Select Pano Plane", "Modify CPR Curve"};
  const QStringList guide = {"Edit Sleeves", "Create/Modify Surgical Guide", "Create/Modify Tray"};
  struct Case {
    const char* name;
    int layout;
    bool maxilla;
    QStringList texts;
  };
  const QStringList base = {"Reset View Orientation", "Wireframe Mode"};
  const std::vector<Case> cases = {
      {"no layout", 0, false, base},
      {"default layout", 14, false, base + QStringList{"-", "Flip Z", "Flip X", "Flip Y"}},
      {"project manager", 26, false,
       base + editing + QStringList{"Add/Modify Nerve", "Add/Modify Implants"} + guide},
      {"implant layout", 9, false, base + editing + QStringList{"Add/Modify Nerve"} + guide},
      {"upper jaw curve", 10, true, base + editing + guide},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services.layout = c.layout;
    services.maxilla = c.maxilla;
    const std::vector<MenuEntry> entries = MenuOf(*widget);
    EXPECT_EQ(Texts(entries), c.texts);
    for (const MenuEntry& entry : entries) {
      const bool mainWindowLater = entry.text == "Sculpt DICOM Data" ||
                                   entry.text == "Create/Modify Surgical Guide" ||
                                   entry.text == "Create/Modify Tray";
      EXPECT_EQ(entry.enabled, !mainWindowLater) << entry.text.toStdString();
    }
  }

  // The wireframe entry shows and sets the mode; the reset asks the main window.
  services.layout = 0;
  std::vector<MenuEntry> entries = MenuOf(*widget);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_TRUE(entries[1].checkable);
  EXPECT_FALSE(entries[1].checked);
  ActionOf(*widget, "Wireframe Mode")->trigger();
  EXPECT_TRUE(widget->GetWireframeMode());
  ActionOf(*widget, "Reset View Orientation")->trigger();
  EXPECT_EQ(services.commands, std::vector<Command>{Command::ResetViewOrientation});
  entries = MenuOf(*widget);
  EXPECT_TRUE(entries[1].checked);
  services.resetAvailable = false;
  MenuOf(*widget);
  QAction* reset = ActionOf(*widget, "Reset View Orientation");
  EXPECT_FALSE(reset->isEnabled());
  EXPECT_EQ(reset->toolTip(), TWidget3D::NotAvailableText());

  // Once the volume keeps a copy of its voxels as loaded, the menu offers them back first.
  ASSERT_GE(volume->Get()->SaveUndoState(0), 0);
  ASSERT_TRUE(volume->Get()->IsFirstCopySaved());
  EXPECT_EQ(Texts(MenuOf(*widget)).value(0), "Load Original DICOM Data");
}

// The menu of a surface view: the clipping modes and two camera presets, which answer
// SetOrientation as the presets they stand for (one model: top = occlusal from above, front =
// frontal; another number of models: top = frontal, front = occlusal from below).
TEST_F(Widget3DKeysTest, SurfaceViewMenuHoldsTheCameraPresets) {
  std::unique_ptr<TWidget3D> surface = MakeView(6);
  surface->SetClippingModeInteractive(true);
  const std::vector<MenuEntry> entries = MenuOf(*surface);
  EXPECT_EQ(Texts(entries),
            (QStringList{"Reset View Orientation", "Wireframe Mode", "Clipping Mode",
                         "Interactive Clipping", "-", "Top", "Front"}));
  ASSERT_EQ(entries.size(), 7u);
  EXPECT_TRUE(entries[2].checkable);
  EXPECT_FALSE(entries[2].checked);
  EXPECT_TRUE(entries[3].checked);

  TPresenter3D* view = surface->GetPresenter();
  const auto poseAfter = [&](const std::function<void()>& act) {
    const double away[3] = {3, -7, 11};
    view->SetCameraPosition(away);
    act();
    return PoseOf(*view);
  };
  struct Case {
    const char* name;
    int models;
    const char* text;
    int preset;
  };
  SurfaceModel model;
  const std::vector<Case> cases = {{"no model, top", 0, "Top", 4},
                                   {"no model, front", 0, "Front", 1},
                                   {"one model, top", 1, "Top", 0},
                                   {"one model, front", 1, "Front", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    surface->ClearSurfaceObjects();
    for (int i = 0; i < c.models; ++i) surface->AddSurfaceObject(&model);
    MenuOf(*surface);
    QAction* action = ActionOf(*surface, c.text);
    ASSERT_NE(action, nullptr);
    const CameraPose viaMenu = poseAfter([action] { action->trigger(); });
    const CameraPose direct = poseAfter([&] { surface->ApplyCameraPreset(c.preset); });
    ExpectSamePose(viaMenu, direct);
  }
}

// A right click (press and release on the spot) that the planner hands to the menu pops it up
// at the pointer with the view's entries.
TEST_F(Widget3DKeysTest, RightClickOpensTheMenu) {
  widget->hooks.rightClick = [this](const TWidget3DPress& press) {
    widget->ShowContextMenu(press.globalPosition);
  };
  bool seen = false;
  QTimer::singleShot(0, [this, &seen] {
    QMenu* menu = widget->GetContextMenu();
    seen = QApplication::activePopupWidget() == menu && menu->isVisible();
    QStringList texts;
    for (QAction* action : menu->actions()) texts << action->text();
    EXPECT_TRUE(texts.contains("Wireframe Mode"));
    const QPoint expected = widget->mapToGlobal(QPoint(60, 80));
    EXPECT_LE((menu->pos() - expected).manhattanLength(), 2);
    menu->close();
  });
  QTest::mouseClick(widget.get(), Qt::RightButton, Qt::NoModifier, QPoint(60, 80));
  EXPECT_TRUE(seen);
  EXPECT_FALSE(widget->GetContextMenu()->isVisible());
}
