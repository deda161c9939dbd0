// The 2D view's own input: the pan state machine, the anchored wheel zoom, window and level with the
// middle button, the view menu of a right click and the implant keys.

#include "GeneratedVolume.h"
#include "T2DProvider.h"
#include "TMPRPresenter.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TViewServices.h"
#include "TWidget2D.h"
#include "TWidget2DClient.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QStringList>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the main window would answer and do; records the calls.
class FakeServices : public TViewServices {
 public:
  // The getters answer from the public fields below, so a test changes what the view is told by
  // assigning a field. Nothing resets the fields or the records between rows of a table; a loop
  // has to set or clear what it relies on.
  int GetLayoutType() override { return layout; }
  int GetWLOnMiddleButton() override { return windowOnMiddle; }
  QMenu* GetViewContextMenu(TWidget2D*) override { return menu; }
  bool IsObjectCreationArmed() override { return creationArmed; }
  int Undo() override {
    ++undos;
    return 0;
  }
  void ChangeNerveDiameter(double step) override { nerveSteps.push_back(step); }
  void ChangeBrushSize(int step) override { brushSteps.push_back(step); }
  int GetSelectedItemKind() override { return selectedKind; }
  // Both arrays are filled even when the answer is false; the return value alone says whether the
  // frame counts. With selectedKind 2 the caller still gets (20, 15, 3), yet must not move
  // anything.
  bool GetSelectedImplantFrame(double position[3], double up[3]) override {
    for (int i = 0; i < 3; ++i) {
      position[i] = implant[i];
      up[i] = implantUp[i];
    }
    return selectedKind == 1;
  }
  // Takes the new absolute position, not a step, and copies the numbers so that the record
  // outlives the caller's array. The implant field is not updated, so a second key press starts
  // from (20, 15, 3) again and the key cases stay independent.
  void MoveSelectedImplant(const double position[3]) override {
    moves.push_back({position[0], position[1], position[2]});
  }
  // Flattened to {degrees, axis x, axis y, axis z, mode}, with the mode as a double, so that a
  // whole call compares with one ==.
  void TurnSelectedImplant(double degrees, const double axis[3], int mode) override {
    turns.push_back({degrees, axis[0], axis[1], axis[2], static_cast<double>(mode)});
  }

  int layout = 0;
  int windowOnMiddle = 0;
  // Only borrowed: the test that sets it keeps the menu alive. With the null default a still right
  // click finds no menu to open.
  QMenu* menu = nullptr;
  bool creationArmed = false;
  int undos = 0;
  std::vector<double> nerveSteps;
  std::vector<int> brushSteps;
  // Only kind 1 makes GetSelectedImplantFrame answer true; the key test uses 0 and 2 as selections
  // that must not be nudged.
  int selectedKind = 0;
  double implant[3] = {20, 15, 3};
  double implantUp[3] = {0, 0, 1};
  std::vector<std::vector<double>> moves;
  std::vector<std::vector<double>> turns;
};

// Counts the presses offered to it and takes none.
class CountingClient : public TWidget2DClient {
 public:
  // Returning false leaves the press to the view's own navigation, so counting does not disturb
  // the behaviour under test. A press the view keeps for itself, such as Alt with the left button,
  // never gets here.
  bool MousePress(TWidget2D*, QMouseEvent*) override {
    ++presses;
    return false;
  }
  int presses = 0;
};

// The mouse points in the tests are chosen to fall inside this size; a smaller view would put some
// of them outside.
constexpr int kWidth = 200;
constexpr int kHeight = 160;

// Gives each test a shown axial view on a small generated volume, with the fake services installed
// and a counting client attached. Construction and teardown order matter here: the application
// comes first, the view is built last and goes first, because it uses the volume, the services and
// the client.
class Widget2DInput : public ::testing::Test {
 protected:
  // The services are installed before the view is made, so that whatever it asks while being built
  // and shown already reaches the fake. The voxel value differs along each axis and peaks at 630 +
  // 47 + 7 = 684, well inside a short.
  Widget2DInput()
      : volume({64, 48, 8}, {0.5, 0.5, 0.5}, [](int i, int j, int k) { return short(10 * i + j + k); }) {
    SetViewServices(&services);
    view = MakeView(nullptr);
    view->AddClient(&client);
  }
  // The view goes while the fake is still installed, then the global pointer is cleared before the
  // services member dies. In the other order a call from the view's destructor would find no
  // services, and without the clearing the pointer would dangle into the next test.
  ~Widget2DInput() override {
    view.reset();
    SetViewServices(nullptr);
  }

  // SetImageType is what gives the view its presenter; the last test leaves it out to get a view
  // without one. The wait lets the window settle before points are mapped to global ones. It is
  // checked with EXPECT because ASSERT cannot be used in a function that returns a value.
  std::unique_ptr<TWidget2D> MakeView(QWidget* parent) {
    auto w = std::make_unique<TWidget2D>(parent, Qt::WindowFlags(), volume.Get());
    w->resize(kWidth, kHeight);
    w->SetImageType(AXIAL);
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    return w;
  }

  // Follows Qt's convention for held: a press includes its own button, a release no longer does,
  // and a move has NoButton as its button. sendEvent delivers before it returns, so the effect can
  // be checked on the next line.
  static void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
                   Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, modifiers);
    QApplication::sendEvent(w, &event);
  }
  // delta is the vertical angle in Qt's eighths of a degree, 120 for one notch of a common mouse;
  // positive turns away from the user. The pixel delta stays empty, so the view has only the angle
  // to go by.
  static void Wheel(QWidget* w, QPoint at, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWheelEvent wheel(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
  }
  // In image coordinates, the same ones ScreenToImage yields, which lets the wheel test mix the
  // two. It reads the fixture's own view; the pane test has to ask its widgets itself.
  void Centre(double out[2]) const { view->GetPresenter()->GetCentre(out); }

  // Members are built in declaration order, so this one brings up the application before a widget
  // is made; Qt aborts when a QWidget is constructed without one.
  struct AppFirst {
    AppFirst() { vltest::App(); }
  } app;
  vltest::GeneratedVolume volume;
  FakeServices services;
  CountingClient client;
  // Declared last because it holds pointers to the members above.
  std::unique_ptr<TWidget2D> view;
};

// The view centre eases towards the anchor by ((limit - travel) / limit)^2 with limit = zoom / 3
// and travel = |zoom change| / 2, and the mouse is put back on the anchor.
TEST_F(Widget2DInput, WheelZoomKeepsTheImagePointUnderTheMouse) {
  struct Case {
    QPoint at;
    int delta;
    // For one notch the zoom changes by 0.1 of itself, so travel is 0.05 against a limit of 1/3:
    // (1/3 - 0.05) / (1/3) = 0.85, then squared. Two notches give travel 0.1 and 0.70. Only the
    // size of the change counts, so -120 has the same factor as 120.
    double ease;           // c of the centre easing
    bool middleColumn;     // the mouse is off the image columns: the anchor is the middle column
  };
  const Case cases[] = {
      {{100, 80}, 120, 0.85 * 0.85, false}, {{30, 20}, 120, 0.85 * 0.85, false},
      {{150, 120}, 240, 0.70 * 0.70, false}, {{60, 100}, -120, 0.85 * 0.85, false},
      {{5, 70}, 120, 0.85 * 0.85, true},
  };
  Wheel(view.get(), QPoint(100, 80), 360);  // in from the fit, so that zooming out is possible
  TPresenter2D* p = view->GetPresenter();
  // The cases build on each other: each starts from the zoom and centre the previous one left,
  // which is why both are read again in every pass.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y() << " delta " << c.delta);
    if (c.middleColumn) {  // the image's left edge moves right of the mouse
      const double zero[2] = {0, 0};
      double edge[2];
      p->ImageToScreen(zero, edge);
      // Brings the left edge to x = 20 or beyond, which leaves the mouse at x = 5 at least 15
      // screen pixels outside the image. The max leaves an edge that is already further right
      // where it is.
      view->PanBy(std::max(0.0, 20 - edge[0]), 0);
    }
    // Zoom, centre and anchor must be taken before the wheel turns: the expected values start from
    // the old state, and ScreenToImage would answer with the new mapping afterwards.
    const double zoom = p->GetZoom();
    double centre[2], anchor[2];
    Centre(centre);
    const double screen[2] = {double(c.at.x()), double(c.at.y())};
    p->ScreenToImage(screen, anchor);
    if (c.middleColumn) {
      // Makes sure the pan did put the mouse off the image; otherwise the case would not exercise
      // the middle column at all.
      ASSERT_LT(anchor[0], 0);
      // Only the column is replaced; the row still comes from the mouse.
      anchor[0] = view->GetProvider()->GetWidth() / 2;
    }
    Wheel(view.get(), c.at, c.delta);

    // GetZoom() counts image pixels per screen pixel, so a forward turn lowers it: 120 gives a
    // factor of 0.9, 240 gives 0.8 and -120 gives 1.1.
    EXPECT_NEAR(p->GetZoom(), zoom * (1 - c.delta / 1200.0), 1e-9);
    double got[2];
    view->GetAnchor(got);
    EXPECT_NEAR(got[0], anchor[0], 1e-9);
    EXPECT_NEAR(got[1], anchor[1], 1e-9);
    double now[2];
    Centre(now);
    // With a factor of 0.7225, a centre 40 image pixels from the anchor ends 28.9 away from it, on
    // the same side.
    EXPECT_NEAR(now[0], anchor[0] + c.ease * (centre[0] - anchor[0]), 1e-6);
    EXPECT_NEAR(now[1], anchor[1] + c.ease * (centre[1] - anchor[1]), 1e-6);
    // The mouse sits on the anchor: the image point under it is the anchor, to a pixel.
    const QPoint mouse = view->mapFromGlobal(QCursor::pos());
    const double under[2] = {double(mouse.x()), double(mouse.y())};
    double image[2];
    p->ScreenToImage(under, image);
    // The cursor sits on whole screen pixels, and one of those spans GetZoom() image pixels, hence
    // this tolerance.
    EXPECT_NEAR(image[0], anchor[0], p->GetZoom() + 1e-9);
    EXPECT_NEAR(image[1], anchor[1], p->GetZoom() + 1e-9);
    // A wheel turn is no drag: the view is back at full quality.
    EXPECT_EQ(view->GetProvider()->IsInteractive(), 0);
  }
}

// One widget gets the mouse events, and both must pan. The drags cover a diagonal, a purely
// horizontal and a purely vertical move, so a swapped or mirrored axis shows up.
TEST_F(Widget2DInput, MiddleDragPansEveryWidgetOfThePaneByTheDrag) {
  TPresenterWindow pane;
  pane.resize(2 * kWidth, kHeight);
  TWidget2D* left = pane.AddWidget2D(std::make_unique<TMPRPresenter>(AXIAL, volume.Get()));
  TWidget2D* right = pane.AddWidget2D(std::make_unique<TMPRPresenter>(CORONAL, volume.Get()));
  pane.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
  struct Drag {
    QPoint from, to;
  };
  for (const Drag& d : {Drag{{50, 50}, {80, 65}}, Drag{{90, 40}, {60, 40}}, Drag{{20, 90}, {20, 30}}}) {
    SCOPED_TRACE(testing::Message() << d.to.x() - d.from.x() << "," << d.to.y() - d.from.y());
    double before[2][2], after[2][2];
    left->GetPresenter()->GetCentre(before[0]);
    right->GetPresenter()->GetCentre(before[1]);
    Send(left, QEvent::MouseButtonPress, d.from, Qt::MiddleButton, Qt::MiddleButton);
    // State 2 is a pan, 1 a zoom drag and 0 no drag.
    EXPECT_EQ(left->GetDragState(), 2);
    Send(left, QEvent::MouseMove, d.to, Qt::NoButton, Qt::MiddleButton);
    EXPECT_EQ(left->GetProvider()->IsInteractive(), 1);
    Send(left, QEvent::MouseButtonRelease, d.to, Qt::MiddleButton, Qt::NoButton);
    left->GetPresenter()->GetCentre(after[0]);
    right->GetPresenter()->GetCentre(after[1]);
    for (int w = 0; w < 2; ++w) {
      // Each widget is held to its own zoom, as the two slices need not share one. The centre
      // moves against the drag, so the image follows the mouse: 30 pixels right shifts the centre
      // by -30 * zoom.
      const double zoom = (w ? right : left)->GetPresenter()->GetZoom();
      EXPECT_NEAR(after[w][0] - before[w][0], -(d.to.x() - d.from.x()) * zoom, 1e-9);
      EXPECT_NEAR(after[w][1] - before[w][1], -(d.to.y() - d.from.y()) * zoom, 1e-9);
    }
    // The end of the drag brought the views back to full quality.
    EXPECT_EQ(left->GetDragState(), 0);
    EXPECT_EQ(left->GetProvider()->IsInteractive(), 0);
    EXPECT_EQ(right->GetProvider()->IsInteractive(), 0);
  }
}

// high += 3 dx + 3 dy, low += -3 dx + 3 dy with the option on; a pan and no window change without.
TEST_F(Widget2DInput, MiddleDragAdjustsWindowAndLevelWhenTheOptionIsOn) {
  T2DProvider* provider = view->GetProvider();
  for (int option : {1, 0}) {
    SCOPED_TRACE(option);
    services.windowOnMiddle = option;
    // Read inside the loop because the pass with the option on has already moved the window when
    // the second pass starts.
    const int low = provider->GetWindowLow(), high = provider->GetWindowHigh();
    double centre[2], now[2];
    Centre(centre);
    Send(view.get(), QEvent::MouseButtonPress, {50, 50}, Qt::MiddleButton, Qt::MiddleButton);
    // Two moves show that each one counts from the mouse position before it. Steps of 10 and 4 add
    // up to 14; measured from the press both times they would add up to 24.
    Send(view.get(), QEvent::MouseMove, {60, 45}, Qt::NoButton, Qt::MiddleButton);
    Send(view.get(), QEvent::MouseMove, {64, 45}, Qt::NoButton, Qt::MiddleButton);
    Send(view.get(), QEvent::MouseButtonRelease, {64, 45}, Qt::MiddleButton, Qt::NoButton);
    Centre(now);
    if (option) {
      // Here dx = 14 and dy = -5, so high rises by 42 - 15 = 27 and low drops by 42 + 15 = 57.
      EXPECT_EQ(provider->GetWindowHigh(), high + 3 * 14 + 3 * -5);
      EXPECT_EQ(provider->GetWindowLow(), low - 3 * 14 + 3 * -5);
      EXPECT_EQ(now[0], centre[0]);
      EXPECT_EQ(now[1], centre[1]);
    } else {
      EXPECT_EQ(provider->GetWindowHigh(), high);
      EXPECT_EQ(provider->GetWindowLow(), low);
      EXPECT_NE(now[0], centre[0]);
    }
    EXPECT_EQ(view->GetDragState(), 0);
  }
}

// Each step: a press (+) or release (-) of a button with the buttons held after it, and the drag
// state and interactive flag expected then.
TEST_F(Widget2DInput, PanStateMachine) {
  struct Step {
    bool press;
    Qt::MouseButton button;
    Qt::MouseButtons heldAfter;
    Qt::KeyboardModifiers modifiers;
    // State expected right after this step; 2 is a pan.
    int dragState;
  };
  struct Row {
    const char* name;
    int windowOnMiddle;
    std::vector<Step> steps;
    int clientPresses;  // presses the planning objects were offered
  };
  const Qt::MouseButtons both = Qt::LeftButton | Qt::RightButton;
  // With two buttons the pan starts at the second press, survives the first release and ends when
  // the last button is up. That second press goes to the pan and not to the client, so those rows
  // count one press, and Alt with the left button counts none. A middle press is offered first and
  // pans because the client declines it. Each row must end in state 0, since the next one uses the
  // same view.
  const std::vector<Row> rows = {
      {"right then left, left up, right up", 0,
       {{true, Qt::RightButton, Qt::RightButton, Qt::NoModifier, 0},
        {true, Qt::LeftButton, both, Qt::NoModifier, 2},
        {false, Qt::LeftButton, Qt::RightButton, Qt::NoModifier, 2},
        {false, Qt::RightButton, Qt::NoButton, Qt::NoModifier, 0}},
       1},
      {"left then right, right up, left up", 0,
       {{true, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, 0},
        {true, Qt::RightButton, both, Qt::NoModifier, 2},
        {false, Qt::RightButton, Qt::LeftButton, Qt::NoModifier, 2},
        {false, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, 0}},
       1},
      {"alt and left", 0,
       {{true, Qt::LeftButton, Qt::LeftButton, Qt::AltModifier, 2},
        {false, Qt::LeftButton, Qt::NoButton, Qt::AltModifier, 0}},
       0},
      {"left click", 0,
       {{true, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, 0},
        {false, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, 0}},
       1},
      {"middle", 0,
       {{true, Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier, 2},
        {false, Qt::MiddleButton, Qt::NoButton, Qt::NoModifier, 0}},
       1},
      {"right alone with window-level on the middle button", 1,
       {{true, Qt::RightButton, Qt::RightButton, Qt::NoModifier, 2},
        {false, Qt::RightButton, Qt::NoButton, Qt::NoModifier, 0}},
       1},
      {"right alone without that option", 0,
       {{true, Qt::RightButton, Qt::RightButton, Qt::NoModifier, 0},
        {false, Qt::RightButton, Qt::NoButton, Qt::NoModifier, 0}},
       1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    services.windowOnMiddle = row.windowOnMiddle;
    client.presses = 0;
    const QPoint at(70, 60);
    for (size_t i = 0; i < row.steps.size(); ++i) {
      SCOPED_TRACE(i);
      const Step& s = row.steps[i];
      Send(view.get(), s.press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, at, s.button,
           s.heldAfter, s.modifiers);
      EXPECT_EQ(view->GetDragState(), s.dragState);
      // Every release leaves the interactive quality; the next move of a going pan takes it again.
      EXPECT_EQ(view->GetProvider()->IsInteractive(), s.press && s.dragState == 2 ? 1 : 0);
    }
    EXPECT_EQ(client.presses, row.clientPresses);
  }
}

// A zoom drag (entered by a view control) zooms by the vertical move: up magnifies, down shrinks,
// one percent a pixel; the release ends it at full quality.
TEST_F(Widget2DInput, ZoomDragZoomsByTheVerticalMove) {
  // Moves the zoom away from the fit, so that the factor of 1.1 below has room.
  Wheel(view.get(), QPoint(100, 80), 360);
  TPresenter2D* p = view->GetPresenter();
  // A move without buttons only tells the view where the mouse is. The first drag move is then
  // measured from (100, 80) and comes to 10 pixels.
  Send(view.get(), QEvent::MouseMove, {100, 80}, Qt::NoButton, Qt::NoButton);
  // Set directly, as no mouse press on the view enters this state here.
  view->SetDragState(1);
  const double zoom = p->GetZoom();
  Send(view.get(), QEvent::MouseMove, {100, 70}, Qt::NoButton, Qt::LeftButton);
  EXPECT_NEAR(p->GetZoom(), zoom * 1.1, 1e-9);
  EXPECT_EQ(view->GetProvider()->IsInteractive(), 1);
  Send(view.get(), QEvent::MouseMove, {100, 75}, Qt::NoButton, Qt::LeftButton);
  // The second move multiplies the zoom already reached: 1.1 * 0.95 = 1.045 of the start, not the
  // 1.05 that 5 pixels from the starting point would give.
  EXPECT_NEAR(p->GetZoom(), zoom * 1.1 * 0.95, 1e-9);
  Send(view.get(), QEvent::MouseButtonRelease, {100, 75}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(view->GetDragState(), 0);
  EXPECT_EQ(view->GetProvider()->IsInteractive(), 0);
}

TEST_F(Widget2DInput, MovesAndLeavingAreSignalled) {
  QSignalSpy moves(view.get(), &TWidget2D::mouseMove);
  QSignalSpy leaves(view.get(), &TWidget2D::mouseLeave);
  // Qt drops a move with no button held when the widget does not track the mouse, so the count of
  // two also needs mouse tracking on the view.
  Send(view.get(), QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::NoButton);
  Send(view.get(), QEvent::MouseMove, {12, 10}, Qt::NoButton, Qt::NoButton);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(view.get(), &leave);
  // ASSERT rather than EXPECT, because at(1) below would be out of range with fewer signals.
  ASSERT_EQ(moves.count(), 2);
  // The second signal argument is the view that sent it, which lets a receiver connected to
  // several views tell them apart.
  EXPECT_EQ(moves.at(1).at(1).value<TWidget2D*>(), view.get());
  ASSERT_EQ(leaves.count(), 1);
  EXPECT_EQ(leaves.at(0).at(1).value<TWidget2D*>(), view.get());
}

TEST_F(Widget2DInput, RightClickOpensThePaneMenuUnlessItMovedOrAnObjectWaits) {
  QMenu menu;
  menu.addAction(QStringLiteral("Fit to window"));
  menu.addAction(QStringLiteral("Reset view"));
  // The menu is a local of this test; the fake only lends its address to the view.
  services.menu = &menu;
  struct Case {
    const char* name;
    int layout;
    bool armed;
    int move;  // pixels moved between press and release
    bool opens;
  };
  // The limit for a still click lies between 2 and 3 pixels. The layout and armed cases do not
  // move the mouse, so nothing but the setting under test can keep the menu shut.
  const Case cases[] = {
      {"still click", 0, false, 0, true},  {"moved 2 pixels", 0, false, 2, true},
      {"moved 3 pixels", 0, false, 3, false}, {"layout 16", 16, false, 0, false},
      {"layout 17", 17, false, 0, false},  {"object armed", 0, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services.layout = c.layout;
    services.creationArmed = c.armed;
    const QPoint from(80, 70), to(80 + c.move, 70);
    Send(view.get(), QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
    Send(view.get(), QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
    Send(view.get(), QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
    // Checked straight after the release, so the menu has to be opened without blocking; an exec()
    // would not return from Send until the menu closed.
    EXPECT_EQ(menu.isVisible(), c.opens);
    if (c.opens) {
      QStringList texts;
      for (QAction* a : menu.actions()) texts << a->text();
      EXPECT_EQ(texts, (QStringList{"Fit to window", "Reset view"}));
      // The menu opens where the button was released, not pressed: in the 2 pixel case at x = 82,
      // not 80.
      EXPECT_EQ(menu.pos(), view->mapToGlobal(to));
    }
    // A menu left open would still be visible in the next case and fail those that expect none.
    menu.hide();
  }
}

TEST_F(Widget2DInput, KeysNudgeAndTurnTheSelectedImplant) {
  double x[3], y[3], n[3];
  // The axes are asked of the view, so the table does not rest on how an axial slice is oriented.
  view->GetXAxis(x);
  view->GetYAxis(y);
  view->GetNormal(n);
  // The same vector as implantUp in the fake; W and S move along it rather than along an axis of
  // the view.
  const double up[3] = {0, 0, 1};
  const double d = 0.1 / 0.5;  // 0.1 mm in model units of a 0.5 mm volume
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    const double* direction;  // null: a turn
    double step;              // model units along direction, or degrees
    // Checked for turns only: 1 for Q and E, 2 for C and Z. The moves carry a 0 that is never
    // compared.
    int mode;
  };
  const Case cases[] = {
      {Qt::Key_A, Qt::NoModifier, x, d, 0},     {Qt::Key_Left, Qt::NoModifier, x, d, 0},
      {Qt::Key_D, Qt::NoModifier, x, -d, 0},    {Qt::Key_Right, Qt::NoModifier, x, -d, 0},
      {Qt::Key_Up, Qt::NoModifier, y, d, 0},    {Qt::Key_Down, Qt::NoModifier, y, -d, 0},
      {Qt::Key_W, Qt::NoModifier, up, d, 0},    {Qt::Key_S, Qt::NoModifier, up, -d, 0},
      {Qt::Key_Q, Qt::NoModifier, nullptr, 1, 1}, {Qt::Key_E, Qt::NoModifier, nullptr, -1, 1},
      {Qt::Key_C, Qt::NoModifier, nullptr, 1, 2}, {Qt::Key_Z, Qt::NoModifier, nullptr, -1, 2},
  };
  services.selectedKind = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
    services.moves.clear();
    services.turns.clear();
    QTest::keyClick(view.get(), Qt::Key(c.key), c.modifiers);
    if (c.direction) {
      ASSERT_EQ(services.moves.size(), 1u);
      EXPECT_TRUE(services.turns.empty());
      // The step is subtracted: W, with 0.2 along (0, 0, 1), takes z from 3 to 2.8, and S takes it
      // to 3.2.
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(services.moves[0][i], services.implant[i] - c.step * c.direction[i], 1e-12);
    } else {
      ASSERT_EQ(services.turns.size(), 1u);
      EXPECT_TRUE(services.moves.empty());
      // An exact comparison works because the degrees are whole numbers and the axis must be the
      // view's normal passed on unchanged.
      EXPECT_EQ(services.turns[0], (std::vector<double>{c.step, n[0], n[1], n[2], double(c.mode)}));
    }
  }
  // Control+Z and Escape undo and leave the implant alone; no implant selected, no move.
  services.moves.clear();
  services.turns.clear();
  // Z alone turns the implant, so this also proves that Control is looked at before the plain key.
  QTest::keyClick(view.get(), Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(view.get(), Qt::Key_Escape);
  // Counted since the fixture was built, so it also shows that none of the twelve keys above
  // triggered an undo.
  EXPECT_EQ(services.undos, 2);
  for (int kind : {0, 2}) {
    services.selectedKind = kind;
    QTest::keyClick(view.get(), Qt::Key_A);
  }
  EXPECT_TRUE(services.moves.empty());
  EXPECT_TRUE(services.turns.empty());
}

// The 3D pane's drawing page steps the sculpting brush by 20 with Ctrl+wheel, as the 3D view
// does, and with Shift+wheel; a slice view takes neither for the brush.
TEST_F(Widget2DInput, CtrlOrShiftWheelOnTheDrawingPageStepsTheBrush) {
  const struct {
    int imageType;
    Qt::KeyboardModifiers modifiers;
    int delta;
    // The calls expected, in order; empty means the brush must not be stepped. The size of the
    // turn does not matter, only its sign: 240 gives one step of 20, not two.
    std::vector<int> steps;
  } cases[] = {{IMAGE_3D, Qt::ControlModifier, 120, {20}},   {IMAGE_3D, Qt::ShiftModifier, -120, {-20}},
               {IMAGE_3D, Qt::ControlModifier | Qt::ShiftModifier, 240, {20}},
               {IMAGE_3D, Qt::AltModifier, 120, {}},            {AXIAL, Qt::ControlModifier, 120, {}},
               {AXIAL, Qt::ShiftModifier, 120, {}}};
  for (const auto& c : cases) {
    services.brushSteps.clear();
    // The one view is switched from the 3D type to a slice partway through the table, so the slice
    // rows also show that the brush handling ends with the type.
    view->SetImageType(c.imageType);
    Wheel(view.get(), {50, 50}, c.delta, c.modifiers);
    EXPECT_EQ(services.brushSteps, c.steps) << c.imageType << " " << int(c.modifiers);
  }
}

TEST_F(Widget2DInput, ShiftWheelInTheNerveLayoutStepsTheDiameterByHalfANotch) {
  services.layout = 17;
  const double zoom = view->GetPresenter()->GetZoom();
  // Only the direction counts: 120 and 360 both add 0.5, and even a fraction of a notch, -40,
  // takes off a full 0.5.
  for (int delta : {120, 360, -40}) Wheel(view.get(), {50, 50}, delta, Qt::ShiftModifier);
  EXPECT_EQ(services.nerveSteps, (std::vector<double>{0.5, 0.5, -0.5}));
  // The diameter step uses up the wheel turn, so it must not zoom as well.
  EXPECT_EQ(view->GetPresenter()->GetZoom(), zoom);
}

// Neither a view without presenter nor one of no size may fall over on any input.
TEST_F(Widget2DInput, ViewsWithoutPresenterOrSizeTakeInputSafely) {
  services.selectedKind = 1;
  // No SetImageType, hence no presenter, although it has a size and is shown. The other view is
  // the reverse: a presenter, but no pixels.
  TWidget2D bare(nullptr, Qt::WindowFlags(), volume.Get());
  bare.resize(kWidth, kHeight);
  bare.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bare));
  auto empty = std::make_unique<TWidget2D>(nullptr, Qt::WindowFlags(), volume.Get());
  empty->resize(0, 0);
  empty->SetImageType(AXIAL);
  const double emptyZoom = empty->GetPresenter()->GetZoom();
  for (TWidget2D* w : {&bare, empty.get()}) {
    // The right then left sequence that starts a pan in an ordinary view, followed by a wheel
    // turn. Whatever the view makes of it, no drag may be left going at the end.
    Send(w, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    Send(w, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
    Send(w, QEvent::MouseMove, {9, 9}, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    Send(w, QEvent::MouseButtonRelease, {9, 9}, Qt::LeftButton, Qt::RightButton);
    Send(w, QEvent::MouseButtonRelease, {9, 9}, Qt::RightButton, Qt::NoButton);
    Wheel(w, {5, 5}, 120);
    EXPECT_EQ(w->GetDragState(), 0);
  }
  // The keys need a slice plane, not pixels: only the view with a presenter nudges the implant.
  QTest::keyClick(&bare, Qt::Key_A);
  // Checked before the second key press, since both views report to the same fake.
  EXPECT_TRUE(services.moves.empty());
  QTest::keyClick(empty.get(), Qt::Key_A);
  EXPECT_EQ(services.moves.size(), 1u);
  // Covers the wheel turn in the loop: with no size it must leave the zoom as it was.
  EXPECT_EQ(empty->GetPresenter()->GetZoom(), emptyZoom);
}

}  // namespace
