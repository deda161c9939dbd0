// The control collection: the twelve controls of the main window, which control is the
// coordinate system, how the mouse of a 2D view is dispatched to the controls, and the two
// controls with behaviour of their own (the cursor cross places the slices, the contrast control
// drags window and level).

#include "SceneTestSupport.h"
#include "TCPRCrossIndicator.h"
#include "TCPRMIPIndicator.h"
#include "TClippPlanes.h"
#include "TContrastControl.h"
#include "TControl3DCollection.h"
#include "TCoordinateSystem.h"
#include "TCrossIndicator.h"
#include "TDentalCoordinate.h"
#include "TExportCrossIndicator.h"
#include "TMIPIndicator.h"
#include "TWizardControl.h"

#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <string>

namespace {

using scenetest::FakePlannerServices;
using scenetest::TestVolume;
using scenetest::ViewPane;

// The plain MPR layout, where the cursor cross draws and takes the mouse.
constexpr int kLayoutMPR = 3;

// The main window's twelve calls, in its order.
void AddTheTwelve(TControl3DCollection& collection) {
  // The order matters to the tests: it fixes the positions and the numbers in the default names.
  // The cursor cross and the clipping planes come twice, told apart by sub type 0 and 28.
  const std::pair<TObjectType, int> calls[] = {
      {_CURSOR_CROSS, 0},      {_CURSOR_CROSS, 28},       {_WIZARD_CONTROL, 0},         {_DENTAL_CONTROL, 0},
      {_CONTRAST_CONTROL, 0},  {_CLIPPING_PLANES, 0},     {_CLIPPING_PLANES, 28},       {_MPR_MIP_INDICATOR, 0},
      {_CPR_MIP_INDICATOR, 0}, {_CROSS_SECTION_INDICATOR, 0}, {_EXPORT_CROSS_SECTION_INDICATOR, 0},
      {_CPR_CROSS_SECTION_INDICATOR, 0}};
  // A failed ASSERT returns from this helper but not from the test that called it, so the test
  // goes on with fewer controls.
  for (const auto& call : calls) ASSERT_NE(collection.AddObject(call.first, call.second), nullptr);
}

class ControlCollection : public ::testing::Test {
 protected:
  // Qt widgets need an application object, so this member comes first: it is built before the
  // others and destroyed after them.
  scenetest::WithApp app;
  FakePlannerServices services;
  TestVolume volume;
  TControl3DCollection collection;
};

TEST_F(ControlCollection, TheMainWindowsTwelveControlsInOrder) {
  AddTheTwelve(collection);
  // Types are given as plain numbers, so a renumbered enum fails here even if the code still
  // compiles. Most names end in the one-based position, but the two clipping planes end in the
  // zero-based one: sixth and seventh in the list, they are called 5 and 6.
  const struct {
    int type;
    int subType;
    const char* name;
    const char* className;
  } expected[] = {{5, 0, "CursorCross1", "TCoordinateSystem"},
                  {5, 28, "CursorCross2", "TCoordinateSystem"},
                  {21, 0, "WizardControl3", "TWizardControl"},
                  {10, 0, "DentalControl4", "TDentalCoordinate"},
                  {6, 0, "ContrastControl5", "TContrastControl"},
                  {11, 0, "Clipping Planes5", "TClippPlanes"},
                  {11, 28, "Clipping Planes6", "TClippPlanes"},
                  {14, 0, "MPRMIPIndicator8", "TMIPIndicator"},
                  {15, 0, "CPRMIPIndicator9", "TCPRMIPIndicator"},
                  {16, 0, "CrossSectionIndicator10", "TCrossIndicator"},
                  {36, 0, "ExportCrossSectionIndicator11", "TExportCrossIndicator"},
                  {17, 0, "CPRCrossSectionIndicator12", "TCPRCrossIndicator"}};
  ASSERT_EQ(collection.GetCount(), 12);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const auto* control = qobject_cast<TControl3D*>(collection.GetItem(i));
    ASSERT_NE(control, nullptr);
    // The getters are not const, hence the casts; they do not change the control.
    EXPECT_EQ(const_cast<TControl3D*>(control)->GetType(), expected[i].type);
    EXPECT_EQ(const_cast<TControl3D*>(control)->GetSubType(), expected[i].subType);
    EXPECT_EQ(control->GetName(), expected[i].name);
    // The meta object reports the nearest class that declares Q_OBJECT, so a control class without
    // that macro would show up here under its base class's name.
    EXPECT_STREQ(control->metaObject()->className(), expected[i].className);
    EXPECT_EQ(const_cast<TControl3D*>(control)->IsEnabled(), 0);
    EXPECT_EQ(control->GetDragMode(), 0);
    // The contrast control alone starts as not persistent. ContrastControlOn changes that, and the
    // flag decides whether the control stays enabled after a drag.
    EXPECT_EQ(control->IsPersistent(), expected[i].type == _CONTRAST_CONTROL ? 0 : 1);
  }
  // Kinds the collection does not make (the fly camera and thin slab among them) add nothing.
  for (TObjectType other : {_NO_OBJECT, _FLY_CAMERA, _THIN_SLAB, _IMPLANT, _SPACER}) {
    EXPECT_EQ(collection.AddObject(other, 0), nullptr) << other;
  }
  // The refused kinds returned null and must not have left an empty slot behind either.
  EXPECT_EQ(collection.GetCount(), 12);
  // Nothing is enabled, so nothing is drawn and there is no coordinate system.
  EXPECT_EQ(collection.GetCoordinateSystem(nullptr), nullptr);
  EXPECT_EQ(collection.GetMouseTarget(nullptr), nullptr);
}

TEST_F(ControlCollection, TheCrossSectionIndicatorKeepsThePanoramicFramesTilt) {
  AddTheTwelve(collection);
  auto* frame = qobject_cast<TDentalCoordinate*>(collection.GetControl(_DENTAL_CONTROL));
  TControl3D* indicator = collection.GetControl(_CPR_CROSS_SECTION_INDICATOR);
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(indicator, nullptr);
  // A control in the middle of a drag drops it when the sections tilt under it.
  indicator->SetEnabled(1);
  // Puts the indicator into a drag before the frame tilts, so that the drag mode of 0 checked
  // below is the result of the tilt and not just the start value.
  indicator->SetDragMode(4);
  // The tilt is set on the frame but read from the indicator: AddTheTwelve is the only setup, so
  // the collection has connected the two controls by itself.
  ASSERT_TRUE(frame->SetTiltAngle(0.2));
  EXPECT_DOUBLE_EQ(indicator->GetTilt(), 0.2);
  EXPECT_EQ(indicator->GetDragMode(), 0);
  EXPECT_FALSE(frame->SetTiltAngle(0.2)) << "no change, nothing to hand on";
  // The frame's reset takes the indicator's tilt back as well.
  frame->ResetCoordinates(0);
  EXPECT_DOUBLE_EQ(indicator->GetTilt(), 0);
}

TEST_F(ControlCollection, SwitchesFlipTheirControls) {
  AddTheTwelve(collection);
  TControl3D* cross = collection.GetControl(_CURSOR_CROSS);
  TControl3D* dental = collection.GetControl(_DENTAL_CONTROL);
  TControl3D* contrast = collection.GetControl(_CONTRAST_CONTROL);
  // The cursor cross and the panoramic frame exclude each other: switching one on switches the
  // other off, and this is checked in both directions.
  collection.EnableDentalControl();
  EXPECT_EQ(cross->IsEnabled(), 0);
  EXPECT_EQ(dental->IsEnabled(), 1);
  collection.EnableCursorCross();
  EXPECT_EQ(cross->IsEnabled(), 1);
  EXPECT_EQ(dental->IsEnabled(), 0);

  collection.ContrastControlOn();
  EXPECT_EQ(contrast->IsEnabled(), 1);
  // The switch sets the persistent flag together with the enabled state, so that the control
  // outlives the end of a drag while the switch is on.
  EXPECT_EQ(contrast->IsPersistent(), 1);
  // The cross is still enabled here, so an enabled contrast control comes before the coordinate
  // system as mouse target. Once it is off, the cross is the target again.
  EXPECT_EQ(collection.GetMouseTarget(nullptr), contrast);
  collection.ContrastControlOff();
  EXPECT_EQ(contrast->IsEnabled(), 0);
  EXPECT_EQ(contrast->IsPersistent(), 0);
  EXPECT_EQ(collection.GetMouseTarget(nullptr), cross);

  // Pairs a switch with the controls it must move. The clipping planes have one switch for both of
  // their controls. The pointers are borrowed from the collection, which outlives the table.
  const std::pair<std::function<void(bool)>, std::vector<TControl3D*>> switches[] = {
      {[&](bool on) { collection.EnableClippingPlanes(on); },
       {collection.GetControl(_CLIPPING_PLANES, 0), collection.GetControl(_CLIPPING_PLANES, 28)}},
      {[&](bool on) { collection.EnableMPRMIPIndicator(on); }, {collection.GetControl(_MPR_MIP_INDICATOR)}},
      {[&](bool on) { collection.EnableCPRMIPIndicator(on); }, {collection.GetControl(_CPR_MIP_INDICATOR)}},
      {[&](bool on) { collection.EnableCrossSectionIndicator(on); },
       {collection.GetControl(_CROSS_SECTION_INDICATOR)}},
      {[&](bool on) { collection.EnableCPRCrossSectionIndicator(on); },
       {collection.GetControl(_CPR_CROSS_SECTION_INDICATOR)}}};
  for (const auto& entry : switches) {
    // On comes first and off last, so each switch leaves its controls disabled for the check after
    // the loop.
    for (bool on : {true, false}) {
      entry.first(on);
      for (TControl3D* control : entry.second) {
        SCOPED_TRACE(control->GetName().toStdString());
        EXPECT_EQ(control->IsEnabled(), on ? 1 : 0);
      }
    }
  }

  // By now the first cursor cross is the one enabled control, and it alone takes mode 4. The
  // eleven disabled controls keep 0.
  collection.SetDragModeAll(4);
  for (int i = 0; i < collection.GetCount(); ++i) {
    auto* control = qobject_cast<TControl3D*>(collection.GetItem(i));
    EXPECT_EQ(control->GetDragMode(), control == cross ? 4 : 0) << i;
  }
}

TEST_F(ControlCollection, TheCoordinateSystemForAView) {
  ViewPane attached(volume.Get(), AXIAL);
  ViewPane other(volume.Get(), CORONAL);
  AddTheTwelve(collection);
  auto* cross = collection.GetControl(_CURSOR_CROSS);
  auto* second = collection.GetControl(_CURSOR_CROSS, 28);
  auto* wizard = collection.GetControl(_WIZARD_CONTROL);
  auto* dental = collection.GetControl(_DENTAL_CONTROL);
  // The first cross is attached to the axial view and not to the coronal one. The TMJ rows depend
  // on this difference.
  cross->AddView(attached.window.get());
  // In an ordinary layout the first enabled one of cross, wizard and panoramic frame wins,
  // whichever view asks. In layout 11 a view that is not attached to the first cross gets the
  // second cross, although that one is not enabled in any row. Without a view the ordinary order
  // applies there too.
  const struct {
    const char* what;
    int crossOn, wizardOn, dentalOn, layout;
    QWidget* view;
    TControl3D* expected;
  } cases[] = {
      {"nothing enabled", 0, 0, 0, 0, attached.widget, nullptr},
      {"the cross", 1, 0, 0, 0, attached.widget, cross},
      {"the cross before the wizard", 1, 1, 1, 0, other.widget, cross},
      {"the wizard before the frame", 0, 1, 1, 0, nullptr, wizard},
      {"the panoramic frame", 0, 0, 1, 0, other.widget, dental},
      {"TMJ: a view of the first cross", 1, 0, 0, 11, attached.widget, cross},
      {"TMJ: another view, first cross off", 0, 0, 1, 11, other.widget, second},
      {"TMJ: another view, first cross on", 1, 0, 0, 11, other.widget, second},
      {"TMJ: no view skips the rule", 0, 0, 1, 11, nullptr, dental},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The controls are shared by all rows, so each row sets every state it depends on, the layout
    // included.
    cross->SetEnabled(c.crossOn);
    wizard->SetEnabled(c.wizardOn);
    dental->SetEnabled(c.dentalOn);
    // The layout is set on the first cross even in rows where that cross is off, and the layout 11
    // rule still applies.
    cross->SetLayoutType(c.layout);
    EXPECT_EQ(collection.GetCoordinateSystem(c.view), c.expected);
  }
}

TEST_F(ControlCollection, OnlyTheCursorCrossGivesAFrameSoFar) {
  ViewPane axial(volume.Get(), AXIAL);
  AddTheTwelve(collection);
  auto* cross = qobject_cast<TCoordinateSystem*>(collection.GetControl(_CURSOR_CROSS));
  cross->AddView(axial.window.get());
  // The cross starts in the middle of the volume (40 x 30 x 10 voxels: 40 x 30 x 20 model units).
  double centre[3];
  cross->GetCentre(centre);
  // Half of each extent: 40 / 2, 30 / 2 and 20 / 2. The depth is 20 units because the 10 slices
  // lie 2 units apart.
  EXPECT_EQ(centre[0], 20);
  EXPECT_EQ(centre[1], 15);
  EXPECT_EQ(centre[2], 10);

  // Without an enabled control GetCoordinateSystem returns null, and the call through it below
  // would crash.
  collection.EnableCursorCross();
  // Three rows for each plane: a point on it, its normal, and a direction lying in it. The axial
  // plane fills rows 0 to 2, then come the planes with normals along y and along x.
  double points[9][3] = {};
  ASSERT_TRUE(collection.GetCoordinateSystem(nullptr)->GetOriginAndOrientation(points));
  // The axial plane is the pane's slice (z = 4), met at the point nearest the centre; the planes
  // no pane shows are the default ones through the centre.
  const double expected[9][3] = {{20, 15, 4}, {0, 0, 1}, {0, 1, 0},  {20, 15, 10}, {0, 1, 0},
                                 {0, 0, -1},   {20, 15, 10}, {1, 0, 0}, {0, 0, -1}};
  // The centre (20, 15, 10) dropped onto the slice z = 4 gives (20, 15, 4), so the first point
  // differs from the other two, which are the centre itself.
  for (int p = 0; p < 9; ++p)
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(points[p][i], expected[p][i], 1e-12) << p << " " << i;

  // The early panoramic frame has no planes: the frame's asker gets nothing.
  collection.EnableDentalControl();
  double untouched[9][3] = {};
  // A marker: a refused call must leave the caller's array as it was, not clear it.
  untouched[0][0] = 7;
  EXPECT_FALSE(collection.GetCoordinateSystem(nullptr)->GetOriginAndOrientation(untouched));
  EXPECT_EQ(untouched[0][0], 7);
}

// ---- mouse dispatch ----------------------------------------------------------------------------

// A control that counts its handler calls and answers as told; `handle` makes every point search
// hit.
template <class Base>
class Probe : public Base {
 public:
  // The base is a template parameter, so its inherited members have to be reached through this->.
  // The probe starts enabled, unlike the controls the collection makes itself.
  explicit Probe(int kind) {
    this->type = kind;
    this->enabled = 1;
  }
  // The last entry is the number of handlers and sizes the call counters.
  enum Handler { kPress, kMove, kUp, kDefaultPress, kDefaultMove, kHandlers };
  int MousePress(QMouseEvent*, TWidget2D*) override { return Call(kPress); }
  int MouseMove(QMouseEvent*, TWidget2D*) override { return Call(kMove); }
  int MouseUp(QMouseEvent*, TWidget2D*) override { return Call(kUp); }
  int DefaultMousePress(QMouseEvent*, TWidget2D*) override { return Call(kDefaultPress); }
  int DefaultMouseMove(QMouseEvent*, TWidget2D*) override { return Call(kDefaultMove); }
  // A hit is reported as point 0, whatever the position, so the tests choose the control under the
  // mouse by a flag and not by geometry.
  int FindPoint(const double[2], TWidget2D*) override { return handle ? 0 : TObject3D::kNoHit; }
  void Draw(TWidget2D*, TPresenterWindow*) override { ++draws; }

  int Call(int handler) {
    ++calls[handler];
    return answer;
  }
  // Returned by all five mouse handlers: 1 means the control takes the event, 0 that it refuses
  // it.
  int answer = 1;
  bool handle = false;
  int calls[kHandlers] = {};
  int draws = 0;
};

class ProbeCollection : public TControl3DCollection {
 public:
  // Lets a test put a ready-made control into the collection, where AddObject would create one by
  // kind. The collection takes ownership and the returned pointer is only borrowed.
  TObject3D* Append(std::unique_ptr<TObject3D> item) { return AppendItem(std::move(item)); }
};

using CrossProbe = Probe<TCoordinateSystem>;
using ControlProbe = Probe<TControl3D>;
// The values index the probes array and follow the order in the collection, so a smaller value
// means the control is asked earlier in a hover. kNone lies below them all, which makes "who <
// called" false for every probe.
enum Who { kNone = -1, kCross, kContrast, kHandle };
enum Event { kItemPress, kItemMove, kItemUp, kDefaultPress, kDefaultMove };

class ControlDispatch : public ::testing::Test {
 protected:
  ControlDispatch() : pane(volume.Get(), AXIAL) {
    auto add = [this](std::unique_ptr<TControl3D> control) {
      // Attaches the control to the pane before it is handed over, because a hover offers the
      // event to the controls attached to the view.
      control->AddView(pane.window.get());
      return collection.Append(std::move(control));
    };
    // Table order: the handle control comes after the cross, so a hover reaches it second.
    probes[kCross] = static_cast<CrossProbe*>(add(std::make_unique<CrossProbe>(_CURSOR_CROSS)));
    probes[kContrast] = static_cast<ControlProbe*>(add(std::make_unique<ControlProbe>(_CONTRAST_CONTROL)));
    probes[kHandle] = static_cast<ControlProbe*>(add(std::make_unique<ControlProbe>(_CROSS_SECTION_INDICATOR)));
  }

  // Turns a table entry into the pointer the collection works with; kNone becomes null, which
  // stands for no active control.
  TObject3D* Probed(int who) const { return who == kNone ? nullptr : probes[who]; }
  int Calls(int who, int handler) const {
    // The two probe classes come from one template but share no base that has the counters, so the
    // cast has to be chosen by index. A wrong pairing would be undefined behaviour.
    return who == kCross ? static_cast<CrossProbe*>(probes[who])->calls[handler]
                         : static_cast<ControlProbe*>(probes[who])->calls[handler];
  }
  void Set(int who, bool on, int answer, bool handle) {
    probes[who]->SetEnabled(on ? 1 : 0);
    // The cross ignores the handle argument, so a point search does not hit it. It gets the mouse
    // as coordinate system or as active control.
    if (who == kCross) {
      static_cast<CrossProbe*>(probes[who])->answer = answer;
    } else {
      static_cast<ControlProbe*>(probes[who])->answer = answer;
      static_cast<ControlProbe*>(probes[who])->handle = handle;
    }
  }

  scenetest::WithApp app;
  FakePlannerServices services;
  TestVolume volume;
  ViewPane pane;
  ProbeCollection collection;
  // Borrowed pointers: the collection owns the probes.
  TObject3D* probes[3] = {};
};

TEST_F(ControlDispatch, WhoTakesTheMouse) {
  constexpr Qt::MouseButton L = Qt::LeftButton, R = Qt::RightButton, M = Qt::MiddleButton;
  constexpr Qt::KeyboardModifier None = Qt::NoModifier, Ctrl = Qt::ControlModifier;
  // Each probe: enabled, its answer; the handle probe also whether a point search hits it.
  struct ProbeSetup {
    bool on;
    int answer;
  };
  // The left press rows show the order: the active control, an enabled handle that is hit, the
  // enabled contrast control, then the coordinate system. A press that is taken makes its control
  // active, while a hover that is taken does not. A release clears the active control only if that
  // control accepts it.
  const struct {
    const char* what;
    ProbeSetup cross, contrast, handle;
    bool handleHit;
    int activeBefore;
    Event event;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    bool handled;
    // The handler can run and still refuse. With answer 0 the cross is the called probe, yet
    // handled is false and no control is active afterwards.
    int called;  // the probe whose handler for the event ran (once), or none
    int activeAfter;
    // Control with the right button switches the contrast control on for one drag. If it then
    // refuses the press, it returns to its earlier state: off if it was off, on if it was on.
    bool contrastOnAfter;
  } cases[] = {
      {"left press: a handle under the mouse first", {1, 1}, {1, 1}, {1, 1}, true, kNone, kItemPress, L, None,
       true, kHandle, kHandle, true},
      {"left press: then the enabled contrast control", {1, 1}, {1, 1}, {1, 1}, false, kNone, kItemPress, L, None,
       true, kContrast, kContrast, true},
      {"left press: then the coordinate system", {1, 1}, {0, 1}, {1, 1}, false, kNone, kItemPress, L, None, true,
       kCross, kCross, false},
      {"left press: a disabled handle is passed over", {1, 1}, {0, 1}, {0, 1}, true, kNone, kItemPress, L, None,
       true, kCross, kCross, false},
      {"left press: a refusal clears the active control", {1, 0}, {0, 1}, {1, 1}, false, kNone, kItemPress, L,
       None, false, kCross, kNone, false},
      {"left press: no coordinate system, nobody", {0, 1}, {0, 1}, {1, 1}, false, kNone, kItemPress, L, None,
       false, kNone, kNone, false},
      {"left press: the active control keeps it", {1, 1}, {1, 1}, {1, 1}, true, kCross, kItemPress, L, None, true,
       kCross, kCross, true},
      {"right press: the mouse target", {1, 1}, {0, 1}, {1, 1}, true, kNone, kItemPress, R, None, true, kCross,
       kCross, false},
      {"right press with Control: not an item press", {1, 1}, {1, 1}, {1, 1}, true, kNone, kItemPress, R, Ctrl,
       false, kNone, kNone, true},
      {"middle press: not an item press", {1, 1}, {1, 1}, {1, 1}, true, kNone, kItemPress, M, None, false, kNone,
       kNone, true},
      {"move: the active control, left held", {1, 1}, {0, 1}, {1, 1}, false, kCross, kItemMove, L, None, true,
       kCross, kCross, false},
      {"move: a disabled active control still ends its drag", {0, 1}, {0, 1}, {1, 1}, false, kCross, kItemMove, L,
       None, true, kCross, kCross, false},
      {"hover: the first attached enabled control that takes it", {1, 0}, {0, 1}, {1, 1}, false, kNone, kItemMove,
       Qt::NoButton, None, true, kHandle, kNone, false},
      {"hover: disabled controls are not asked", {0, 1}, {0, 1}, {0, 1}, false, kNone, kItemMove, Qt::NoButton,
       None, false, kNone, kNone, false},
      {"hover: not with the left button held", {1, 1}, {0, 1}, {1, 1}, false, kNone, kItemMove, L, None, false,
       kNone, kNone, false},
      {"release taken: no active control", {1, 1}, {0, 1}, {1, 1}, false, kCross, kItemUp, L, None, true, kCross,
       kNone, false},
      {"release refused: the active control stays", {1, 0}, {0, 1}, {1, 1}, false, kCross, kItemUp, L, None,
       false, kCross, kCross, false},
      {"release without an active control", {1, 1}, {0, 1}, {1, 1}, false, kNone, kItemUp, L, None, false, kNone,
       kNone, false},
      {"default press, Control and right: the contrast control for this drag", {1, 1}, {0, 1}, {1, 1}, false,
       kNone, kDefaultPress, R, Ctrl, true, kContrast, kContrast, true},
      {"default press refused: the contrast control goes off again", {1, 1}, {0, 0}, {1, 1}, false, kNone,
       kDefaultPress, R, Ctrl, false, kContrast, kNone, false},
      {"default press refused: a contrast control that was on stays on", {1, 1}, {1, 0}, {1, 1}, false, kNone,
       kDefaultPress, R, Ctrl, false, kContrast, kNone, true},
      {"default press without Control: the mouse target", {1, 1}, {0, 1}, {1, 1}, false, kNone, kDefaultPress, M,
       None, true, kCross, kCross, false},
      {"default press, Control and left: nobody", {1, 1}, {0, 1}, {1, 1}, false, kNone, kDefaultPress, L, Ctrl,
       false, kNone, kNone, false},
      {"default move: the mouse target stays active while it takes it", {1, 1}, {0, 1}, {1, 1}, false, kNone,
       kDefaultMove, Qt::NoButton, None, true, kCross, kCross, false},
      {"default move refused: no active control", {1, 0}, {0, 1}, {1, 1}, false, kNone, kDefaultMove,
       Qt::NoButton, None, false, kCross, kNone, false},
  };
  // Any position would do, since the probes answer their point search without looking at it.
  const QPointF at(60, 50);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Set(kCross, c.cross.on, c.cross.answer, false);
    Set(kContrast, c.contrast.on, c.contrast.answer, false);
    Set(kHandle, c.handle.on, c.handle.answer, c.handleHit);
    // The counters run on from case to case, so they are cleared here; the checks below expect
    // exactly 0 or 1.
    for (TObject3D* probe : probes) {
      if (probe == probes[kCross]) {
        for (int& n : static_cast<CrossProbe*>(probe)->calls) n = 0;
      } else {
        for (int& n : static_cast<ControlProbe*>(probe)->calls) n = 0;
      }
    }
    // Set after the enabled states, so a case can begin with an active control that is already
    // disabled, as in the move that ends such a drag.
    collection.SetActiveItem(Probed(c.activeBefore));
    services.mouseHandled = 0;

    // Qt keeps two things apart: the button that caused the event and the buttons held down. A
    // move has no causing button, so a held button appears in the second value alone. For a press
    // or release the one listed button is picked out.
    const Qt::MouseButton button = c.event == kItemMove || c.event == kDefaultMove
                                       ? Qt::NoButton
                                       : (c.buttons & R ? R : (c.buttons & M ? M : L));
    const QEvent::Type type = c.event == kItemMove || c.event == kDefaultMove ? QEvent::MouseMove
                              : c.event == kItemUp                            ? QEvent::MouseButtonRelease
                                                                              : QEvent::MouseButtonPress;
    QMouseEvent event(type, at, button, c.buttons, c.modifiers);
    TObject3DCollection* result = nullptr;
    int handler = 0;
    switch (c.event) {
      // CrossProbe's constants serve for the other probes as well: each instance of the template
      // has its own enum, but with the same values.
      case kItemPress: result = collection.ItemMousePress(&event, pane.widget, 0); handler = CrossProbe::kPress; break;
      case kItemMove: result = collection.ItemMouseMove(&event, pane.widget); handler = CrossProbe::kMove; break;
      case kItemUp: result = collection.ItemMouseUp(&event, pane.widget, 0); handler = CrossProbe::kUp; break;
      case kDefaultPress:
        result = collection.DefaultMousePress(&event, pane.widget);
        handler = CrossProbe::kDefaultPress;
        break;
      case kDefaultMove:
        result = collection.DefaultMouseMove(&event, pane.widget);
        handler = CrossProbe::kDefaultMove;
        break;
    }
    // The collection returns itself when a control took the event and null when none did. The
    // window uses null as the sign to try the default handling.
    EXPECT_EQ(result, c.handled ? &collection : nullptr);
    EXPECT_EQ(collection.GetActiveItem(), Probed(c.activeAfter));
    EXPECT_EQ(probes[kContrast]->IsEnabled(), c.contrastOnAfter ? 1 : 0);
    // A hover asks the enabled controls before the one that took it too; every other event asks
    // exactly one control.
    const bool hover = c.event == kItemMove && c.activeBefore == kNone;
    for (int who : {kCross, kContrast, kHandle}) {
      // Example: the cross is on but answers 0 and the handle takes the hover. The cross was asked
      // first and counts 1, the contrast control is off and counts 0, and the handle counts 1.
      const bool askedBefore = hover && who < c.called && probes[who]->IsEnabled();
      EXPECT_EQ(Calls(who, handler), who == c.called || askedBefore ? 1 : 0) << "probe " << who;
    }
    if (hover) {
      // The services hear about a hover that was taken exactly once, and not at all about one that
      // nobody took.
      EXPECT_EQ(services.mouseHandled, c.handled ? 1 : 0);
    }
  }
}

TEST_F(ControlDispatch, OnlyEnabledControlsDraw) {
  Set(kCross, false, 1, false);
  Set(kContrast, false, 1, false);
  Set(kHandle, false, 1, false);
  // This first pass runs with everything off and must not draw. The counters are not cleared in
  // between, so the final 1 for the handle covers both passes.
  collection.DrawAll(pane.widget);
  Set(kHandle, true, 1, false);
  collection.DrawAll(pane.widget);
  EXPECT_EQ(static_cast<CrossProbe*>(probes[kCross])->draws, 0);
  EXPECT_EQ(static_cast<ControlProbe*>(probes[kContrast])->draws, 0);
  EXPECT_EQ(static_cast<ControlProbe*>(probes[kHandle])->draws, 1);
}

// ---- the two controls with behaviour -----------------------------------------------------------------

// Three plane views on one cross, the way the plane layout attaches them.
class CrossInViews : public ::testing::Test {
 protected:
  CrossInViews() : axial(volume.Get(), AXIAL), coronal(volume.Get(), CORONAL), sagittal(volume.Get(), SAGITTAL) {
    // The controls must exist before the cross is looked up and attached to the panes.
    AddTheTwelve(collection);
    cross = qobject_cast<TCoordinateSystem*>(collection.GetControl(_CURSOR_CROSS));
    for (ViewPane* pane : {&axial, &coronal, &sagittal}) {
      static_cast<TMPRProvider*>(pane->widget->GetProvider())->ResetPlane();
      // All three views share the one cross, which is what lets a click in one of them move the
      // slices of the others.
      cross->AddView(pane->window.get());
    }
    // Enabled and in the MPR layout: the first makes the cross the coordinate system, the second
    // lets it take the mouse.
    collection.EnableCursorCross();
    cross->SetLayoutType(kLayoutMPR);
  }

  // As the main window offers it: a press nobody takes becomes the default press.
  void Send(QEvent::Type type, TWidget2D* widget, QPointF at, Qt::MouseButton button) {
    // On a release the button is named as the cause but is no longer held, as Qt reports it. On a
    // press it is both.
    QMouseEvent event(type, at, button, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                      Qt::NoModifier);
    // The default press is tried only when the item press returned null, so one click does not
    // reach a control twice.
    if (type == QEvent::MouseButtonPress && !collection.ItemMousePress(&event, widget, 0))
      collection.DefaultMousePress(&event, widget);
    if (type == QEvent::MouseButtonRelease) collection.ItemMouseUp(&event, widget, 0);
  }

  scenetest::WithApp app;
  FakePlannerServices services;
  TestVolume volume;
  ViewPane axial, coronal, sagittal;
  TControl3DCollection collection;
  // Borrowed from the collection and looked up in the constructor.
  TCoordinateSystem* cross = nullptr;
};

TEST_F(CrossInViews, AClickPlacesTheCentreAndTheOtherSlicesFollow) {
  double before[3], after[3];
  axial.widget->GetOrigin(before);
  double clicked[3];
  // Converted before the press, while the view still shows the state the user clicks into.
  axial.widget->ScreenToWorld(70, 40, clicked);
  Send(QEvent::MouseButtonPress, axial.widget, QPointF(70, 40), Qt::LeftButton);
  // The press makes the cross active, and the release must end that, or later moves would go on
  // dragging the centre.
  EXPECT_EQ(collection.GetActiveItem(), cross);
  Send(QEvent::MouseButtonRelease, axial.widget, QPointF(70, 40), Qt::LeftButton);
  EXPECT_EQ(collection.GetActiveItem(), nullptr);

  double centre[3];
  cross->GetCentre(centre);
  // The third coordinate counts as well: the centre takes on the depth of the clicked axial slice.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(centre[i], clicked[i], 1e-9) << i;
  // The coronal slice is the plane y = clicked y, the sagittal x = clicked x; the clicked slice
  // stays where it was.
  double origin[3];
  coronal.widget->GetOrigin(origin);
  EXPECT_NEAR(origin[1], clicked[1], 1e-9);
  sagittal.widget->GetOrigin(origin);
  EXPECT_NEAR(origin[0], clicked[0], 1e-9);
  // Compared exactly, without a tolerance, because the clicked view's plane must not be touched at
  // all.
  axial.widget->GetOrigin(after);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(after[i], before[i]) << i;

  // A right press is not the cross's: the view keeps its menu and its zoom.
  QMouseEvent right(QEvent::MouseButtonPress, QPointF(70, 40), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  // The cross is the mouse target for a plain right press but refuses it in both stages, so the
  // window gets null twice and no control stays active.
  EXPECT_EQ(collection.ItemMousePress(&right, axial.widget, 0), nullptr);
  EXPECT_EQ(collection.DefaultMousePress(&right, axial.widget), nullptr);
  EXPECT_EQ(collection.GetActiveItem(), nullptr);
}

TEST_F(CrossInViews, TheWheelStepsTheViewsSliceAndTheCentre) {
  double origin[3], centre[3];
  axial.widget->GetOrigin(origin);
  cross->GetCentre(centre);
  // One axial step is one slice: 2 model units in this volume.
  for (const auto& [delta, step] : {std::pair<int, double>{120, 2}, {-240, -2}, {0, 0}}) {
    SCOPED_TRACE(delta);
    double before[3], now[3];
    // Read again in each round, so the expected step is relative to where the previous one left
    // the slice.
    axial.widget->GetOrigin(before);
    cross->GetCentre(centre);
    // One wheel notch is 120 in Qt. The direction counts and not the amount: 120 moves by +2, and
    // -240, two notches at once, by -2 and not -4. A delta of 0 leaves everything in place.
    QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    // The result is 0 even in the rounds where the slice moved, so it cannot be used to tell
    // whether the wheel had an effect.
    EXPECT_EQ(collection.MouseWheel(&wheel, axial.widget), 0);
    axial.widget->GetOrigin(now);
    EXPECT_NEAR(now[2], before[2] + step, 1e-9);
    double moved[3];
    cross->GetCentre(moved);
    // The centre moves with the slice by the same amount, which keeps the two in step.
    EXPECT_NEAR(moved[2], centre[2] + step, 1e-9);
  }
}

TEST_F(CrossInViews, ContrastDragWindowsEveryViewAndEndsAsTheSwitchSays) {
  auto* contrast = qobject_cast<TContrastControl*>(collection.GetControl(_CONTRAST_CONTROL));
  // The sagittal view is left out on purpose of the check below: the drag starts there, and its
  // window must change together with those of the two attached views.
  for (ViewPane* pane : {&axial, &coronal}) contrast->AddView(pane->window.get());
  for (bool persistent : {false, true}) {
    SCOPED_TRACE(persistent);
    // Enables the control and makes it persistent. In the first round it is off, and the press
    // itself has to switch it on.
    if (persistent) collection.ContrastControlOn();
    double width0, level0;
    sagittal.widget->GetWindowLevel(width0, level0);
    // Control and the right button in the sagittal view, which is not one of the control's own.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), Qt::RightButton, Qt::RightButton,
                      Qt::ControlModifier);
    // The item press lets Control with the right button pass, even in the second round where the
    // contrast control is already enabled. The drag starts in the default press.
    ASSERT_EQ(collection.ItemMousePress(&press, sagittal.widget, 0), nullptr);
    ASSERT_EQ(collection.DefaultMousePress(&press, sagittal.widget), &collection);
    EXPECT_EQ(contrast->IsEnabled(), 1);
    // Ten pixels right and ten up from the press at (50, 50). The width grows by 60, 6 per pixel,
    // and the level falls by 30, 3 per pixel.
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 40), Qt::NoButton, Qt::RightButton, Qt::ControlModifier);
    // The press made the contrast control active, so the move goes straight to it although the
    // sagittal view is not one of its own.
    EXPECT_EQ(collection.ItemMouseMove(&move, sagittal.widget), &collection);
    for (ViewPane* pane : {&axial, &coronal, &sagittal}) {
      double width, level;
      pane->widget->GetWindowLevel(width, level);
      // A tolerance of 1 leaves room for rounding of the window values.
      EXPECT_NEAR(width, width0 + 60, 1) << pane->widget->GetImageType();
      EXPECT_NEAR(level, level0 - 30, 1) << pane->widget->GetImageType();
    }
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(60, 40), Qt::RightButton, Qt::NoButton,
                        Qt::ControlModifier);
    EXPECT_EQ(collection.ItemMouseUp(&release, sagittal.widget, 0), &collection);
    EXPECT_EQ(collection.GetActiveItem(), nullptr);
    // The release ends the drag in both rounds. Without the switch the control goes off again;
    // with it the control stays enabled for the next drag.
    EXPECT_EQ(contrast->IsEnabled(), persistent ? 1 : 0);
    // Back to the first window for the next round.
    collection.SetContrast(width0, level0);
  }
  // Windows beyond the 16-bit range are held within it.
  contrast->ApplyContrast(1e12, -1e12, 0);
  // Reads back the result of an absurd request: a width of 1e12 is cut to 131072, twice 65536, and
  // a level of -1e12 to -65536.
  double width, level;
  axial.widget->GetWindowLevel(width, level);
  EXPECT_NEAR(width, 131072, 1);
  EXPECT_NEAR(level, -65536, 1);
}

}  // namespace
