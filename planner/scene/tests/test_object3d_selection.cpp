// The multi-object selection: membership and its centre, dragging the group in a view (and not
// with a single member), the navigation buttons' steps in plane and panoramic views, and the
// buttons following the mouse.

#include "Item2DTestSupport.h"
#include "TImplant.h"
#include "TNaviButtonsControl.h"
#include "TItemNaviButtons.h"
#include "TNaviButtons.h"
#include "TObject3DSelection.h"
#include "TRenderWindow.h"

#include <QAbstractButton>

#include <cmath>

namespace {

using scenetest::MeasurePane;
using scenetest::SpacedVolume;
using scenetest::WithApp;

using Point = std::array<double, 3>;

// An implant that answers a body hit within pick distance of its origin and follows drags.
class Member : public TImplant {
 public:
  explicit Member(const Point& at) {
    SetGenericMesh(4.0, 10.0);
    SetPosition(at.data());
  }
  // Projects the origin to the screen and accepts positions less than kPickDistance away in both x
  // and y, a square and not a circle. The start value of -1000 keeps the answer at kNoHit for
  // positions inside the view if no screen position is written.
  int FindPoint(const double pos[2], TWidget2D* widget) override {
    double screen[2] = {-1000, -1000};
    GetScreenPosition(screen, widget);
    const bool near = std::abs(screen[0] - pos[0]) < kPickDistance &&
                      std::abs(screen[1] - pos[1]) < kPickDistance;
    return near ? TObject3DSelection::kMemberBodyHit : kNoHit;
  }
  // Adds the world distance between the two pixels to the origin. Using the difference, not the
  // target itself, keeps a member from jumping when it is grabbed beside its origin.
  void MoveBy(TWidget2D* widget, const double from[2], const double to[2]) override {
    double a[3], b[3];
    widget->ScreenToWorld(from[0], from[1], a);
    widget->ScreenToWorld(to[0], to[1], b);
    Point p = Origin();
    for (size_t c = 0; c < 3; ++c) p[c] += b[c] - a[c];
    SetPosition(p.data());
  }
  // Returns a copy, so a test can keep it as the position before a move.
  Point Origin() {
    Point p{};
    GetOrigin(p.data());
    return p;
  }
};

// Buttons attached to a view, with an area of 30 pixels around the centre.
class FakeButtons : public TNaviButtonsControl {
 public:
  void SetOption(int value) override { option = value; }
  void SetStep(double value) override { step = value; }
  bool IsEnabled() const override { return enabled; }
  double GetStep() const override { return step; }
  TWidget2D* GetView() const override { return view; }
  void SetView(TWidget2D* value) override { view = value; }
  // The area is a square, and a mouse exactly 30 pixels away is already outside.
  bool HitTest(const double mouse[2], const double centre[2], TWidget2D*) override {
    return std::abs(mouse[0] - centre[0]) < 30 && std::abs(mouse[1] - centre[1]) < 30;
  }
  bool IsShown() const override { return shown; }
  void SetShown(bool value) override { shown = value; }
  // Leaves the view alone, so a view that is null after closing was detached by the selection
  // itself.
  void Close() override {
    shown = false;
    ++closes;
  }

  int option = 0;
  // In millimetres; with 0.2 mm per model unit one press moves 0.5 / 0.2 = 2.5 units.
  double step = 0.5;
  bool enabled = true;
  TWidget2D* view = nullptr;
  bool shown = false;
  int closes = 0;
};

// Compares each axis on its own and adds the label to the failure text, because several calls in a
// test look alike.
void ExpectNear(const Point& actual, const Point& expected, const char* what) {
  SCOPED_TRACE(what);
  for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], 1e-9) << "axis " << c;
}

Point Centre(const TObject3DSelection& selection) {
  Point p{};
  selection.GetCentre(p.data());
  return p;
}

// The order of the members matters: the application must exist before any widget, and the volume
// before the pane and the three implants placed with it. The selections are locals of the tests,
// so they are destroyed before the implants they point to.
class SelectionTest : public ::testing::Test {
 protected:
  // By the numbers given to Model, a and b lie on either side of (10, 10, 6), the point the pane
  // is also given. Their centre is therefore in view and apart from both.
  SelectionTest()
      : pane(volume.Get(), AXIAL, volume.Model({10, 10, 6})),
        a(volume.Model({6, 8, 6})),
        b(volume.Model({14, 12, 6})),
        c(volume.Model({10, 16, 6})) {}

  // Replaces the selection's own buttons. The selection takes ownership, so the returned pointer
  // is valid only until other buttons are set or the selection is destroyed.
  FakeButtons* InstallButtons(TObject3DSelection& selection, TWidget2D* view) {
    auto buttons = std::make_unique<FakeButtons>();
    FakeButtons* raw = buttons.get();
    raw->view = view;
    selection.SetNaviButtons(std::move(buttons));
    return raw;
  }
  // Follows Qt's rule that a move carries no button of its own and a release no longer lists the
  // released one. A move is sent without held buttons even in mid-drag, so a drag has to continue
  // from the mode set by the press. Types other than press and move go to MouseUp.
  int Send(TObject3DSelection& selection, QEvent::Type type, QPoint at, TWidget2D* view) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), button, held, Qt::NoModifier);
    if (type == QEvent::MouseButtonPress) return selection.MousePress(&event, view);
    if (type == QEvent::MouseMove) return selection.MouseMove(&event, view);
    return selection.MouseUp(&event, view);
  }

  WithApp app;
  vltest::MessageRecorder messages;
  // One model unit is 0.2 mm.
  SpacedVolume volume{{0.2, 0.2, 0.3}};
  scenetest::FakePlannerServices services;
  MeasurePane pane;
  Member a;
  Member b;
  Member c;
};

TEST_F(SelectionTest, ToggleTwiceRestoresTheListAndRecomputesTheCentre) {
  TObject3DSelection selection;
  EXPECT_EQ(selection.GetType(), _SELECTION);
  selection.Toggle(&a);
  // The centre is computed from two members on; with one it keeps its initial zeros.
  ExpectNear(Centre(selection), {0, 0, 0}, "one member leaves the centre");
  selection.Toggle(&b);
  const Point ab = {(a.Origin()[0] + b.Origin()[0]) / 2, (a.Origin()[1] + b.Origin()[1]) / 2,
                    (a.Origin()[2] + b.Origin()[2]) / 2};
  ExpectNear(Centre(selection), ab, "two members");
  selection.Toggle(&c);
  EXPECT_EQ(selection.GetMemberCount(), 3);
  // The y values given to Model average (8 + 12 + 16) / 3 = 12, against 10 for a and b alone.
  EXPECT_NEAR(Centre(selection)[1], (a.Origin()[1] + b.Origin()[1] + c.Origin()[1]) / 3, 1e-9);

  selection.Toggle(&c);
  // Removing the last member must leave the others in the order they were added, as IndexOf
  // depends on it.
  ASSERT_EQ(selection.GetMembers(), (QList<TObject3D*>{&a, &b}));
  EXPECT_EQ(selection.IndexOf(&b), 1);
  EXPECT_EQ(selection.IndexOf(&c), -1);
  ExpectNear(Centre(selection), ab, "back to two");
  EXPECT_TRUE(messages.Messages().empty());

  // A member that goes away leaves the selection.
  {
    // Destroyed at the end of this block while still selected. If the selection kept the pointer,
    // its list would refer to a dead object.
    Member gone(volume.Model({2, 2, 6}));
    selection.Toggle(&gone);
    EXPECT_EQ(selection.GetMemberCount(), 3);
  }
  EXPECT_EQ(selection.GetMemberCount(), 2);
  EXPECT_EQ(selection.GetMembers(), (QList<TObject3D*>{&a, &b}));
}

TEST_F(SelectionTest, ASingleMemberIsDraggedOnItsOwn) {
  TObject3DSelection selection;
  selection.Toggle(&a);
  const QPoint onA = pane.At(a.Origin());
  const double pos[2] = {double(onA.x()), double(onA.y())};
  // Member::FindPoint reports a body hit at this very position; the selection still answers kNoHit
  // because one member is not a group.
  EXPECT_EQ(selection.FindPoint(pos, pane.widget), TObject3D::kNoHit);
  // The answer 0 says that the selection did not take the press, and the move after it must not
  // start a drag either.
  EXPECT_EQ(Send(selection, QEvent::MouseButtonPress, onA, pane.widget), 0);
  EXPECT_EQ(Send(selection, QEvent::MouseMove, onA + QPoint(8, 0), pane.widget), 0);
  EXPECT_EQ(selection.GetInteractionMode(), TObject3D::kModeIdle);
  ExpectNear(a.Origin(), volume.Model({6, 8, 6}), "not moved");
}

TEST_F(SelectionTest, DraggingAMemberMovesTheGroupAndItsCentre) {
  TRenderWindow renderWindow;
  // The services outlive this local window, so the pointer is cleared again at the end of the
  // test.
  services.renderWindow = &renderWindow;
  TObject3DSelection selection;
  selection.Toggle(&a);
  selection.Toggle(&b);
  const Point centreBefore = Centre(selection);
  // The drag grabs b only, so the new position of a shows that the whole group moves.
  const QPoint onB = pane.At(b.Origin());
  EXPECT_EQ(Send(selection, QEvent::MouseButtonPress, onB, pane.widget), 1);
  EXPECT_EQ(selection.GetInteractionMode(), TObject3DSelection::kModeMoveGroup);
  EXPECT_EQ(Send(selection, QEvent::MouseMove, onB + QPoint(8, 4), pane.widget), 1);
  // Kept to show that the release renders once more, on top of the renders during the drag.
  const int rendersWhileDragging = renderWindow.GetRenderCount();
  EXPECT_GT(rendersWhileDragging, 0);
  EXPECT_EQ(Send(selection, QEvent::MouseButtonRelease, onB + QPoint(8, 4), pane.widget), 0);
  EXPECT_GT(renderWindow.GetRenderCount(), rendersWhileDragging);
  EXPECT_EQ(selection.GetInteractionMode(), TObject3D::kModeIdle);

  // The world way of the drag on the view's slice.
  Point from{}, to{}, shift{};
  // Repeats the conversion of MoveBy with the same two pixels. The drag of (8, 4) pixels at 4
  // pixels per unit is 2 units along x and 1 along y.
  pane.widget->ScreenToWorld(onB.x(), onB.y(), from.data());
  pane.widget->ScreenToWorld(onB.x() + 8, onB.y() + 4, to.data());
  for (size_t k = 0; k < 3; ++k) shift[k] = to[k] - from[k];
  EXPECT_NEAR(std::abs(shift[0]), 2, 1e-9);  // 4 pixels per model unit
  auto moved = [&shift](Point p) {
    for (size_t k = 0; k < 3; ++k) p[k] += shift[k];
    return p;
  };
  ExpectNear(a.Origin(), moved(volume.Model({6, 8, 6})), "a");
  ExpectNear(b.Origin(), moved(volume.Model({14, 12, 6})), "b");
  // The centre has to travel with the members, since the buttons are placed around it.
  ExpectNear(Centre(selection), moved(centreBefore), "centre");
  EXPECT_TRUE(services.status.contains("Move Selection"));
  services.renderWindow = nullptr;
}

TEST_F(SelectionTest, NavigationStepsShiftTheGroupAndBack) {
  // Step 0.5 mm is 2.5 model units; plane axes x = (1, 0, 0), y = (0, 1, 0) in the axial view,
  // whose y runs down the screen: each arrow moves the group the way it points, as an implant's.
  struct Case {
    // The way back is found from the number alone: an even role is undone by the next one, an odd
    // role by the one before. Down and up, and left and right, must therefore stay neighbours with
    // the first of each pair even.
    int role;
    Point shift;
  };
  const Case cases[] = {{TNaviButtons::kDown, {0, 2.5, 0}},
                        {TNaviButtons::kUp, {0, -2.5, 0}},
                        {TNaviButtons::kLeft, {-2.5, 0, 0}},
                        {TNaviButtons::kRight, {2.5, 0, 0}}};
  TObject3DSelection selection;
  selection.Toggle(&a);
  selection.Toggle(&b);
  InstallButtons(selection, pane.widget);
  const Point a0 = a.Origin();
  const Point centre0 = Centre(selection);
  // Every case starts from a0 because the opposite press has undone the one before; a failed
  // return would also shift the cases after it.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.role);
    selection.naviButtonPressed(k.role);
    Point expected = a0;
    Point expectedCentre = centre0;
    for (size_t i = 0; i < 3; ++i) {
      expected[i] += k.shift[i];
      expectedCentre[i] += k.shift[i];
    }
    ExpectNear(a.Origin(), expected, "member");
    ExpectNear(Centre(selection), expectedCentre, "centre");
    // The opposite button brings everything back.
    selection.naviButtonPressed(k.role % 2 == 0 ? k.role + 1 : k.role - 1);
    ExpectNear(a.Origin(), a0, "member back");
    ExpectNear(Centre(selection), centre0, "centre back");
  }
  selection.naviButtonPressed(0);  // a scale button: nothing to do for a group
  ExpectNear(a.Origin(), a0, "role 0");
}

TEST_F(SelectionTest, PanoramicViewReversesTheNavigationAxes) {
  MeasurePane panoramic(volume.Get(), CPR, volume.Model({10, 10, 6}));
  TObject3DSelection selection;
  selection.Toggle(&a);
  selection.Toggle(&b);
  // The slot receives only a role, so the direction has to come from the view the buttons are
  // attached to.
  InstallButtons(selection, panoramic.widget);
  const Point a0 = a.Origin();
  selection.naviButtonPressed(TNaviButtons::kDown);
  // The same press adds 2.5 to y in the axial view and takes 2.5 away here.
  ExpectNear(a.Origin(), {a0[0], a0[1] - 2.5, a0[2]}, "down in the panoramic view");
}

TEST_F(SelectionTest, ButtonsMoveNothingWithoutAViewOrWithOneMember) {
  TObject3DSelection selection;
  selection.Toggle(&a);
  FakeButtons* buttons = InstallButtons(selection, pane.widget);
  const Point a0 = a.Origin();
  selection.naviButtonPressed(2);
  ExpectNear(a.Origin(), a0, "one member");
  // With a second member the group could move, so the missing view is the only thing left to stop
  // it.
  selection.Toggle(&b);
  buttons->view = nullptr;
  selection.naviButtonPressed(2);
  ExpectNear(a.Origin(), a0, "no view");
  // Without buttons at all the slot does nothing either.
  selection.SetNaviButtons(nullptr);
  // The earlier buttons went with the call above, so their raw pointer must not be used from here
  // on.
  selection.naviButtonPressed(2);
  ExpectNear(a.Origin(), a0, "no buttons");
}

TEST_F(SelectionTest, ItsOwnArrowsShowAroundTheGroupAndAClickShiftsIt) {
  TObject3DSelection selection;
  ASSERT_NE(selection.GetNaviButtons(), nullptr) << "the selection makes its buttons itself";
  selection.Toggle(&a);
  selection.Toggle(&b);
  // Set here so that the expected shift of 2.5 units does not depend on the default step of the
  // real buttons.
  selection.GetNaviButtons()->SetStep(0.5);
  double centre[2] = {0, 0};
  selection.GetScreenCentre(centre, pane.widget);
  // The centre lies between the members, on neither of them.
  const QPoint atCentre(int(std::lround(centre[0])), int(std::lround(centre[1])));
  // The members lie 4 units, or 16 pixels, to the side of the centre. That is outside the 8-pixel
  // pick distance, so the mouse at the centre touches the buttons' area but no member.
  ASSERT_GT(std::abs(pane.At(a.Origin()).x() - atCentre.x()), 10);
  // The move comes before Draw because it is what attaches the buttons to this view.
  Send(selection, QEvent::MouseMove, atCentre, pane.widget);
  selection.Draw(pane.widget);
  // The checks below need the real control with its button widgets, so the test stops if the
  // selection made another kind.
  auto* control = dynamic_cast<TItemNaviButtons*>(selection.GetNaviButtons());
  ASSERT_NE(control, nullptr);
  QAbstractButton* left = control->GetButtons()->GetButton(TNaviButtons::kLeft);
  ASSERT_NE(left, nullptr);
  // As a child of the view, the button has its geometry in the same pixels as the screen centre it
  // is compared with.
  EXPECT_EQ(left->parentWidget(), pane.widget);
  EXPECT_FALSE(left->isHidden());
  EXPECT_TRUE(control->GetButtons()->GetButton(TNaviButtons::kBigger)->isHidden()) << "a group has no size";
  // The left arrow stands left of the group's centre.
  EXPECT_LT(left->geometry().center().x(), centre[0]);
  EXPECT_NEAR(left->geometry().center().y(), centre[1], 1.0);

  const Point a0 = a.Origin();
  // A click made in code emits its signal at once, so the new position can be checked on the next
  // line without an event loop.
  left->click();
  ExpectNear(a.Origin(), {a0[0] - 2.5, a0[1], a0[2]}, "one step left");
}

TEST_F(SelectionTest, ButtonsFollowTheMouseAroundTheGroup) {
  TObject3DSelection selection;
  selection.Toggle(&a);
  selection.Toggle(&b);
  // Starts without a view, so the view found after the move must have been set by the selection.
  FakeButtons* buttons = InstallButtons(selection, nullptr);
  double centre[2] = {0, 0};
  selection.GetScreenCentre(centre, pane.widget);
  const QPoint onB = pane.At(b.Origin());
  // A precondition of the test: b is 16 pixels beside the centre, inside the 30 that FakeButtons
  // accepts.
  ASSERT_LT(std::abs(onB.x() - centre[0]), 30);  // b lies within the buttons' area

  // The answer 1 comes from hovering alone, without a press before it.
  EXPECT_EQ(Send(selection, QEvent::MouseMove, onB, pane.widget), 1);
  EXPECT_TRUE(buttons->shown);
  EXPECT_EQ(buttons->view, pane.widget);

  // Leaving the area closes them and detaches them from the view.
  EXPECT_EQ(Send(selection, QEvent::MouseMove, QPoint(5, 5), pane.widget), 0);
  EXPECT_FALSE(buttons->shown);
  EXPECT_EQ(buttons->view, nullptr);
  // At least one, since closing more than once does no harm here.
  EXPECT_GE(buttons->closes, 1);

  // Shown buttons are marked hidden when the selection is emptied.
  buttons->shown = true;
  // Emptying the list must also hide the buttons, as there is no group left for them to move.
  selection.Clear();
  EXPECT_EQ(selection.GetMemberCount(), 0);
  EXPECT_FALSE(buttons->shown);
}

}  // namespace
