// The arrangement's rectangles without widgets: the viewing layouts' grids, the wizard frame, the
// step panels and the strips, on a 1920 x 1080 screen and on one twice its size.

#include "ScaleToScreen.h"
#include "TArrangeGeometry.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

using namespace vl::layout;

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace QRect
// belongs to, which these macros open when Qt is built inside one. Elsewhere, a failed rectangle
// comparison would be printed without its readable (x, y, width, height).
QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}
QT_END_NAMESPACE

namespace {

// The expected numbers are written in 1920 x 1080 design pixels, so here the scale factor is 1 on
// both axes and a design size comes out unchanged.
const TScreenScale kFullHD{1920, 1080};
// Twice the design screen on both axes: a size that is scaled once doubles, one that is left fixed
// stays, and one scaled twice would come out fourfold.
const TScreenScale kUHD{3840, 2160};

// Halves go towards positive infinity, not away from zero: 2.5 gives 3 but -2.5 gives -2, and on
// the 960 x 540 screen -1 becomes -0.5 and then 0. The axis picks the factor: 90 on "H" of a
// 768-pixel-high screen is 90 * 768 / 1080 = 64.
TEST(ArrangeGeometry, ScaleToScreenRoundsHalvesUpwardOnTheInjectedScreen) {
  vltest::App();
  struct Case {
    QSize screen;
    double v;
    // "W" scales by the width over 1920 and "H" by the height over 1080. The other strings are
    // tried on the 1920 x 1080 screen alone, where both factors are 1.
    const char* axis;
    int expected;
  } const cases[] = {
      {{1920, 1080}, 240, "W", 240}, {{1920, 1080}, 90, "H", 90},   {{3840, 2160}, 240, "W", 480},
      {{3840, 2160}, 90, "H", 180},  {{1366, 768}, 10, "W", 7},     {{1366, 768}, 90, "H", 64},
      {{1280, 720}, 15, "W", 10},    {{1920, 1080}, 2.5, "", 3},    {{1920, 1080}, -2.5, "x", -2},
      {{1920, 1080}, 0.49, "", 0},   {{960, 540}, 1, "W", 1},       {{960, 540}, -1, "H", 0}, {{960, 540}, -3, "H", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height() << " " << c.v << c.axis);
    // The override feeds both ScaleToScreen and TScreenScale::Primary, so the two checks below
    // would also notice if one of them went on using another screen size.
    SetPrimaryScreenSizeOverride(c.screen);
    EXPECT_EQ(ScaleToScreen(c.v, c.axis), c.expected);
    EXPECT_EQ(TScreenScale::Primary().width, c.screen.width());
  }
  // The override outlives the loop, which ends on 960 x 540. It is reset here so that tests
  // running later in the same process do not inherit that screen.
  SetPrimaryScreenSizeOverride(QSize());
  EXPECT_NE(PrimaryScreenSize(), QSize(1366, 768));
}

// One row of the table below: the layout and its two options, then what the grid must hold for
// them.
struct GridCase {
  TLayoutType type;
  bool enlarged;
  bool show3D;
  // This list may be partial, since positions left out are not compared. The row for type 23 gives
  // two of its four windows.
  std::vector<std::pair<int, QRect>> rects;  // position, rectangle
  // This list must be complete: a position missing here is expected to be hidden.
  std::vector<int> shown;
};

// A central area of 1600 x 900, or for type 2 the work rectangle its frame leaves.
TEST(ArrangeGeometry, ViewingLayoutsDivideTheWorkRectangle) {
  const TWorkRect central = StartWorkRect(QSize(1600, 900));
  // The frame takes 250 pixels on the left and 100 at the top, and the rest still ends at the
  // central area's corner: 250 + 1350 = 1600 and 100 + 800 = 900.
  const TWorkRect framed{250, 100, 1350, 800};
  // Fractions are cut off, not rounded. Enlarged, the 3D layout gives its big window two thirds of
  // 1350, which is 900, and stacks the others at 800 / 3 = 266.67 each, so their tops 100, 366.67
  // and 633.33 become 100, 366 and 633. In the custom CPR layout the bottom band takes a quarter
  // of 900, which is 225, and the 675 left are halved to 337.
  const GridCase cases[] = {
      {_LAYOUT_3D, false, false,
       {{0, {250, 100, 675, 400}}, {1, {250, 500, 675, 400}}, {2, {925, 500, 675, 400}}, {3, {925, 100, 675, 400}}},
       {0, 1, 2, 3}},
      {_LAYOUT_3D, true, false,
       {{0, {250, 100, 900, 800}}, {1, {1150, 100, 450, 266}}, {2, {1150, 366, 450, 266}}, {3, {1150, 633, 450, 266}}},
       {0, 1, 2, 3}},
      {_LAYOUT_MPR, false, false, {{0, {0, 0, 800, 900}}, {1, {800, 0, 800, 450}}, {2, {800, 450, 800, 450}}}, {0, 1, 2}},
      {_LAYOUT_MPR, true, false, {{0, {0, 0, 1066, 900}}, {1, {1066, 0, 533, 450}}, {2, {1066, 450, 533, 450}}}, {0, 1, 2}},
      {_LAYOUT_DRAW_PANORAMIC, false, false,
       {{0, {0, 0, 640, 450}}, {1, {640, 0, 960, 450}}, {4, {0, 450, 1600, 450}}}, {0, 1, 4}},
      // With the 3D option the 3D window takes the top-left two fifths; the axial one stays put.
      {_LAYOUT_DRAW_PANORAMIC, false, true,
       {{3, {0, 0, 640, 450}}, {1, {640, 0, 960, 450}}, {4, {0, 450, 1600, 450}}}, {3, 1, 4}},
      {_LAYOUT_DENTAL_CPR, false, true,
       {{3, {0, 0, 800, 450}}, {1, {800, 0, 800, 450}}, {0, {0, 450, 800, 450}}, {4, {800, 450, 800, 450}}},
       {0, 1, 3, 4}},
      {_LAYOUT_DENTAL_CPR, false, false,
       {{0, {0, 0, 800, 450}}, {1, {800, 0, 800, 450}}, {4, {0, 450, 1600, 450}}}, {0, 1, 4}},
      {_LAYOUT_IMPLANT_SLIDES, false, false,
       {{0, {0, 0, 800, 450}}, {1, {800, 0, 800, 450}}, {4, {0, 450, 1600, 450}}}, {0, 1, 4}},
      {_LAYOUT_CUSTOM_CPR, false, true,
       {{0, {0, 0, 800, 337}}, {3, {800, 0, 800, 337}}, {1, {0, 337, 800, 337}}, {2, {800, 337, 800, 337}},
        {4, {0, 675, 1600, 225}}},
       {0, 1, 2, 3, 4}},
      {_LAYOUT_CUSTOM_CPR, false, false,
       {{0, {0, 0, 800, 675}}, {1, {800, 0, 800, 337}}, {2, {800, 337, 800, 337}}, {4, {0, 675, 1600, 225}}},
       {0, 1, 2, 4}},
      {_LAYOUT_AIRWAYS, false, true,
       {{2, {0, 0, 800, 600}}, {4, {0, 600, 1600, 300}}, {0, {800, 0, 800, 300}}, {3, {800, 300, 800, 300}}},
       {0, 2, 3, 4}},
      {_LAYOUT_AIRWAYS, false, false,
       {{2, {0, 0, 800, 600}}, {4, {0, 600, 1600, 300}}, {0, {800, 0, 800, 600}}}, {0, 2, 4}},
      {_LAYOUT_TMJ, false, false,
       {{1, {0, 0, 400, 450}}, {3, {400, 0, 400, 450}}, {8, {800, 0, 400, 450}}, {6, {1200, 0, 400, 450}},
        {2, {0, 450, 400, 450}}, {0, {400, 450, 400, 450}}, {5, {800, 450, 400, 450}}, {7, {1200, 450, 400, 450}}},
       {0, 1, 2, 3, 5, 6, 7, 8}},
      {_LAYOUT_CEPHALOMETRY, false, false,
       {{2, {0, 0, 533, 900}}, {0, {533, 0, 533, 450}}, {3, {533, 450, 533, 450}}, {1, {1066, 0, 533, 900}}},
       {0, 1, 2, 3}},
      // The trimming wizard is always the grid; 23 follows the big-window choice like type 2.
      {_WIZARD_TRIM_VOLUME, true, false,
       {{0, {0, 0, 800, 450}}, {1, {0, 450, 800, 450}}, {2, {800, 450, 800, 450}}, {3, {800, 0, 800, 450}}},
       {0, 1, 2, 3}},
      {23, true, false, {{0, {0, 0, 1066, 900}}, {1, {1066, 0, 533, 300}}}, {0, 1, 2, 3}},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " enlarged " << c.enlarged << " 3D " << c.show3D);
    // The type 2 rows are written against the framed rectangle; the other rows assume an origin of
    // 0, 0.
    const TWorkRect& work = c.type == _LAYOUT_3D ? framed : central;
    const TViewGrid grid = ArrangeViewGrid(c.type, work, {c.enlarged, c.show3D, QuarterHeight(QSize(1600, 900))});
    for (const auto& [position, rect] : c.rects) {
      SCOPED_TRACE(testing::Message() << "window " << position);
      // The rectangle is optional, so its presence is asserted before it is dereferenced. A
      // failure here ends the whole test, and the rows after it do not run.
      ASSERT_TRUE(grid.rects[position].has_value());
      EXPECT_EQ(*grid.rects[position], rect);
    }
    // Walking through all positions catches a window that is shown although the row does not list
    // it, as well as one that is missing.
    for (int p = 0; p < kArrangedWindows; ++p) {
      const bool expectShown = std::find(c.shown.begin(), c.shown.end(), p) != c.shown.end();
      EXPECT_EQ(grid.shown[p], expectShown) << "window " << p;
    }
  }
}

// Every grid stays inside its work rectangle and its windows overlap by at most the one pixel
// truncation can cost, for any central size.
TEST(ArrangeGeometry, GridsStayInsideTheWorkRectangleWithoutOverlap) {
  const TLayoutType types[] = {_LAYOUT_3D, _LAYOUT_MPR, _LAYOUT_DRAW_PANORAMIC, _LAYOUT_DENTAL_CPR,
                               _LAYOUT_CUSTOM_CPR, _LAYOUT_AIRWAYS, _LAYOUT_IMPLANT_SLIDES, _LAYOUT_IMPLANT_ORTHO,
                               _LAYOUT_TMJ, _LAYOUT_CEPHALOMETRY, _WIZARD_TRIM_VOLUME, 23};
  // Apart from the first, these sizes are odd in both directions, so halving them leaves fractions
  // and brings out truncation errors that 1600 x 900 would hide.
  const QSize centrals[] = {{1600, 900}, {1917, 1001}, {3833, 2011}, {333, 211}};
  for (const QSize& central : centrals)
    for (const TLayoutType type : types)
      for (const bool enlarged : {false, true})
        for (const bool with3D : {false, true}) {
          SCOPED_TRACE(testing::Message() << central.width() << "x" << central.height() << " type " << type
                                          << " enlarged " << enlarged << " 3D " << with3D);
          // The origin is fractional on purpose, while the far corner still meets the central
          // area's: 7.5 + (1600 - 7.5) = 1600.
          const TWorkRect work{7.5, 13.25, central.width() - 7.5, central.height() - 13.25};
          const TViewGrid grid = ArrangeViewGrid(type, work, {enlarged, with3D, QuarterHeight(central)});
          // The origin is truncated to 7, 13 and one spare pixel is allowed at the far edges. For
          // 1600 x 900 the bounds run from x 7 to 1600 inclusive, one column past the last one of
          // the area.
          const QRect bounds(7, 13, central.width() - 7 + 1, central.height() - 13 + 1);
          std::vector<QRect> placed;
          for (const auto& rect : grid.rects)
            if (rect) placed.push_back(*rect);
          // Without a minimum, a grid that placed nothing would pass the checks below, as their
          // loops would have nothing to visit.
          ASSERT_GE(placed.size(), 3u);
          for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_TRUE(bounds.contains(placed[i])) << i;
            EXPECT_GT(placed[i].width(), 0);
            EXPECT_GT(placed[i].height(), 0);
            for (size_t j = i + 1; j < placed.size(); ++j) {
              const QRect both = placed[i] & placed[j];
              // Neighbours that merely touch have an empty intersection. An overlap is accepted
              // when it is at most one pixel thick in one direction, however long it is in the
              // other.
              EXPECT_TRUE(both.isEmpty() || both.width() <= 1 || both.height() <= 1) << i << " and " << j;
            }
          }
        }
}

// Both options are switched on here, so neither the big-window choice nor the 3D option may bring
// a view into these layouts.
TEST(ArrangeGeometry, LayoutsWithoutViewsPlaceNoWindow) {
  for (const TLayoutType type : {0, 1, 8, 14, 18, 24, 25, 26, 35, 52}) {
    const TViewGrid grid = ArrangeViewGrid(type, StartWorkRect(QSize(1600, 900)), {true, true, 225});
    for (int p = 0; p < kArrangedWindows; ++p) {
      EXPECT_FALSE(grid.rects[p].has_value()) << "type " << type;
      EXPECT_FALSE(grid.shown[p]) << "type " << type;
    }
  }
}

// The guide-marker steps keep the panoramic layout's views: the cross section to place a marker
// on, the panorama to move it along, the axial view (and the 3D view when the layouts show it).
TEST(ArrangeGeometry, GuideMarkerStepsShowThePanoramicLayoutsViews) {
  const TWorkRect work = StartWorkRect(QSize(1600, 900));
  for (const TLayoutType type : {_WIZARD_SORBELIX_MARKERS, _WIZARD_SORBELIX_PINS})
    for (const bool with3D : {false, true}) {
      // The expected grid is computed rather than written out, so a change to the panoramic layout
      // carries over to the marker steps without touching this test.
      const TViewGrid panoramic = ArrangeViewGrid(_LAYOUT_DENTAL_CPR, work, {false, with3D, 225});
      const TViewGrid grid = ArrangeViewGrid(type, work, {false, with3D, 225});
      for (int p = 0; p < kArrangedWindows; ++p) {
        // Optionals are compared, so a position that is empty in both grids counts as equal.
        EXPECT_EQ(grid.rects[p], panoramic.rects[p]) << "type " << type << " position " << p;
        EXPECT_EQ(grid.shown[p], panoramic.shown[p]) << "type " << type << " position " << p;
      }
      // Two empty grids would also be equal, so this makes sure the views needed for placing a
      // marker are really there.
      EXPECT_TRUE(grid.shown[1] && grid.shown[4]) << "the cross section and the panorama";
    }
}

TEST(ArrangeGeometry, ViewerFrameCutsStripAndSidePanel) {
  // The work rectangle starts below the strip, at 5 + 88 = 93, and right of the side panel, at
  // 260, which leaves 1600 - 260 = 1340 of the width.
  const TWorkRect r = CutViewerFrame(StartWorkRect(QSize(1600, 1000)), QRect(0, 5, 1600, 88), QRect(0, 93, 260, 900));
  EXPECT_DOUBLE_EQ(r.left, 260);
  EXPECT_DOUBLE_EQ(r.top, 93);
  EXPECT_DOUBLE_EQ(r.width, 1340);
  EXPECT_DOUBLE_EQ(r.height, 912);
}

// The styles are requested for the doubled screen, yet gap and reserve are expected in design
// pixels, 20 and not 40. Scaling is left to ArrangeWizardFrame; doing it here too would apply it
// twice.
TEST(ArrangeGeometry, WizardFrameStylesPerType) {
  struct Case {
    TLayoutType type;
    bool scaled;
    int gap;
    int reserve;
  } const cases[] = {
      {_WIZARD_DENTAL_VOLUME, true, 20, 60},  {_WIZARD_DENTAL_PANORAMIC, false, 20, 80},
      {_WIZARD_DENTAL_EDIT_CPR, false, 10, 60}, {_WIZARD_DENTAL_NERVE, false, 10, 60},
      {_WIZARD_STL_REGISTRATION, true, 20, 60}, {_WIZARD_GENERATE_SURFACE, false, 20, 60},
      {_WIZARD_FINISH, false, 20, 60},        {_WIZARD_CUT_SCAN, true, 20, 60},
      {_WIZARD_TEETH_LIBRARY, true, 20, 60},  {_WIZARD_CREATE_TRAY, false, 20, 60},
      {_CAD_PROJECT_SETUP, false, 20, 60},    {_CAD_INLAY_ONLAY, false, 20, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const TWizardFrameStyle style = WizardFrameStyleFor(c.type, kUHD);
    EXPECT_EQ(style.scaled, c.scaled);
    EXPECT_EQ(style.gap, c.gap);
    EXPECT_EQ(style.reserve, c.reserve);
  }
}

// The fixed frame keeps its 10-pixel margins on every screen; the scaled one doubles them with the
// screen, and both double the strip's height, the side panel's width, the gap and the reserve.
TEST(ArrangeGeometry, WizardFrameOnBothScreens) {
  // QRect's right() and bottom() name the last pixel inside, one less than left + width or top +
  // height. That is why the Full HD side panel starts at 109: the strip's bottom() is 99, plus 10.
  // The work rectangle's left edge follows in the same way, 249 + 10 = 259. The panoramic step's
  // larger reserve costs width and not height: 1900 - 240 - 40 = 1620, against 1630 for the
  // others.
  struct Case {
    TScreenScale screen;
    QSize central;
    TLayoutType type;
    QRect strip;
    QRect side;
    TWorkRect work;
  } const cases[] = {
      {kFullHD, {1900, 1000}, _WIZARD_FINISH, {10, 10, 1880, 90}, {10, 109, 240, 880}, {259, 109, 1630, 880}},
      {kUHD, {3800, 2000}, _WIZARD_FINISH, {10, 10, 3780, 180}, {10, 209, 480, 1760}, {509, 209, 3260, 1760}},
      {kFullHD, {1900, 1000}, _WIZARD_DENTAL_VOLUME, {10, 10, 1880, 90}, {10, 109, 240, 880}, {259, 109, 1630, 880}},
      {kUHD, {3800, 2000}, _WIZARD_DENTAL_VOLUME, {20, 20, 3760, 180}, {20, 219, 480, 1760}, {519, 219, 3260, 1760}},
      {kUHD, {3800, 2000}, _WIZARD_DENTAL_EDIT_CPR, {10, 10, 3780, 180}, {10, 199, 480, 1760}, {509, 199, 3260, 1760}},
      {kFullHD, {1900, 1000}, _WIZARD_DENTAL_PANORAMIC, {10, 10, 1880, 90}, {10, 109, 240, 880}, {259, 109, 1620, 880}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.width << " type " << c.type);
    const TWizardFrame f = ArrangeWizardFrame(StartWorkRect(c.central), c.screen, WizardFrameStyleFor(c.type, c.screen));
    EXPECT_EQ(f.strip, c.strip);
    EXPECT_EQ(f.sidePanel, c.side);
    EXPECT_DOUBLE_EQ(f.work.left, c.work.left);
    EXPECT_DOUBLE_EQ(f.work.top, c.work.top);
    EXPECT_DOUBLE_EQ(f.work.width, c.work.width);
    EXPECT_DOUBLE_EQ(f.work.height, c.work.height);
  }
}

// The strip is fixed at the viewer toolbar's 88 pixels: the frame follows the strip it really got,
// so only the gap and the bottom reserve grow with the screen.
TEST(ArrangeGeometry, WizardFrameFollowsTheStripsFixedHeight) {
  for (const TScreenScale& screen : {kFullHD, kUHD}) {
    const int k = screen.width / 1920;
    TWizardFrameStyle style = WizardFrameStyleFor(_WIZARD_FINISH, screen);
    // The cap has to be set before arranging, because the side panel and the work rectangle are
    // placed from the height the strip ends up with. Uncapped, the strip would be 90 or 180 high.
    style.stripMaxHeight = 88;
    // The central area is the same for both screens, so any difference between the two results
    // comes from the scale factor.
    const TWizardFrame f = ArrangeWizardFrame(StartWorkRect({1900, 1000}), screen, style);
    EXPECT_EQ(f.strip, QRect(10, 10, 1880, 88));
    // The strip's last row is 10 + 88 - 1 = 97. With k = 1 the panel starts at 107 and is 882
    // high; with k = 2 it starts at 117 and is 852 high.
    EXPECT_EQ(f.sidePanel, QRect(10, 97 + 10 * k, 240 * k, 1000 - 88 - 30 * k));
  }
}

// The step panels, the CAD wizard widget and the buttons double their scaled sizes on the doubled
// screen.
TEST(ArrangeGeometry, StepPanelsAndButtonsScaleWithTheScreen) {
  const TWizardFrame hd = ArrangeWizardFrame(StartWorkRect({1900, 1000}), kFullHD, WizardFrameStyleFor(35, kFullHD));
  const TWizardFrame uhd = ArrangeWizardFrame(StartWorkRect({3800, 2000}), kUHD, WizardFrameStyleFor(35, kUHD));

  // The inset is 10 design pixels on each side and 40 from the top: 10 + 10 = 20, 109 + 40 = 149
  // and 240 - 20 = 220. On the doubled screen the frame's own margin stays 10, so x is 10 + 20 =
  // 30 and not 40.
  EXPECT_EQ(CADWizardPanelRect(hd.sidePanel, hd.work.top, kFullHD), QRect(20, 149, 220, 700));
  EXPECT_EQ(CADWizardPanelRect(uhd.sidePanel, uhd.work.top, kUHD), QRect(30, 289, 440, 1400));

  // The undercut panel is four fifths of 700 design pixels on every screen size, scaled once.
  const TUndercutPanels u1 = UndercutStepPanels(hd.work, hd.sidePanel.left(), hd.sidePanel.width(), kFullHD);
  EXPECT_EQ(u1.undercut, QRect(20, 179, 220, 560));
  EXPECT_EQ(u1.toolPanel, QRect(20, 553, 220, 190));
  EXPECT_EQ(u1.freeModellation, QRect(20, 747, 220, 100));
  const TUndercutPanels u2 = UndercutStepPanels(uhd.work, uhd.sidePanel.left(), uhd.sidePanel.width(), kUHD);
  EXPECT_EQ(u2.undercut, QRect(30, 349, 440, 1120));
  EXPECT_EQ(u2.toolPanel, QRect(30, 1098, 440, 380));
  EXPECT_EQ(u2.freeModellation, QRect(30, 1487, 440, 200));

  const TGuidePanels g1 = GuideStepPanels(hd.work, 10, 240, kFullHD);
  EXPECT_EQ(g1.guide, QRect(20, 179, 220, 467));
  EXPECT_EQ(g1.toolPanel, QRect(20, 545, 220, 357));
  // The height is two thirds of 700 design pixels, rounded after scaling: 1400 * 2 / 3 = 933.33
  // gives 933, whereas doubling the rounded 467 would give 934.
  EXPECT_EQ(GuideStepPanels(uhd.work, 10, 480, kUHD).guide.size(), QSize(440, 933));

  const TViewButtonSizes b1 = ViewButtonSizes(kFullHD);
  const TViewButtonSizes b2 = ViewButtonSizes(kUHD);
  EXPECT_EQ(b1.paneButton, QSize(32, 32));
  EXPECT_EQ(b1.headButton, QSize(24, 24));
  EXPECT_EQ(b1.navigationHeight, 32);
  EXPECT_EQ(b2.paneButton, QSize(64, 64));
  EXPECT_EQ(b2.headButton, QSize(48, 48));
  EXPECT_EQ(b2.navigationHeight, 64);
}

TEST(ArrangeGeometry, DentalWizardLabelBorderPanels) {
  // This is the panoramic step's work rectangle, 10 pixels narrower than the other steps'. The two
  // columns of 810 with 10 between them use up those pixels again: the right one starts at 259 +
  // 810 + 10 = 1079 and ends at 1889, as the maximised panel does.
  const TWorkRect work{259, 109, 1620, 880};
  const std::array<QRect, 3> three = DentalPanoramicPanels(work);
  EXPECT_EQ(three[0], QRect(259, 109, 810, 435));
  EXPECT_EQ(three[1], QRect(259, 555, 810, 434));
  EXPECT_EQ(three[2], QRect(1079, 109, 810, 880));
  // A maximised window's panel is 10 pixels wider than the work rectangle.
  EXPECT_EQ(DentalPanoramicMaximisedPanel(work), QRect(259, 109, 1630, 880));

  const TWorkRect split{259, 109, 1630, 880};
  // The last argument is the bottom row of the lower panel. Normally the upper panel gets two
  // thirds of the height less 5, 586.67 - 5 cut to 581; maximised it gets half less 5, 435.
  const TSplitPanels normal = DentalSplitPanels(split, false, 988);
  EXPECT_EQ(normal.upper, QRect(259, 109, 1630, 581));
  EXPECT_EQ(normal.lower, QRect(QPoint(259, 701), QPoint(1889, 988)));
  const TSplitPanels maximised = DentalSplitPanels(split, true, 988);
  EXPECT_EQ(maximised.upper, QRect(259, 109, 1630, 435));
  EXPECT_EQ(maximised.lower.top(), 555);
}

TEST(ArrangeGeometry, RegistrationHeightsFollowTheFlags) {
  const TWorkRect work{259, 109, 1630, 880};
  struct Case {
    bool half;
    bool reference;
    int a;
    int b;
  } const cases[] = {{false, false, 823, 157}, {true, false, 823, 157}, {false, true, 587, 293}, {true, true, 440, 440}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "half " << c.half << " reference " << c.reference);
    const TRegistrationGeometry g = ArrangeRegistration(work, kFullHD, 240, c.half, c.reference);
    EXPECT_EQ(g.upperHeight, c.a);
    EXPECT_EQ(g.lowerHeight, c.b);
    EXPECT_EQ(g.superposition, QRect(259, 109 + c.a + 5, 1630, c.b - 5));
    EXPECT_EQ(g.matchingWidget, QRect(259, 109, 815, c.a));
    EXPECT_EQ(g.referenceScan, QRect(1074, 109, 815, c.a - 5));
  }
  // Neither flag: 157 - sy(5) high, from T + H - 57 + sy(5).
  const TRegistrationGeometry g = ArrangeRegistration(work, kFullHD, 240, false, false);
  EXPECT_EQ(g.superposition.top(), 109 + 880 - 57 + 5);
  EXPECT_EQ(g.matchingPanel, QRect(10, 169, 240, 750));
  // The work rectangle is unchanged here, so just the panel's own offsets double: 109 + 60 = 169
  // becomes 109 + 120 = 229, and the height 750 becomes 1500.
  EXPECT_EQ(ArrangeRegistration(work, kUHD, 480, true, true).matchingPanel, QRect(20, 229, 480, 1500));

  // The slices are a third of 1628 wide, cut to 542, with one free pixel between them: 260 + 542 +
  // 1 = 803. The last one runs to the work rectangle's right edge, 259 + 1630 = 1889, and so is
  // 543 wide.
  const std::array<QRect, 3> slices = RegistrationSliceWindows(QRect(260, 940, 1628, 140), work);
  EXPECT_EQ(slices[0], QRect(260, 940, 542, 140));
  EXPECT_EQ(slices[1], QRect(803, 940, 542, 140));
  EXPECT_EQ(slices[2], QRect(1346, 940, 543, 140));
}

TEST(ArrangeGeometry, SurfaceLayoutSplitsThe3DPanelFromTheTwoViews) {
  const TSurfaceGeometry g = ArrangeSurface(TWorkRect{259, 109, 1630, 880}, kFullHD, 240);
  EXPECT_EQ(g.panel3D, QRect(259, 109, 1630, 440));
  // The lower area starts 10 pixels under the 3D panel, 109 + 440 + 10 = 559, and gives up the
  // same 10 in height.
  EXPECT_EQ(g.specialMode, QRect(259, 559, 1630, 430));
  EXPECT_EQ(g.generatePanel, QRect(10, 149, 240, 700));
  EXPECT_EQ(g.divider, QRect(1074, 592, 1, 394));
  // On a screen of another shape the vertical scale moves x and the horizontal one moves y.
  const TViewCentre c = SurfaceViewCentre(QSize(1630, 440), TScreenScale{3840, 1080});
  // The factors are 2 across and 1 down, so x is inset by 10 * 1 and y by 10 * 2, leaving 1630 -
  // 20 = 1610 and 440 - 40 = 400. With equal factors the test could not tell the axes apart.
  EXPECT_EQ(c.rect, QRectF(10, 20, 1610, 400));
  EXPECT_DOUBLE_EQ(c.x, 0.5);
}

TEST(ArrangeGeometry, ViewCentreFallbackIsTheWorkRectanglesCentreOnTheScreen) {
  const TViewCentre c = WizardViewCentre(TWorkRect{260.5, 110, 1640, 880}, kFullHD);
  EXPECT_EQ(c.rect, QRectF(260, 110, 1640, 880));
  // The rectangle drops the half pixel but the centre keeps it, 820 + 260.5. The result is a
  // screen position with 0 in the middle and 1 at the edge, and x has its sign turned while y has
  // not: here about -0.126 and 0.037.
  EXPECT_DOUBLE_EQ(c.x, -((820 + 260.5) / 1920.0 - 0.5) * 2);
  EXPECT_DOUBLE_EQ(c.y, ((440 + 110 + 10) / 1080.0 - 0.5) * 2);
}

TEST(ArrangeGeometry, ViewerToolbarGroupEndsAtTheStripsRightEdge) {
  // The group is laid out from the right: the second button starts at 1890 - 50 = 1840, the first
  // at 1840 - 10 - 100 = 1730, and the container fills the strip up to 5 pixels before that.
  const TToolbarGroup g = ViewerToolbarGroup(QRect(10, 10, 1880, 90), 100, 50, kFullHD);
  EXPECT_EQ(g.second, QRect(1840, 10, 50, 90));
  EXPECT_EQ(g.second.right(), 1889);
  EXPECT_EQ(g.first, QRect(1730, 10, 100, 90));
  EXPECT_EQ(g.container, QRect(10, 10, 1715, 90));
  const TToolbarGroup u = ViewerToolbarGroup(QRect(10, 10, 3780, 180), 200, 100, kUHD);
  // Both gaps double with the screen, 10 to 20 between the buttons and 5 to 10 before the
  // container. The button widths are passed in already doubled.
  EXPECT_EQ(u.first.left(), 3790 - 100 - 20 - 200);
  EXPECT_EQ(u.container.right(), u.first.left() - 10 - 1);
}

TEST(ArrangeGeometry, DockedImplantTableTakesTheHostsTopBand) {
  // The table keeps the host's left edge and width, and the host gives up exactly the table's
  // height: its top moves to 50 + 236 = 286 and 600 - 236 = 364 remain, with no gap between them.
  const TDockedTable d = DockImplantTable(QRect(100, 50, 800, 600), 236);
  EXPECT_EQ(d.host, QRect(100, 286, 800, 364));
  EXPECT_EQ(d.table, QRect(100, 50, 800, 236));
}

}  // namespace
