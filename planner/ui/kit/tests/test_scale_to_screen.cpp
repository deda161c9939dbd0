// The design-screen rule every kit size goes through, on the three screens the planner meets.

#include "KitTestSupport.h"
#include "ScaleToScreen.h"
#include "TVLButton.h"
#include "TestSupport.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ScaleToScreen, ScalesDesignPixelsToScreenZeroAndRoundsHalvesUpward) {
  vltest::App();
  const struct {
    QSize screen;
    double v;
    const char* axis;
    int expected;
  } cases[] = {
      {{1920, 1080}, 40, "H", 40},    {{1280, 720}, 40, "H", 27},     {{2560, 1440}, 40, "H", 53},
      {{1920, 1080}, 250, "W", 250},  {{1280, 720}, 250, "W", 167},   {{2560, 1440}, 250, "W", 333},
      {{1280, 720}, 15, "W", 10},     {{1280, 720}, 45, "W", 30},     {{2560, 1440}, 3, "H", 4},
      // Any other axis only rounds, halves upward: 2.5 -> 3, -2.5 -> -2.
      {{2560, 1440}, 2.5, "w", 3},    {{1280, 720}, -2.5, "", -2},    {{1280, 720}, 7.49, "X", 7},
      // Scaled halves go upward: -0.75 x 720 / 1080 = -0.5 -> 0, 0.75 -> 1.
      {{1280, 720}, -3, "H", -2},     {{1280, 720}, -0.75, "H", 0},   {{1280, 720}, 0.75, "H", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height() << " " << c.v << " " << c.axis);
    kittest::ScreenSize screen(c.screen);
    EXPECT_EQ(ScaleToScreen(c.v, c.axis), c.expected);
  }
}

TEST(ScaleToScreen, KitButtonSizesFollowTheSameRule) {
  vltest::App();
  const struct {
    QSize screen;
    QSize kitIcon;    // 45 x 25 designed
    QSize flatIcon;   // 25 x 25 designed
    int flatWidth;    // 70 designed
    const char* pads; // top 15, left 2, bottom 8 designed
  } cases[] = {
      {{1920, 1080}, {45, 25}, {25, 25}, 70, "padding-top: 15px; padding-left: 2px; padding-bottom: 8px; "},
      {{1280, 720}, {30, 17}, {17, 17}, 47, "padding-top: 10px; padding-left: 1px; padding-bottom: 5px; "},
      {{2560, 1440}, {60, 33}, {33, 33}, 93, "padding-top: 20px; padding-left: 3px; padding-bottom: 11px; "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height());
    kittest::ScreenSize screen(c.screen);
    QWidget parent;
    TVLButton kit(&parent);
    EXPECT_EQ(kit.iconSize(), c.kitIcon);
    TVLButton flat(&parent);
    TVLButton::ApplyFlatStyle(&flat, "black", "rgba(255, 140, 60, 100%)");
    EXPECT_EQ(flat.iconSize(), c.flatIcon);
    EXPECT_EQ(flat.minimumWidth(), c.flatWidth);
    EXPECT_EQ(flat.maximumWidth(), c.flatWidth);
    EXPECT_TRUE(flat.styleSheet().contains(c.pads));
  }
}

}  // namespace

namespace {

// The closed form at two screens other than the design one, for every whole design size from 0 to
// 2000 (scaled halves among them): lround(x * w / 1920) and lround(x * h / 1080).
TEST(ScaleToScreen, EqualsTheClosedFormAtTwoScreens) {
  vltest::App();
  for (const QSize screen : {QSize(1366, 768), QSize(3840, 2160)}) {
    kittest::ScreenSize override(screen);
    EXPECT_EQ(PrimaryScreenSize(), screen);
    for (int x = 0; x <= 2000; ++x) {
      SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height() << " " << x);
      EXPECT_EQ(ScaleToScreen(x, "W"), std::lround(x * double(screen.width()) / 1920.0));
      EXPECT_EQ(ScaleToScreen(x, "H"), std::lround(x * double(screen.height()) / 1080.0));
    }
  }
  // Without an override the primary screen answers.
  const QSize real = PrimaryScreenSize();
  EXPECT_EQ(ScaleToScreen(1920, "W"), real.width());
  EXPECT_EQ(ScaleToScreen(1080, "H"), real.height());
}

}  // namespace
