// The navigation buttons around a hotspot: where Place lays them out, what HitTest takes, what a
// click and the slider signal, and that nothing of them stays behind on the view.
#include "DataFolder.h"
#include "GlobalSettings.h"
#include "TNaviButtons.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr QPointF kHotspot(200, 150);

class NaviButtonsTest : public ::testing::Test {
 protected:
  NaviButtonsTest() {
    view.resize(400, 300);
    buttons.Build();
  }
  // Unfolded around the hotspot with every part shown.
  void Unfold(bool wide) {
    buttons.SetUnfolded(true);
    buttons.Place(&view, kHotspot, true, true, wide, true);
  }
  QPoint CentreOf(int code) const { return QRectF(buttons.GetButton(code)->geometry()).center().toPoint(); }

  // The application comes before the widgets.
  QApplication* app = vltest::App();
  QWidget view;
  TNaviButtons buttons;
};

TEST_F(NaviButtonsTest, UnfoldedArrowsStandAroundTheHotspotAtTheirSpacing) {
  struct Case {
    bool wide;
    int spacing;
  };
  for (const Case& c : {Case{false, 20}, Case{true, 42}}) {
    SCOPED_TRACE(c.wide ? "wide" : "narrow");
    Unfold(c.wide);
    const QPoint h = kHotspot.toPoint();
    EXPECT_EQ(CentreOf(TNaviButtons::kLeft), h + QPoint(-c.spacing, 0));
    EXPECT_EQ(CentreOf(TNaviButtons::kRight), h + QPoint(c.spacing, 0));
    EXPECT_EQ(CentreOf(TNaviButtons::kUp), h + QPoint(0, -c.spacing));
    EXPECT_EQ(CentreOf(TNaviButtons::kDown), h + QPoint(0, c.spacing));
    for (int code = 0; code < TNaviButtons::kButtonCount; ++code) {
      EXPECT_EQ(buttons.GetButton(code)->parentWidget(), &view);
      EXPECT_TRUE(buttons.GetButton(code)->isVisibleTo(&view)) << code;
    }
    EXPECT_TRUE(buttons.GetSlider()->isVisibleTo(&view));
  }
}

// Each part shows only when asked; folded buttons show nothing; another view is left alone.
TEST_F(NaviButtonsTest, PlaceShowsWhatIsAskedAndOnlyInItsOwnView) {
  buttons.SetUnfolded(true);
  buttons.Place(&view, kHotspot, false, false, false, true);
  EXPECT_TRUE(buttons.GetButton(TNaviButtons::kLeft)->isVisibleTo(&view));
  EXPECT_FALSE(buttons.GetButton(TNaviButtons::kBigger)->isVisibleTo(&view));
  EXPECT_FALSE(buttons.GetSlider()->isVisibleTo(&view));
  EXPECT_FALSE(buttons.GetAngleField()->isVisibleTo(&view));

  QWidget other;
  buttons.Place(&other, QPointF(10, 10), true, true, true, true);
  EXPECT_EQ(buttons.GetView(), &view);
  EXPECT_EQ(buttons.GetButton(TNaviButtons::kLeft)->parentWidget(), &view);

  buttons.Collapse();
  buttons.Place(&view, kHotspot, true, true, true, true);
  for (int code = 0; code < TNaviButtons::kButtonCount; ++code)
    EXPECT_FALSE(buttons.GetButton(code)->isVisibleTo(&view)) << code;
  EXPECT_FALSE(buttons.IsShown());
}

TEST_F(NaviButtonsTest, HitTestTakesTheHotspotAlwaysAndTheButtonsWhileUnfolded) {
  const QPointF onSquare = kHotspot + QPointF(9, -9), offSquare = kHotspot + QPointF(11, 0);
  const QPointF onLeftArrow = kHotspot + QPointF(-42, 0), farAway(5, 5);
  // Folded: only the square.
  EXPECT_TRUE(buttons.HitTest(onSquare, kHotspot, &view));
  EXPECT_FALSE(buttons.HitTest(offSquare, kHotspot, &view));
  EXPECT_FALSE(buttons.HitTest(onLeftArrow, kHotspot, &view));
  Unfold(true);
  EXPECT_TRUE(buttons.HitTest(onLeftArrow, kHotspot, &view));
  // The gap between the hotspot and an arrow counts as the buttons' area.
  EXPECT_TRUE(buttons.HitTest(offSquare, kHotspot, &view));
  EXPECT_FALSE(buttons.HitTest(farAway, kHotspot, &view));
  // In another view only the square answers.
  QWidget other;
  EXPECT_FALSE(buttons.HitTest(onLeftArrow, kHotspot, &other));
  EXPECT_TRUE(buttons.HitTest(onSquare, kHotspot, &other));
}

// A click asks for its undo step first, then signals its code; the slider signals its angle and
// the field shows it, while an angle set from outside signals nothing.
TEST_F(NaviButtonsTest, ClicksAndTheSliderSignal) {
  Unfold(false);
  QSignalSpy steps(&buttons, &TNaviButtons::undoStepRequested);
  QSignalSpy codes(&buttons, &TNaviButtons::naviButtonSignal);
  QSignalSpy turns(&buttons, &TNaviButtons::naviRotationSignal);
  QStringList order;
  QObject::connect(&buttons, &TNaviButtons::undoStepRequested, [&] { order << "step"; });
  QObject::connect(&buttons, &TNaviButtons::naviButtonSignal, [&] { order << "code"; });
  struct Case {
    int code;
    const char* step;
  };
  for (const Case& c : {Case{TNaviButtons::kBigger, "Scale Object"}, Case{TNaviButtons::kSmaller, "Scale Object"},
                        Case{TNaviButtons::kDown, "Move Object"}, Case{TNaviButtons::kUp, "Move Object"},
                        Case{TNaviButtons::kLeft, "Move Object"}, Case{TNaviButtons::kRight, "Move Object"}}) {
    buttons.GetButton(c.code)->click();
    ASSERT_FALSE(codes.isEmpty());
    EXPECT_EQ(codes.takeLast().at(0).toInt(), c.code);
    EXPECT_EQ(steps.takeLast().at(0).toString(), QString(c.step));
  }
  EXPECT_EQ(order.mid(0, 2), (QStringList{"step", "code"}));

  buttons.GetSlider()->setValue(-75);
  ASSERT_EQ(turns.size(), 1);
  EXPECT_EQ(turns.takeFirst().at(0).toInt(), -75);
  EXPECT_EQ(buttons.GetAngleField()->text(), QString("-75") + QChar(0x00B0));
  buttons.SetRotationValue(30);
  EXPECT_TRUE(turns.isEmpty());
  EXPECT_EQ(buttons.GetRotationValue(), 30);
  EXPECT_EQ(buttons.GetAngleField()->text(), QString("30") + QChar(0x00B0));
  // The slider's range holds a half turn each way.
  buttons.SetRotationValue(400);
  EXPECT_EQ(buttons.GetRotationValue(), 180);
}

TEST_F(NaviButtonsTest, RemovingTheOverlayLeavesNothingOnTheView) {
  Unfold(true);
  ASSERT_FALSE(view.findChildren<QWidget*>().isEmpty());
  buttons.RemoveOverlay();
  EXPECT_TRUE(view.findChildren<QWidget*>().isEmpty());
  EXPECT_EQ(buttons.GetView(), nullptr);
  EXPECT_FALSE(buttons.IsBuilt());
  // Built again, they come back.
  buttons.Build();
  Unfold(false);
  EXPECT_EQ(view.findChildren<QAbstractButton*>().size(), TNaviButtons::kButtonCount);
}

// A view that goes first takes the widgets with it; the buttons neither crash nor keep it.
TEST(NaviButtons, AViewDestroyedFirstTakesTheWidgets) {
  vltest::App();
  auto buttons = std::make_unique<TNaviButtons>();
  {
    QWidget view;
    buttons->Build();
    buttons->SetUnfolded(true);
    buttons->Place(&view, kHotspot, true, true, true, true);
  }
  EXPECT_EQ(buttons->GetView(), nullptr);
  EXPECT_EQ(buttons->GetButton(TNaviButtons::kLeft), nullptr);
  EXPECT_FALSE(buttons->HitTest(kHotspot + QPointF(-42, 0), kHotspot, nullptr));
  buttons.reset();
}

TEST(NaviButtons, StepsShowForTheSelectedObjectWhileTheSettingAllows) {
  vltest::App();
  QTemporaryDir folder;
  const QString previous = ApplicationFolder();
  CloseGlobalSettings();
  SetApplicationFolder(folder.path() + "/");
  GlobalSettingsOpen();
  EXPECT_TRUE(TNaviButtons::IsEnabledFor(true));
  EXPECT_FALSE(TNaviButtons::IsEnabledFor(false));
  WriteSettingInt("ImplantStepTool", "ShowSteps", 0);
  EXPECT_FALSE(TNaviButtons::IsEnabledFor(true));
  CloseGlobalSettings();
  SetApplicationFolder(previous);

  TNaviButtons buttons;
  EXPECT_DOUBLE_EQ(buttons.GetStep(), 0.02);
  buttons.SetStep(-1);
  EXPECT_DOUBLE_EQ(buttons.GetStep(), 0.02);
  buttons.SetStep(0.1);
  EXPECT_DOUBLE_EQ(buttons.GetStep(), 0.1);
}

}  // namespace
