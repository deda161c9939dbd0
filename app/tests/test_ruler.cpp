// The scale bar of the 2D views: its length rule, its label and what it draws.

#include <gtest/gtest.h>

#include <QImage>
#include <QLocale>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "TBitmap.h"
#include "TRuler.h"
#include "TestSupport.h"

namespace {

// Draws a TRuler on a grey bitmap and reads the pixels back, so that white, black and unchanged
// pixels can be told apart. The two rule tests call the static BarLength and Label without a
// surface. The others go through the fixture: Make builds the surface and its ruler, Draw paints,
// and LastRightEnd, Rect, the painter's font or the image show the result. Expected positions
// follow from margins of 10 pixels at the left and the bottom.
const QColor kGrey(128, 128, 128);

// The limits 160 and 96 lie 32 on either side of the grey's 128, so a slightly blended pixel
// passes neither. Blue is ignored.
bool Brighter(const QColor& c) { return c.red() > 160 && c.green() > 160; }
bool Darker(const QColor& c) { return c.red() < 96 && c.green() < 96; }
bool Untouched(const QColor& c) { return c == kGrey; }

// A grey surface of the given size with a ruler on it.
class RulerTest : public ::testing::Test {
 protected:
  void SetUp() override { vltest::App(); }

  // The grey goes on first because the predicates compare against it. A second call within a test,
  // as in SpanRules, replaces both surface and ruler.
  void Make(int w, int h) {
    surface_ = std::make_unique<TBitmap>(w, h);
    surface_->FillRect(0, 0, w, h, kGrey);
    ruler_ = std::make_unique<TRuler>(surface_.get());
    ruler_->SetFont(QFont("DejaVu Sans", 9));
  }

  QImage Image() const { return surface_->toImage().convertToFormat(QImage::Format_ARGB32); }

  // Pixels of r outside the image are not counted. QRect's bottom and right are inclusive, hence
  // the <= in both loops.
  static int Count(const QImage& img, const QRect& r, const std::function<bool(const QColor&)>& f) {
    int n = 0;
    const QRect area = r.intersected(img.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) n += f(img.pixelColor(x, y)) ? 1 : 0;
    }
    return n;
  }

  // Declared before ruler_, so at the end of a test the ruler, which was given this raw pointer,
  // is destroyed first.
  std::unique_ptr<TBitmap> surface_;
  std::unique_ptr<TRuler> ruler_;
};

}  // namespace

// The bar takes the largest step strictly below the span: 20 gives 10, while 20.0001 gives 20.
// Outside the series the span itself comes back, as for 0.05, which has no smaller step, and for
// 990.5.
TEST(RulerRules, BarLengthSeries) {
  struct Case {
    double span, length;
  };
  const Case cases[] = {
      {0.05, 0.05},  {0.1, 0.05},    {0.1000001, 0.1},
      {0.2, 0.1},    {0.5, 0.2},     {1, 0.5},
      {2, 1},        {2.0001, 2},    {5, 2},
      {10, 5},       {10.5, 10},     {20, 10},
      {20.0001, 20}, {50, 40},       {985, 980},
      {990, 980},    {990.5, 990.5}, {200 / 0.15, 200 / 0.15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.span);
    EXPECT_DOUBLE_EQ(TRuler::BarLength(c.span), c.length);
  }
}

TEST(RulerRules, LabelUnitsAndPaddingInTheCLocale) {
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  struct Case {
    double length;
    const char* label;
  };
  const Case cases[] = {
      {40, "  40.0 mm"},         {10, "  10.0 mm"},     {0.5, "   0.5 mm"}, {0.05, "  0.05 mm"},
      {100, "  10.0 cm"},        {200, "  20.0 cm"},    {980, "  98.0 cm"}, {1000, "  10.0 dm"},
      {200 / 0.15, "  13.3 dm"}, {123456, "1234.6 dm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(TRuler::Label(c.length), c.label);
  }
  // The default locale is process-wide, so it is put back for the tests that follow.
  QLocale::setDefault(previous);
}

TEST_F(RulerTest, ConstructionDefaults) {
  Make(300, 200);
  EXPECT_EQ(ruler_->Rect(), QRect(QPoint(0, 0), QPoint(299, 199)));
  EXPECT_EQ(ruler_->Color(), QColor(Qt::white));
  EXPECT_EQ(ruler_->LineSwitch(), 0.0);
  EXPECT_EQ(ruler_->LastRightEnd(), 0.0);
  TRuler defaults(surface_.get());
  EXPECT_EQ(defaults.GetFont(), QFont());
  ruler_->SetFont(QFont("DejaVu Sans", 13));
  EXPECT_EQ(ruler_->GetFont().pointSize(), 13);
}

// A 1000-pixel view at 4 pixels per millimetre: a span of 50 mm gives a 40 mm bar, 160 pixels
// from x = 10 to x = 170 on the base line y = H - 10.
TEST_F(RulerTest, DrawsBarTicksAndLabelInTheLowerLeftCorner) {
  Make(1000, 300);
  ruler_->Draw(4.0, false, 0);
  EXPECT_EQ(ruler_->LastRightEnd(), 170.0);
  EXPECT_EQ(ruler_->Rect(), QRect(QPoint(10, 300 - 400 - 10), QPoint(170, 290)));
  EXPECT_EQ(surface_->Painter().font().family(), "DejaVu Sans");
  EXPECT_EQ(surface_->Painter().font().pointSize(), 9);

  const QImage img = Image();
  const int B = 290;
  const int T = surface_->TextHeight();
  ASSERT_GE(T / 4, 3) << "the ticks must be tall enough to be seen";

  // The base line: white just above B, its black shadow just below, nothing further up.
  for (const int x : {30, 50, 130, 160}) {
    SCOPED_TRACE(x);
    EXPECT_PRED1(Brighter, img.pixelColor(x, B - 1));
    EXPECT_PRED1(Darker, img.pixelColor(x, B + 1));
    EXPECT_PRED1(Untouched, img.pixelColor(x, B - 3));
  }
  // The bar ends at 170 (its shadow one pixel further).
  EXPECT_PRED1(Untouched, img.pixelColor(174, B - 1));
  EXPECT_PRED1(Untouched, img.pixelColor(5, B - 1));
  EXPECT_EQ(Count(img, QRect(QPoint(175, B - T), QPoint(999, 299)), Untouched),
            (999 - 175 + 1) * (299 - (B - T) + 1));

  // Ticks: the middle one at 10 + 160 / 2 = 90 rises T/4, the end ticks T/2, each with a black
  // shadow on its right.
  const int mid = B - 2;
  EXPECT_PRED1(Brighter, img.pixelColor(89, mid));
  EXPECT_PRED1(Darker, img.pixelColor(91, mid));
  EXPECT_PRED1(Untouched, img.pixelColor(86, mid));
  EXPECT_PRED1(Untouched, img.pixelColor(94, mid));
  EXPECT_PRED1(Untouched, img.pixelColor(89, B - T / 4 - 2));
  // One row below the top of the end ticks and well above the middle tick, which is why x = 89
  // must be untouched there.
  const int high = B - T / 2 + 1;
  EXPECT_PRED1(Brighter, img.pixelColor(9, high));
  EXPECT_PRED1(Darker, img.pixelColor(11, high));
  EXPECT_PRED1(Brighter, img.pixelColor(169, high));
  EXPECT_PRED1(Darker, img.pixelColor(171, high));
  EXPECT_PRED1(Untouched, img.pixelColor(89, high));
  EXPECT_PRED1(Untouched, img.pixelColor(169, B - T / 2 - 3));

  // The label '  40.0 mm' sits centred above the bar: black text with a white copy.
  const int w = surface_->TextWidth("  40.0 mm");
  const QRect label(90 - (w - 1) / 2 - 1, B - T - (T - 1) / 2 - 1, w + 1, T + 1);
  EXPECT_GT(Count(img, label, Darker), 0);
  EXPECT_GT(Count(img, label, Brighter), 0);
  QImage outside = img;
  for (int y = label.top(); y <= label.bottom(); ++y) {
    for (int x = label.left(); x <= label.right(); ++x) outside.setPixelColor(x, y, kGrey);
  }
  EXPECT_EQ(Count(outside, QRect(0, 0, 1000, B - T / 2 - 3), Untouched), 1000 * (B - T / 2 - 3));
}

TEST_F(RulerTest, ColourOfBarAndTicks) {
  Make(400, 100);
  ruler_->SetColor(Qt::red);
  ruler_->Draw(4.0, false, 0);
  // A fifth of 400 pixels is 20 mm, so the bar is 10 mm long, from x = 10 to 50 with its middle
  // tick at 30. Pixel (40, 89) is on the base line, clear of the ticks.
  const QColor c = Image().pixelColor(40, 89);
  EXPECT_GT(c.red(), 160);
  EXPECT_LT(c.green(), 96);
}

TEST_F(RulerTest, LineSwitchLeavesOnlyTheLabel) {
  Make(1000, 300);
  ruler_->SetLineSwitch(1.0);
  ruler_->Draw(4.0, false, 0);
  EXPECT_EQ(ruler_->LastRightEnd(), 0.0);
  EXPECT_EQ(ruler_->Rect(), QRect(QPoint(10, -110), QPoint(170, 290)));
  const QImage img = Image();
  EXPECT_EQ(Count(img, QRect(0, 285, 1000, 15), Untouched), 1000 * 15);
  EXPECT_GT(Count(img, QRect(0, 0, 200, 285), Darker), 0);
}

TEST_F(RulerTest, SpanRules) {
  struct Case {
    const char* name;
    int width;
    double pixelsPerMm;
    bool wholeWidth;
    double rightEnd;
  };
  // The right end is 10 plus the bar in pixels. For the whole width, 1000 / 4 = 250 mm gives a 240
  // mm bar, 960 pixels, hence 970.
  const Case cases[] = {
      {"a fifth of the view", 1000, 4.0, false, 170},
      // 1333.3 mm does not fit the series: the span itself, 200 pixels.
      {"beyond 990 mm", 1000, 0.15, false, 210},
      // A span of exactly 20 mm gives 10 mm, exactly 2 mm gives 1 mm.
      {"span exactly 20 mm", 500, 5.0, false, 60},
      {"span exactly 2 mm", 500, 50.0, false, 60},
      {"whole width", 1000, 4.0, true, 970},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.width, 200);
    ruler_->Draw(c.pixelsPerMm, c.wholeWidth, 0);
    EXPECT_EQ(ruler_->LastRightEnd(), c.rightEnd);
  }
}

TEST_F(RulerTest, LabelWidthReplacesANarrowFifth) {
  Make(30, 100);  // a fifth is 6 pixels, narrower than "10mm"
  ruler_->Draw(1.0, false, 0);
  const int textWidth = surface_->TextWidth("10mm");
  ASSERT_GT(textWidth, 10);
  // At 1 pixel per mm the text width is also the span in mm. A span of 6 would give a 5 mm bar
  // ending at 15; one above 10 ends at 20 or beyond.
  EXPECT_EQ(ruler_->LastRightEnd(), 10 + int(TRuler::BarLength(textWidth)));
  EXPECT_GT(ruler_->LastRightEnd(), 10 + TRuler::BarLength(6));
}

TEST_F(RulerTest, FontSizeValueScalesTheLabelFont) {
  Make(500, 200);
  ruler_->SetFont(QFont("DejaVu Sans", 9, QFont::Bold, true));
  // The value 240 gives 20 points and keeps only the family. The later draw with 0 shows that the
  // ruler's own bold italic font was not changed by it.
  ruler_->Draw(4.0, false, 240);
  const QFont f = surface_->Painter().font();
  EXPECT_EQ(f.family(), "DejaVu Sans");
  EXPECT_EQ(f.pointSize(), 20);
  EXPECT_EQ(f.weight(), QFont::Normal);
  EXPECT_FALSE(f.italic());
  ruler_->Draw(4.0, false, 0);
  EXPECT_EQ(surface_->Painter().font().pointSize(), 9);
  EXPECT_EQ(surface_->Painter().font().weight(), QFont::Bold);
  EXPECT_TRUE(surface_->Painter().font().italic());
}

TEST_F(RulerTest, UnusableZoomDrawsNothing) {
  Make(300, 100);
  const QImage before = Image();
  // NaN compares false with everything, so a test for zoom <= 0 would let it pass. 1e-320 is
  // positive and finite, yet a fifth of the view, 60 pixels, divided by it overflows to infinity.
  for (const double zoom : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(), 1e-320}) {
    SCOPED_TRACE(zoom);
    ruler_->Draw(zoom, false, 0);
    EXPECT_EQ(Image(), before);
    EXPECT_EQ(ruler_->LastRightEnd(), 0.0);
  }
}
