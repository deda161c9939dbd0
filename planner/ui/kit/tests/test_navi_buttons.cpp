// The navigation buttons around an object's centre: where Place lays them out, the navigation
// area HitTest answers for, what a click and the slider signal, and that the widgets follow the
// object from view to view without staying behind on one.
#include "DataFolder.h"
#include "GlobalSettings.h"
#include "TNaviButtons.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr QPointF kCentre(200, 150);

class NaviButtonsTest : public ::testing::Test {
 protected:
  NaviButtonsTest() {
    view.resize(400, 300);
    buttons.CreateWidgets();
  }
  // Hovered and placed around the centre with every part shown.
  void Unfold(bool large, bool slider = true) {
    buttons.SetUnfolded(true);
    buttons.Place(&view, kCentre, slider, true, large, true);
  }

  // The application comes before the widgets.
  QApplication* app = vltest::App();
  QWidget view;
  TNaviButtons buttons;
};

// The closed form of the layout: a cross of arrows at the spacing, the scale buttons in its
// upper corners, the slider row 7 pixels under the down arrow with the value box at its end.
TEST_F(NaviButtonsTest, PlaceLaysTheWidgetsOutAroundTheCentre) {
  for (int d : {20, 42}) {
    SCOPED_TRACE(d);
    Unfold(d == 42);
    const int cx = 200, cy = 150;
    const struct {
      int role;
      QRect rect;
    } cases[] = {
        {TNaviButtons::kBigger, QRect(cx - d - 25, cy - d - 26, 26, 26)},
        {TNaviButtons::kSmaller, QRect(cx + d, cy - d - 26, 26, 26)},
        {TNaviButtons::kLeft, QRect(cx - d - 25, cy - 13, 26, 26)},
        {TNaviButtons::kRight, QRect(cx + d, cy - 13, 26, 26)},
        {TNaviButtons::kUp, QRect(cx - 13, cy - d - 26, 26, 26)},
        {TNaviButtons::kDown, QRect(cx - 13, cy + d, 26, 26)},
    };
    for (const auto& c : cases) {
      QAbstractButton* button = buttons.GetButton(c.role);
      EXPECT_EQ(button->geometry(), c.rect) << c.role;
      EXPECT_EQ(button->parentWidget(), &view);
      EXPECT_TRUE(button->isVisibleTo(&view)) << c.role;
      EXPECT_EQ(button->iconSize(), QSize(30, 30));
    }
    EXPECT_EQ(buttons.GetSlider()->geometry(), QRect(cx - d - 26, cy + d + 33, 2 * d + 53, 20));
    EXPECT_EQ(buttons.GetAngleField()->geometry(), QRect(cx + d + 28, cy + d + 33, 30, 20));
    EXPECT_TRUE(buttons.GetSlider()->isVisibleTo(&view));
    EXPECT_TRUE(buttons.GetAngleField()->isReadOnly());
  }
  // Fractions are cut toward zero.
  buttons.Place(&view, QPointF(100.9, 50.7), false, true, false, true);
  EXPECT_EQ(buttons.GetButton(TNaviButtons::kDown)->pos(), QPoint(87, 70));
}

// Each part shows only when asked; without the hover nothing shows; another view is left alone.
TEST_F(NaviButtonsTest, PlaceShowsWhatIsAskedAndOnlyInItsOwnView) {
  const auto visible = [this](int role) { return buttons.GetButton(role)->isVisibleTo(&view); };
  buttons.SetUnfolded(true);
  buttons.Place(&view, kCentre, false, true, false, false);
  EXPECT_TRUE(visible(TNaviButtons::kBigger));
  EXPECT_TRUE(visible(TNaviButtons::kSmaller));
  for (int role : {TNaviButtons::kDown, TNaviButtons::kUp, TNaviButtons::kLeft, TNaviButtons::kRight})
    EXPECT_FALSE(visible(role)) << role;
  EXPECT_FALSE(buttons.GetSlider()->isVisibleTo(&view));
  EXPECT_FALSE(buttons.GetAngleField()->isVisibleTo(&view));

  buttons.Place(&view, kCentre, false, false, false, true);
  EXPECT_TRUE(visible(TNaviButtons::kLeft));
  EXPECT_FALSE(visible(TNaviButtons::kBigger));

  QWidget other;
  buttons.Place(&other, QPointF(10, 10), true, true, true, true);
  EXPECT_EQ(buttons.GetView(), &view);
  EXPECT_EQ(buttons.GetButton(TNaviButtons::kLeft)->parentWidget(), &view);

  buttons.ClearHover();
  buttons.Place(&view, kCentre, true, true, true, true);
  for (int role = 0; role < TNaviButtons::kButtonCount; ++role) EXPECT_FALSE(visible(role)) << role;
  EXPECT_FALSE(buttons.IsShown());
}

// The navigation area: reach 10 until the buttons show, 42 while they do, wider and deeper with
// the slider row, and any button beyond it while they show; the mouse is rounded half up and the
// edges count.
TEST_F(NaviButtonsTest, HitTestAnswersForTheNavigationArea) {
  struct Case {
    bool hovered;
    bool slider;
    QPointF offset;
    bool inside;
  };
  const Case cases[] = {
      {false, false, {9, 0}, true},      {false, false, {12, 23}, true},
      {false, false, {13, 0}, false},    {false, false, {0, 24}, false},
      {false, false, {12.4, 0}, true},   {false, false, {12.5, 0}, false},
      {false, false, {-12, -23}, true},  {false, false, {-12.6, 0}, false},
      {false, true, {38, 46}, true},     {false, true, {39, 0}, false},
      {false, true, {0, 57}, false},    {false, true, {-38, 56}, true},     {true, false, {40, 0}, true},
      {true, false, {44, 55}, true},     {true, false, {45, 20}, false},
      {true, false, {20, -56}, false},
      // While they show, a button beyond the area keeps them (the right arrow ends at 68).
      {true, false, {60, 0}, true},      {false, false, {60, 0}, false},    {true, true, {70, 88}, true},
      {true, true, {-70, -55}, true},    {true, true, {71, 0}, false},
      {true, true, {0, 89}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hovered << c.slider << " " << c.offset.x() << "," << c.offset.y());
    buttons.SetUnfolded(c.hovered);
    buttons.Place(&view, kCentre, c.slider, false, true, false);
    EXPECT_EQ(buttons.HitTest(kCentre + c.offset, kCentre, &view), c.inside);
  }
  // In another view the wide reach does not hold: the small area there brings the buttons over.
  QWidget other;
  buttons.SetUnfolded(true);
  buttons.Place(&view, kCentre, false, false, true, true);
  EXPECT_FALSE(buttons.HitTest(kCentre + QPointF(40, 0), kCentre, &other));
  EXPECT_TRUE(buttons.HitTest(kCentre + QPointF(9, 0), kCentre, &other));
  // Before the widgets exist the area still answers.
  TNaviButtons bare;
  EXPECT_TRUE(bare.HitTest(kCentre + QPointF(9, 0), kCentre, &view));
  EXPECT_FALSE(bare.HitTest(kCentre + QPointF(40, 0), kCentre, &view));
}

// A click asks for its undo step first, then signals its role once, and puts the cursor back
// on the pressed button's centre.
TEST_F(NaviButtonsTest, AClickOpensItsUndoStepAndSignalsItsRole) {
  view.show();
  Unfold(false);
  QSignalSpy steps(&buttons, &TNaviButtons::undoStepRequested);
  QSignalSpy roles(&buttons, &TNaviButtons::naviButtonSignal);
  QStringList order;
  QObject::connect(&buttons, &TNaviButtons::undoStepRequested, [&] { order << "step"; });
  QObject::connect(&buttons, &TNaviButtons::naviButtonSignal, [&] { order << "role"; });
  struct Case {
    int role;
    const char* step;
  };
  for (const Case& c : {Case{TNaviButtons::kBigger, "Scale Object"}, Case{TNaviButtons::kSmaller, "Scale Object"},
                        Case{TNaviButtons::kDown, "Move Object"}, Case{TNaviButtons::kUp, "Move Object"},
                        Case{TNaviButtons::kLeft, "Move Object"}, Case{TNaviButtons::kRight, "Move Object"}}) {
    SCOPED_TRACE(c.role);
    QCursor::setPos(0, 0);
    QAbstractButton* button = buttons.GetButton(c.role);
    button->click();
    ASSERT_EQ(roles.size(), 1);
    ASSERT_EQ(steps.size(), 1);
    EXPECT_EQ(roles.takeFirst().at(0).toInt(), c.role);
    EXPECT_EQ(steps.takeFirst().at(0).toString(), QString(c.step));
    EXPECT_EQ(QCursor::pos(), button->mapToGlobal(QPoint(13, 13)));
  }
  EXPECT_EQ(order.mid(0, 2), (QStringList{"step", "role"}));
}

// The slider reports each angle once and the box shows it; an angle shown from outside is cut to
// whole degrees on the slider, kept in the box and signals nothing.
TEST_F(NaviButtonsTest, TheSliderReportsItsAngle) {
  Unfold(true);
  QSignalSpy turns(&buttons, &TNaviButtons::naviRotationSignal);
  QSignalSpy presses(&buttons, &TNaviButtons::naviRotatePressed);
  const QString degree(QChar(0x00B0));
  // A drag: the slider is down while its position moves.
  buttons.GetSlider()->setSliderDown(true);
  buttons.GetSlider()->setSliderPosition(-180);
  buttons.GetSlider()->setSliderDown(false);
  ASSERT_EQ(turns.size(), 1);
  EXPECT_EQ(turns.takeFirst().at(0).toInt(), -180);
  EXPECT_EQ(buttons.GetAngleField()->text(), "-180" + degree);
  buttons.GetSlider()->setValue(75);
  ASSERT_EQ(turns.size(), 1);
  EXPECT_EQ(turns.takeFirst().at(0).toInt(), 75);

  struct Case {
    double angle;
    int slider;
    const char* box;
  };
  for (const Case& c : {Case{12.5, 12, "12.5"}, Case{-12.7, -12, "-12.7"}, Case{30, 30, "30"},
                        Case{1.23456789, 1, "1.23457"}, Case{400, 180, "400"}}) {
    buttons.SetRotation(c.angle);
    EXPECT_EQ(buttons.GetRotationValue(), c.slider) << c.angle;
    EXPECT_EQ(buttons.GetAngleField()->text(), c.box + degree);
  }
  EXPECT_TRUE(turns.isEmpty());
  EXPECT_TRUE(presses.isEmpty());
}

// Leaving the slider row folds the buttons.
TEST_F(NaviButtonsTest, LeavingTheSliderFoldsTheButtons) {
  for (QWidget* (*part)(TNaviButtons&) : {+[](TNaviButtons& b) -> QWidget* { return b.GetSlider(); },
                                          +[](TNaviButtons& b) -> QWidget* { return b.GetAngleField(); }}) {
    Unfold(true);
    ASSERT_TRUE(buttons.GetButton(TNaviButtons::kLeft)->isVisibleTo(&view));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(part(buttons), &leave);
    EXPECT_FALSE(buttons.IsUnfolded());
    EXPECT_FALSE(buttons.GetButton(TNaviButtons::kLeft)->isVisibleTo(&view));
    EXPECT_FALSE(buttons.GetSlider()->isVisibleTo(&view));
  }
}

// Shown in a real window, the placed buttons are up where they were laid out.
TEST_F(NaviButtonsTest, AButtonShowsInTheView) {
  view.show();
  Unfold(true, false);
  QAbstractButton* left = buttons.GetButton(TNaviButtons::kLeft);
  EXPECT_TRUE(left->isVisible());
  EXPECT_EQ(view.childAt(QPoint(200 - 42 - 12, 150)), left);
  EXPECT_FALSE(buttons.GetArea().isEmpty());
  EXPECT_TRUE(buttons.GetArea().contains(left->geometry()));
}

// The widgets move from view to view, go home when a view is hidden or about to be deleted, and
// leave nothing behind on a view when taken off.
TEST_F(NaviButtonsTest, TheWidgetsFollowTheObjectAndOutliveItsViews) {
  Unfold(true);
  auto second = std::make_unique<QWidget>();
  buttons.SetView(second.get());
  buttons.Place(second.get(), kCentre, true, true, true, true);
  EXPECT_EQ(buttons.GetButton(TNaviButtons::kLeft)->parentWidget(), second.get());
  EXPECT_TRUE(view.findChildren<QAbstractButton*>().isEmpty());

  second->deleteLater();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  second.release();
  ASSERT_TRUE(buttons.IsBuilt());
  EXPECT_EQ(buttons.GetButton(TNaviButtons::kLeft)->parentWidget(), &buttons);
  EXPECT_EQ(buttons.GetView(), nullptr);

  buttons.ReclaimWidgets();
  buttons.SetUnfolded(true);
  buttons.Place(&view, kCentre, true, true, true, true);
  ASSERT_FALSE(view.findChildren<QWidget*>().isEmpty());
  buttons.RemoveOverlay();
  EXPECT_TRUE(view.findChildren<QWidget*>().isEmpty());
  EXPECT_EQ(buttons.GetView(), nullptr);
  EXPECT_FALSE(buttons.IsBuilt());
  // Made again, they come back.
  buttons.CreateWidgets();
  Unfold(false);
  EXPECT_EQ(view.findChildren<QAbstractButton*>().size(), TNaviButtons::kButtonCount);
}

// A view that goes first without warning takes the widgets with it; the buttons neither crash nor
// keep it, and before creation the calls do nothing harmful.
TEST(NaviButtons, AViewDestroyedFirstTakesTheWidgets) {
  vltest::App();
  auto buttons = std::make_unique<TNaviButtons>();
  buttons->HideAll();
  buttons->ReclaimWidgets();
  {
    QWidget view;
    buttons->CreateWidgets();
    buttons->SetUnfolded(true);
    buttons->Place(&view, kCentre, true, true, true, true);
  }
  EXPECT_EQ(buttons->GetView(), nullptr);
  EXPECT_EQ(buttons->GetButton(TNaviButtons::kLeft), nullptr);
  EXPECT_FALSE(buttons->HitTest(kCentre + QPointF(-42, 0), kCentre, nullptr));
  buttons.reset();
}

TEST(NaviButtons, StepsShowForTheSelectedObjectWhileTheSwitchAllows) {
  vltest::App();
  QTemporaryDir folder;
  const QString previous = ApplicationFolder();
  CloseGlobalSettings();
  SetApplicationFolder(folder.path() + "/");
  GlobalSettingsOpen();
  TNaviButtons shown;
  EXPECT_TRUE(shown.StepsEnabled(true));
  EXPECT_FALSE(shown.StepsEnabled(false));
  EXPECT_TRUE(TNaviButtons::IsEnabledFor(true));
  WriteSettingInt("ImplantStepTool", "ShowSteps", 0);
  EXPECT_FALSE(TNaviButtons::IsEnabledFor(true));
  // The switch is read when the buttons are made; the owner may change it later.
  TNaviButtons off;
  EXPECT_FALSE(off.StepsEnabled(true));
  off.SetShowSteps(1);
  EXPECT_TRUE(off.StepsEnabled(true));
  CloseGlobalSettings();
  SetApplicationFolder(previous);

  EXPECT_DOUBLE_EQ(shown.GetStep(), 0.02);
  shown.SetStep(-1);
  EXPECT_DOUBLE_EQ(shown.GetStep(), 0.02);
  shown.SetStep(0.1);
  EXPECT_DOUBLE_EQ(shown.GetStep(), 0.1);
  shown.ResetStep();
  EXPECT_DOUBLE_EQ(shown.GetStep(), 0.02);
}

}  // namespace
