// The implant layouts' rectangles and the two strips over the view area, without widgets: a view
// area of 1920 x 1000 on a 1920 x 1080 screen and one twice its size on a 3840 x 2160 screen,
// with the tool strip held at the viewer toolbar's 88 pixels as the arrangement holds it.

#include "TImplantLayoutGeometry.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace vl::layout;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}
QT_END_NAMESPACE

namespace {

struct Screen {
  TScreenScale scale;
  QSize central;
};
const Screen kFullHD{{1920, 1080}, {1920, 1000}};
const Screen kUHD{{3840, 2160}, {3840, 2000}};

TStripFrame FrameOf(const Screen& s) {
  const TWizardFrame f = ImplantLayoutFrame(StartWorkRect(s.central), s.scale, 88);
  return TStripFrame{QRect(QPoint(0, 0), s.central), f.strip, f.sidePanel};
}

TEST(ImplantLayoutGeometry, FrameColumnAndSidePanelsOnBothScreens) {
  const struct Case {
    const Screen& screen;
    QRect strip, side;
    TWorkRect work;
    QRect slides;       // the viewer toolbar's buttons 100 and 60 wide
    QRect measurement;  // under a preview column ending at 557
    QRect implantPanel, sleevePanel;  // under a settings column ending at 557
  } cases[] = {
      {kFullHD, {10, 10, 1900, 88}, {10, 107, 240, 882}, {259, 107, 1400, 882}, {1740, 107, 170, 882},
       {10, 627, 235, 75}, {10, 677, 235, 353}, {10, 657, 235, 353}},
      {kUHD, {20, 20, 3800, 88}, {20, 127, 480, 1852}, {519, 127, 2800, 1852}, {3640, 127, 180, 1852},
       {20, 697, 470, 150}, {20, 797, 470, 741}, {20, 757, 470, 741}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen.scale.width);
    const TScreenScale& s = c.screen.scale;
    const TWizardFrame f = ImplantLayoutFrame(StartWorkRect(c.screen.central), s, 88);
    EXPECT_EQ(f.strip, c.strip);
    EXPECT_EQ(f.sidePanel, c.side);
    EXPECT_DOUBLE_EQ(f.work.left, c.work.left);
    EXPECT_DOUBLE_EQ(f.work.top, c.work.top);
    EXPECT_DOUBLE_EQ(f.work.width, c.work.width);
    EXPECT_DOUBLE_EQ(f.work.height, c.work.height);
    const QRect column = SlidesColumn(c.screen.central.width(), SlidesColumnWidth(100, 60, s), f.sidePanel, s);
    EXPECT_EQ(column, c.slides);
    EXPECT_EQ(column.right(), c.screen.central.width() - s.sx(10) - 1) << "sx(10) from the right edge";
    EXPECT_EQ(ChangeMeasurementRect(557, s), c.measurement);
    EXPECT_EQ(ImplantStagePanelRect(false, 557, f.work.height, s), c.implantPanel);
    EXPECT_EQ(ImplantStagePanelRect(true, 557, f.work.height, s), c.sleevePanel);
  }
}

TEST(ImplantLayoutGeometry, StripsCollapseOpenAndEnlarge) {
  const struct Case {
    const Screen& screen;
    QRect collapsed, normal, enlarged;            // the cross-section strip, modes 0, 1, 2
    QRect panoramaOpen, panoramaClosed;           // a Back/Next widget 40 or 80 high
    int backNext;
  } cases[] = {
      {kFullHD, {260, 937, 1650, 51}, {260, 558, 1650, 431}, {260, 408, 1650, 581}, {260, 639, 1297, 350},
       {260, 948, 1297, 41}, 40},
      {kUHD, {520, 1876, 3300, 102}, {520, 1073, 3300, 906}, {520, 923, 3300, 1056}, {520, 1249, 2593, 730},
       {520, 1898, 2593, 81}, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen.scale.width);
    const TScreenScale& s = c.screen.scale;
    const TStripFrame f = FrameOf(c.screen);
    const QRect collapsed = *CrossSectionStripRect(0, f, s);
    const QRect normal = *CrossSectionStripRect(1, f, s);
    const QRect enlarged = *CrossSectionStripRect(2, f, s);
    EXPECT_EQ(collapsed, c.collapsed);
    EXPECT_EQ(normal, c.normal);
    EXPECT_EQ(enlarged, c.enlarged);
    // The collapsed strip is sy(51) high and ends one pixel above the side panel's bottom; the
    // enlarged one rises by exactly 150 pixels whatever the screen.
    EXPECT_EQ(collapsed.height(), s.sy(51));
    EXPECT_EQ(collapsed.bottom(), f.sidePanel.bottom() - 1);
    EXPECT_EQ(normal.top() - enlarged.top(), 150);
    EXPECT_EQ(normal.bottom(), enlarged.bottom());
    for (const int other : {-1, 3, 9}) EXPECT_FALSE(CrossSectionStripRect(other, f, s).has_value()) << other;
    // The 3D view centres on what the strip leaves above it, sy(11) clear of it.
    const TViewCentre centre = CrossSectionStripCentre(f, normal, s);
    EXPECT_EQ(static_cast<int>(centre.rect.bottom()) + s.sy(11), normal.top());
    EXPECT_EQ(centre.rect.width(), normal.width());

    const QRect open = PanoramicStripRect(true, f, c.backNext, s);
    const QRect closed = PanoramicStripRect(false, f, c.backNext, s);
    EXPECT_EQ(open, c.panoramaOpen);
    EXPECT_EQ(closed, c.panoramaClosed);
    EXPECT_EQ(closed.height(), c.backNext + 1);
    EXPECT_EQ(open.bottom(), f.sidePanel.bottom());
    EXPECT_EQ(PanoramicFreeHeight(false, f, 0, open, s), open.top() - s.sy(10));
  }
}

TEST(ImplantLayoutGeometry, SuperpositionTakesTheRightThirdLessTheGap) {
  const struct Case {
    QRect panel3D, kept, superposition;
  } cases[] = {
      {{0, 0, 1920, 1000}, {0, 0, 1270, 1000}, {1279, 0, 641, 1000}},
      {{259, 107, 1400, 882}, {259, 107, 923, 882}, {1191, 107, 468, 882}},
  };
  for (const Case& c : cases) {
    const TSuperpositionSplit split = SplitForSuperposition(c.panel3D);
    EXPECT_EQ(split.panel3D, c.kept);
    EXPECT_EQ(split.superposition, c.superposition);
    EXPECT_EQ(split.superposition.left() - split.panel3D.right(), 10);
    EXPECT_EQ(split.superposition.right(), c.panel3D.right());
  }
}

TEST(ImplantLayoutGeometry, StripTitleFollowsTypeAndCount) {
  const struct Case {
    int type, count;
    const char* title;
  } cases[] = {{9, 3, "2D VIEW SLIDES"}, {9, 5, "2D VIEW SLIDES"}, {9, 0, "kept"},
               {10, 0, "ORTHO VIEW"},    {10, 3, "kept"},          {10, 5, "kept"}};
  for (const Case& c : cases)
    EXPECT_EQ(CrossSectionStripTitle(c.type, c.count, "kept"), c.title) << c.type << " " << c.count;
}

}  // namespace
