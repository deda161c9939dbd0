// The off-screen drawing surface, checked by the pixels it draws.

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cmath>
#include <functional>
#include <vector>

#include "TBitmap.h"
#include "TestSupport.h"

namespace {

// Each colour is opaque, and the grey background differs from the three drawing colours in every
// channel. An untouched pixel can therefore be told from a drawn one by exact comparison, and a
// single channel is enough to recognise red, green or blue.
const QColor kGrey(128, 128, 128);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);

// The tests draw on a surface from Surface(), take a snapshot with Image() and probe it with At()
// or Count(). The snapshot does not follow later drawing, so it has to be taken after the last
// call under test.
class TBitmapTest : public ::testing::Test {
 protected:
  // QPixmap and the font classes need a running Qt application object, so it is requested before
  // each test body.
  void SetUp() override { vltest::App(); }

  // A surface filled with one colour (QPixmap::fill is not allowed while the painter is open).
  static std::unique_ptr<TBitmap> Surface(int w, int h, const QColor& bg) {
    auto bm = std::make_unique<TBitmap>(w, h);
    bm->FillRect(0, 0, w, h, bg);
    return bm;
  }

  // One fixed pixel format lets whole snapshots be compared with ==, whatever format the pixmap
  // uses internally.
  static QImage Image(const TBitmap& bm) {
    return bm.toImage().convertToFormat(QImage::Format_ARGB32);
  }

  static QColor At(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

  // The tolerance is inclusive and applies to each channel on its own; alpha is not compared.
  static bool Near(const QColor& a, const QColor& b, int tol) {
    return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
           std::abs(a.blue() - b.blue()) <= tol;
  }

  // Counts the pixels of a region that satisfy a test.
  static int Count(const QImage& img, const QRect& r, const std::function<bool(const QColor&)>& f) {
    int n = 0;
    // Clipping to the image keeps pixelColor() within valid coordinates. A region wholly outside
    // gives an empty rectangle, the loops do not run and the count is 0. QRect's bottom() and
    // right() are the last row and column inside, hence the <= in the loops.
    const QRect area = r.intersected(img.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) n += f(img.pixelColor(x, y)) ? 1 : 0;
    }
    return n;
  }
};

// Near is a protected static member of the fixture, so the macro works only inside TEST_F bodies
// of TBitmapTest. On failure the arguments are evaluated again for the message, so they should
// have no side effects. The QColor() wrapper also admits a Qt::GlobalColor as the expected value.
#define EXPECT_COLOR_NEAR(actual, expected, tol)                    \
  EXPECT_PRED3(Near, actual, expected, tol)                         \
      << "actual " << (actual).name().toStdString() << " expected " \
      << QColor(expected).name().toStdString()

}  // namespace

TEST_F(TBitmapTest, ConstructionOpensThePainterWithHints) {
  TBitmap bm(40, 30);
  EXPECT_EQ(bm.width(), 40);
  EXPECT_EQ(bm.height(), 30);
  // This one is an ASSERT because the hints and the device below mean nothing on a painter that is
  // not open.
  ASSERT_TRUE(bm.Active());
  EXPECT_TRUE(bm.Painter().testRenderHint(QPainter::Antialiasing));
  EXPECT_TRUE(bm.Painter().testRenderHint(QPainter::SmoothPixmapTransform));
  // The painter must target the surface itself, not a copy, or the drawing would never reach the
  // pixmap.
  EXPECT_EQ(bm.Painter().device(), &bm);
}

// A 0 x 0 pixmap is null and a painter cannot open on it. The drawing calls must then simply
// return, while the text metrics still have to give usable values: a positive height, and width 0
// for an empty string.
TEST_F(TBitmapTest, EmptySurfaceDrawsNothingAndDoesNotFail) {
  TBitmap bm(0, 0);
  EXPECT_FALSE(bm.Active());
  bm.DrawLine(0, 0, 10, 10, kRed);
  bm.DrawPolygon(QPolygonF({{0, 0}, {5, 0}, {5, 5}}), 1, true, kRed, true, true);
  bm.DrawTextBox("A", QRectF(0, 0, 10, 10), Qt::AlignCenter, kRed, kBlue);
  EXPECT_GT(bm.TextHeight(), 0);
  EXPECT_EQ(bm.TextWidth(QString()), 0);
}

// Every operation leaves pen, brush, the Antialiasing hint and the opacity as it found them,
// except DrawTextBox, which leaves its box brush set.
TEST_F(TBitmapTest, OperationsRestoreThePainterState) {
  // The icon is read by its path when the operation runs, so the directory has to outlive the
  // loops; it is deleted when this object goes out of scope.
  QTemporaryDir dir;
  const QString icon = dir.filePath("icon.png");
  {
    QImage img(6, 6, QImage::Format_ARGB32);
    img.fill(Qt::white);
    ASSERT_TRUE(img.save(icon));
  }
  QTextDocument doc;
  doc.setHtml("<b>text</b>");
  // Only the painter's state is checked here, so the pixel values do not matter and are not set.
  const QImage image(4, 4, QImage::Format_ARGB32);

  // One entry per drawing call. keepsBrush marks the call after which the brush is expected to be
  // the box colour instead of the one set before it.
  struct Op {
    const char* name;
    std::function<void(TBitmap&)> draw;
    bool keepsBrush;
  };
  // Some lambdas capture icon, doc and image by reference, which works because those locals live
  // as long as this table. DrawTextBox appears twice: blank text leaves the brush alone, while a
  // real letter leaves the blue box brush behind.
  const std::vector<Op> ops = {
      {"DrawGradientCircle", [](TBitmap& b) { b.DrawGradientCircle(20, 20, 10, kRed, true); },
       false},
      {"DrawCircle", [](TBitmap& b) { b.DrawCircle(20, 20, 10, kRed, kBlue, true, 3); }, false},
      {"DrawTintedIcon",
       [&](TBitmap& b) { b.DrawTintedIcon(20, 20, icon, QColor(0, 0, 255, 100)); }, false},
      {"DrawLine", [](TBitmap& b) { b.DrawLine(0, 0, 30, 30, kRed, true, 4, Qt::DotLine); }, false},
      {"DrawLine short", [](TBitmap& b) { b.DrawLine(0, 0, 30, 30, kRed); }, false},
      {"DrawArc", [](TBitmap& b) { b.DrawArc(5, 5, 20, 20, 0, 1440, kRed, 2); }, false},
      {"DrawRect", [](TBitmap& b) { b.DrawRect(5, 5, 20, 20, QPen(kRed, 5)); }, false},
      {"DrawRoundedRect",
       [](TBitmap& b) { b.DrawRoundedRect(5, 5, 50, 50, QPen(kRed), QBrush(kBlue)); }, false},
      {"DrawRoundedRect pen", [](TBitmap& b) { b.DrawRoundedRect(5, 5, 50, 50, QPen(kRed)); },
       false},
      {"FillRect", [](TBitmap& b) { b.FillRect(1, 1, 5, 5, kRed); }, false},
      {"FillRect doubles", [](TBitmap& b) { b.FillRect(QRectF(1.5, 1.5, 5, 5), kRed); }, false},
      {"DrawPolygon gradient",
       [](TBitmap& b) {
         b.DrawPolygon(QPolygonF({{0, 0}, {20, 0}, {20, 20}}), 0, true, kRed, true, true);
       },
       false},
      {"DrawPolygon open",
       [](TBitmap& b) {
         b.DrawPolygon(QPolygonF({{0, 0}, {20, 0}, {20, 20}}), 2, true, kRed, false, false);
       },
       false},
      {"DrawText", [](TBitmap& b) { b.DrawText(5, 20, "Ag", kRed); }, false},
      {"DrawTextInRect",
       [](TBitmap& b) { b.DrawTextInRect(QRectF(0, 0, 50, 20), Qt::AlignCenter, "Ag", kRed); },
       false},
      {"DrawShadowText", [](TBitmap& b) { b.DrawShadowText("Ag", 5, 20, kRed); }, false},
      {"DrawShadowTextInRect",
       [](TBitmap& b) { b.DrawShadowTextInRect("Ag", QRectF(0, 0, 50, 20), Qt::AlignLeft, kRed); },
       false},
      {"DrawTextBox blank",
       [](TBitmap& b) { b.DrawTextBox(" ", QRectF(0, 0, 50, 20), Qt::AlignCenter, kRed, kBlue); },
       false},
      {"DrawTextBox",
       [](TBitmap& b) { b.DrawTextBox("A", QRectF(0, 0, 50, 20), Qt::AlignCenter, kRed, kBlue); },
       true},
      {"DrawTextDocument", [&](TBitmap& b) { b.DrawTextDocument(&doc, QRectF(3, 3, 40, 20), 1.5); },
       false},
      {"DrawPixmap", [](TBitmap& b) { b.DrawPixmap(3, 3, QPixmap(4, 4)); }, false},
      {"DrawImage", [&](TBitmap& b) { b.DrawImage(QRectF(0, 0, 2, 2), QRectF(0, 0, 8, 8), image); },
       false},
  };
  // Both starting values are needed: a call that ended by forcing the hint on, or off, would pass
  // with one of them and fail with the other.
  for (const bool antialias : {false, true}) {
    for (const Op& op : ops) {
      SCOPED_TRACE(std::string(op.name) + (antialias ? " (antialiased)" : ""));
      TBitmap bm(60, 60);
      QPainter& p = bm.Painter();
      // Pen, brush and opacity are all unlike QPainter's defaults, so a call that reset them to
      // defaults instead of restoring them would be noticed.
      const QPen pen(QBrush(QColor(1, 2, 3)), 3.0, Qt::DashLine);
      const QBrush brush(QColor(4, 5, 6), Qt::Dense4Pattern);
      p.setPen(pen);
      p.setBrush(brush);
      p.setRenderHint(QPainter::Antialiasing, antialias);
      p.setOpacity(0.8);
      op.draw(bm);
      EXPECT_EQ(p.pen(), pen);
      EXPECT_EQ(p.testRenderHint(QPainter::Antialiasing), antialias);
      EXPECT_DOUBLE_EQ(p.opacity(), 0.8);
      // DrawTextDocument, which moves and scales its content, has to undo that; a leftover
      // transform would displace whatever is drawn next.
      EXPECT_EQ(p.transform(), QTransform());
      if (op.keepsBrush) {
        EXPECT_EQ(p.brush(), QBrush(kBlue));
      } else {
        EXPECT_EQ(p.brush(), brush);
      }
    }
  }
}

TEST_F(TBitmapTest, FillRectAndLines) {
  auto bm = Surface(80, 40, kGrey);
  // The rectangle covers columns 60 to 69 and rows 30 to 34, so (65, 32) is inside and column 59
  // is the first one outside.
  bm->FillRect(QRectF(60, 30, 10, 5), kBlue);
  // Both end points belong to the line: columns 5 to 20 are red and column 21 is background again.
  // Row 11 stays grey because the line is one pixel thick.
  bm->DrawLine(5, 10, 20, 10, kRed, false, 1, Qt::SolidLine);
  bm->DrawLine(0, 20, 60, 20, kGreen, false, 1, Qt::DashLine);
  const QImage img = Image(*bm);
  EXPECT_EQ(At(img, 65, 32), kBlue);
  EXPECT_EQ(At(img, 59, 32), kGrey);
  EXPECT_EQ(At(img, 5, 10), kRed);
  EXPECT_EQ(At(img, 12, 10), kRed);
  EXPECT_EQ(At(img, 20, 10), kRed);
  EXPECT_EQ(At(img, 21, 10), kGrey);
  EXPECT_EQ(At(img, 12, 11), kGrey);
  // A dashed line has gaps.
  const int on = Count(img, QRect(0, 20, 61, 1), [](const QColor& c) { return c == kGreen; });
  const int off = Count(img, QRect(0, 20, 61, 1), [](const QColor& c) { return c == kGrey; });
  EXPECT_GT(on, 20);
  EXPECT_GT(off, 10);
  // Columns 0 to 60 make 61 pixels. If the two counts add up to 61, each pixel is pure green or
  // pure grey, with no blended one between dash and gap.
  EXPECT_EQ(on + off, 61);
}

// The third argument of DrawCircle is a diameter: 40 around (30, 30) gives radius 20, so the ring
// passes through (10, 30) and (30, 50). The pen is 4 wide, which puts those two probes in the
// middle of the stroke.
TEST_F(TBitmapTest, CircleFillAndOutline) {
  struct Case {
    const char* name;
    QColor fill, outline;
    QColor centre, ring;
  };
  // With an invalid outline colour the painter's current pen (green here) draws the ring.
  const Case cases[] = {
      {"fill and outline", kBlue, kRed, kBlue, kRed},
      {"outline only", QColor(), kRed, kGrey, kRed},
      {"fill, current pen", kBlue, QColor(), kBlue, kGreen},
      {"neither: current pen", QColor(), QColor(), kGrey, kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bm = Surface(60, 60, kGrey);
    // Green is neither the fill nor the outline colour in the table, so a green ring can only come
    // from this pen.
    bm->Painter().setPen(QPen(kGreen, 4));
    bm->DrawCircle(30, 30, 40, c.fill, c.outline, false, 4);
    const QImage img = Image(*bm);
    EXPECT_EQ(At(img, 30, 30), c.centre);
    EXPECT_EQ(At(img, 10, 30), c.ring);  // the left end of the circle
    EXPECT_EQ(At(img, 30, 50), c.ring);  // the bottom
    EXPECT_EQ(At(img, 3, 3), kGrey);
  }
}

TEST_F(TBitmapTest, GradientCircleRunsFromTheColourTowardsShadedBlack) {
  auto bm = Surface(60, 60, kGrey);
  bm->DrawGradientCircle(30, 30, 40, kRed, false);
  const QImage img = Image(*bm);
  EXPECT_COLOR_NEAR(At(img, 30, 30), kRed, 12);
  // Radius d (not d/2): at the rim the gradient is only half way to black (alpha 100).
  const QColor rim = At(img, 30, 13);
  // Row 13 is 17 pixels above the centre, just inside the rim at 20. With a gradient radius of 40
  // that is 17 / 40 = 0.425 of the way along, so red has visibly dropped but stays above the 128
  // of the background.
  EXPECT_LT(rim.red(), 255 - 40);
  EXPECT_GT(rim.red(), 128);
  EXPECT_EQ(At(img, 3, 3), kGrey);
}

// The arguments after the points are pen width, fill flag, colour, gradient flag and closed flag.
// The blocks vary them one situation at a time, each on a new surface.
TEST_F(TBitmapTest, PolygonOutlineFillAndRules) {
  const QPolygonF square({{10, 10}, {30, 10}, {30, 30}, {10, 30}});
  {
    SCOPED_TRACE("width 0 fills without outline");
    auto bm = Surface(40, 40, kGrey);
    bm->DrawPolygon(square, 0, true, kRed, false, true);
    const QImage img = Image(*bm);
    // Without an outline the fill takes pixels 10 to 29 in both directions: the left and top edges
    // are included, the right and bottom edges at 30 are not.
    EXPECT_EQ(At(img, 20, 20), kRed);
    EXPECT_EQ(At(img, 10, 20), kRed);
    EXPECT_EQ(At(img, 9, 20), kGrey);
    EXPECT_EQ(At(img, 30, 20), kGrey);
    EXPECT_EQ(At(img, 20, 30), kGrey);
  }
  {
    SCOPED_TRACE("width 3 draws the outline");
    auto bm = Surface(40, 40, kGrey);
    bm->DrawPolygon(square, 3, false, kBlue, false, true);
    const QImage img = Image(*bm);
    EXPECT_EQ(At(img, 20, 20), kGrey);  // no fill flag: no brush
    // A pen 3 wide centred on the edge at 10 reaches from about 8.5 to 11.5, so pixel 9 is now
    // covered. In the same way pixel 30 on the right, grey in the fill-only case, becomes blue.
    EXPECT_EQ(At(img, 9, 20), kBlue);
    EXPECT_EQ(At(img, 30, 20), kBlue);
  }
  {
    SCOPED_TRACE("open polyline is not filled and not closed");
    auto bm = Surface(40, 40, kGrey);
    // The fill flag is true here, yet an open line must ignore it. The points run top, right,
    // bottom, so the left side is the edge that closing would have added.
    bm->DrawPolygon(square, 2, true, kBlue, false, false);
    const QImage img = Image(*bm);
    EXPECT_EQ(At(img, 20, 20), kGrey);
    EXPECT_EQ(At(img, 20, 10), kBlue);  // first edge
    EXPECT_EQ(At(img, 20, 30), kBlue);  // last edge
    EXPECT_EQ(At(img, 10, 20), kGrey);  // the closing edge is missing
  }
  {
    SCOPED_TRACE("fewer than two points draw nothing");
    auto bm = Surface(40, 40, kGrey);
    // Comparing whole images shows that not even one stray pixel was drawn, which single probes
    // could not.
    const QImage before = Image(*bm);
    bm->DrawPolygon(QPolygonF({{20, 20}}), 5, true, kRed, false, true);
    bm->DrawPolygon(QPolygonF(), 5, true, kRed, true, true);
    EXPECT_EQ(Image(*bm), before);
  }
  {
    SCOPED_TRACE("odd-even rule leaves the middle of a pentagram empty");
    auto bm = Surface(100, 100, kGrey);
    QPolygonF star;
    for (int i = 0; i < 5; ++i) {
      // The factor 2 * i % 5 runs 0, 2, 4, 1, 3, so each edge skips a corner and the outline
      // crosses itself. The angle starts at -90 degrees, which puts the first tip at (50, 5). The
      // outline winds twice round the centre: a winding fill would paint it, the odd-even rule
      // does not.
      const double a = -M_PI / 2 + (2 * i % 5) * 2 * M_PI / 5;
      star << QPointF(50 + 45 * std::cos(a), 50 + 45 * std::sin(a));
    }
    bm->DrawPolygon(star, 0, true, kRed, false, true);
    const QImage img = Image(*bm);
    EXPECT_EQ(At(img, 50, 50), kGrey);
    EXPECT_EQ(At(img, 50, 15), kRed);  // inside the top arm
  }
  {
    SCOPED_TRACE("gradient fill from the colour at the box centre");
    auto bm = Surface(40, 40, kGrey);
    // The fill flag is false but the gradient flag is true, and the polygon must still be filled:
    // the gradient does not depend on the fill flag.
    bm->DrawPolygon(square, 0, false, kRed, true, true);
    const QImage img = Image(*bm);
    EXPECT_COLOR_NEAR(At(img, 20, 20), kRed, 20);
    const QColor corner = At(img, 11, 11);  // about 13 px from the centre, radius 20
    EXPECT_LT(corner.red(), 230);
    // The red-to-black gradient and the grey behind it both contribute equally to green and blue,
    // so the two channels must match even where the fill is translucent.
    EXPECT_EQ(corner.green(), corner.blue());
  }
}

TEST_F(TBitmapTest, ArcRectAndRoundedRect) {
  {
    SCOPED_TRACE("arc counter-clockwise from three o'clock");
    auto bm = Surface(60, 60, kGrey);
    bm->DrawArc(10, 10, 40, 40, 0, 90 * 16, kRed, 3);  // the top right quarter
    const QImage img = Image(*bm);
    // The point is 20 * cos 45 = 14 pixels right of and above the centre (30, 30), y growing
    // downwards. The edge may be blended with the background, so green is only required to be low.
    // The next two probes are the same distance away at 225 and 135 degrees.
    EXPECT_LT(At(img, 44, 16).green(), 40);  // 45 degrees up on the circle of radius 20
    EXPECT_EQ(At(img, 16, 44), kGrey);       // 225 degrees: not part of the arc
    EXPECT_EQ(At(img, 16, 16), kGrey);
  }
  {
    SCOPED_TRACE("rectangle outline with the current brush");
    auto bm = Surface(60, 60, kGrey);
    // Antialiasing would spread a one-pixel line over two neighbouring pixels and no probe would
    // be pure red.
    bm->SetRenderHint(QPainter::Antialiasing, false);
    bm->DrawRect(10, 10, 20, 20, QPen(kRed, 1));
    const QImage img = Image(*bm);
    EXPECT_EQ(At(img, 10, 15), kRed);
    // An outline of width 20 starting at 10 has its sides on columns 10 and 30, so it spans 21
    // pixels. The inside stays grey because the painter has no brush set.
    EXPECT_EQ(At(img, 30, 15), kRed);
    EXPECT_EQ(At(img, 20, 20), kGrey);
  }
  {
    SCOPED_TRACE("rounded corners of 25 pixels");
    auto bm = Surface(120, 80, kGrey);
    bm->SetRenderHint(QPainter::Antialiasing, false);
    bm->DrawRoundedRect(10, 10, 100, 60, QPen(kRed, 1), QBrush(kBlue));
    bm->Painter().setBrush(kGreen);
    // The probe (87, 67) also lies inside the first, blue rectangle, so green there proves that
    // the second call filled over it with the current brush.
    bm->DrawRoundedRect(60, 60, 55, 15, QPen(kRed, 1));  // the current brush fills
    const QImage img = Image(*bm);
    EXPECT_EQ(At(img, 60, 10), kRed);   // middle of the top edge
    EXPECT_EQ(At(img, 40, 30), kBlue);  // inside
    // The corner arc is centred at (35, 35) with radius 25. The probe is 22 * 1.414 = 31 pixels
    // away from there, hence outside the shape.
    EXPECT_EQ(At(img, 13, 13), kGrey);  // cut off by the rounded corner
    EXPECT_EQ(At(img, 87, 67), kGreen);
  }
}

TEST_F(TBitmapTest, TextColoursAndPlacement) {
  const auto isText = [](const QColor& c) { return c != QColor(Qt::black); };
  {
    SCOPED_TRACE("an invalid colour keeps the current pen");
    auto bm = Surface(80, 40, Qt::black);
    bm->Painter().setPen(kGreen);
    bm->DrawText(5, 25, "MMM", QColor());
    const QImage img = Image(*bm);
    EXPECT_GT(Count(img, img.rect(), [](const QColor& c) { return c.green() > 200; }), 0);
    // On black, green text blends to darker greens only, so any red or blue would mean that
    // another pen colour was used.
    EXPECT_EQ(Count(img, img.rect(), [](const QColor& c) { return c.red() > 0 || c.blue() > 0; }),
              0);
  }
  {
    SCOPED_TRACE("alignment flags place the text in the rectangle");
    auto left = Surface(200, 40, Qt::black);
    auto right = Surface(200, 40, Qt::black);
    // The rectangle ends at column 189. The strip from 191 on must therefore stay black for
    // right-aligned text, and the half away from the text must stay black in both cases.
    const QRectF rect(10, 5, 180, 30);
    left->DrawTextInRect(rect, Qt::AlignLeft | Qt::AlignVCenter, "MM", kRed);
    right->DrawTextInRect(rect, Qt::AlignRight | Qt::AlignVCenter, "MM", kRed);
    const QImage l = Image(*left), r = Image(*right);
    EXPECT_GT(Count(l, QRect(10, 5, 60, 30), isText), 0);
    EXPECT_EQ(Count(l, QRect(100, 0, 100, 40), isText), 0);
    EXPECT_GT(Count(r, QRect(130, 5, 60, 30), isText), 0);
    EXPECT_EQ(Count(r, QRect(0, 0, 100, 40), isText), 0);
    EXPECT_EQ(Count(r, QRect(191, 0, 9, 40), isText), 0);
  }
  {
    SCOPED_TRACE("shadow text: the inverse colour, then the colour one pixel down right");
    auto bm = Surface(80, 40, kGrey);
    // The inverse of yellow (255, 255, 0) is blue (0, 0, 255). The second pass covers most of the
    // first, so the checks ask only for some strongly blue and some strongly yellow pixels.
    bm->DrawShadowText("MMM", 5, 25, QColor(255, 255, 0));
    const QImage img = Image(*bm);
    EXPECT_GT(
        Count(img, img.rect(), [](const QColor& c) { return c.blue() > 200 && c.red() < 60; }), 0);
    EXPECT_GT(
        Count(img, img.rect(), [](const QColor& c) { return c.red() > 200 && c.blue() < 60; }), 0);
  }
}

TEST_F(TBitmapTest, TextBoxFillsTheLetterBox) {
  auto bm = Surface(80, 40, kGrey);
  const QPen pen = bm->Painter().pen();
  const QBrush brush = bm->Painter().brush();
  const QImage before = Image(*bm);
  bm->DrawTextBox(" ", QRectF(0, 0, 80, 40), Qt::AlignCenter, kRed, kBlue);
  EXPECT_EQ(Image(*bm), before);
  EXPECT_EQ(bm->Painter().brush(), brush);
  EXPECT_EQ(bm->Painter().pen(), pen);

  bm->DrawTextBox("i", QRectF(0, 0, 80, 40), Qt::AlignCenter, kRed, kBlue);
  const QImage img = Image(*bm);
  // The box is measured with "M" although "i" is drawn: its size comes from the font, not from the
  // letter. toAlignedRect() rounds outwards to whole pixels, so the border may be partly covered,
  // and the next check asks for just over a third of pure blue.
  const QRect box =
      bm->Painter().boundingRect(QRectF(0, 0, 80, 40), Qt::AlignCenter, "M").toAlignedRect();
  EXPECT_GT(Count(img, box, [](const QColor& c) { return c == kBlue; }),
            box.width() * box.height() / 3);
  // Neither the grey background (red 128) nor the blue box (red 0) passes this test, so what it
  // counts is the letter.
  EXPECT_GT(Count(img, box, [](const QColor& c) { return c.red() > 128; }), 0);
  EXPECT_EQ(Count(img, QRect(0, 0, 80, box.top() - 1), [](const QColor& c) { return c != kGrey; }),
            0);
  EXPECT_EQ(bm->Painter().brush(), QBrush(kBlue));
  EXPECT_EQ(bm->Painter().pen(), pen);
}

// A surface that drew letter boxes before draws each box as a new surface does, whatever changed
// in between: the font, the place, the alignment, the painter's transform.
TEST_F(TBitmapTest, TextBoxFollowsFontPlaceAndTransform) {
  QFont small = QFont(), large = QFont();
  small.setPixelSize(9);
  large.setPixelSize(21);
  // Successive entries change the font, go back to it, then change place, alignment and scale in
  // turn. A measurement kept from an earlier entry and wrongly reused would show as a different
  // picture.
  struct Box {
    QFont font;
    QRectF rect;
    int flags;
    double scale;
  } const boxes[] = {{small, QRectF(0, 0, 80, 40), Qt::AlignCenter, 1},
                     {large, QRectF(0, 0, 80, 40), Qt::AlignCenter, 1},
                     {small, QRectF(0, 0, 80, 40), Qt::AlignCenter, 1},
                     {small, QRectF(10, 5, 50, 30), Qt::AlignCenter, 1},
                     {small, QRectF(10, 5, 50, 30), Qt::AlignLeft | Qt::AlignTop, 1},
                     {small, QRectF(10, 5, 50, 30), Qt::AlignLeft | Qt::AlignTop, 1.5}};
  auto used = Surface(80, 40, kGrey);
  for (const Box& b : boxes) {
    SCOPED_TRACE(testing::Message() << b.font.pixelSize() << " px, flags " << b.flags << ", scale " << b.scale);
    const auto draw = [&b](TBitmap& surface) {
      // The background is cleared before the transform is set, and the transform is reset at the
      // end, so the clearing covers the surface unscaled on the next round too.
      surface.FillRect(0, 0, 80, 40, kGrey);
      surface.SetFont(b.font);
      surface.Painter().setTransform(QTransform::fromScale(b.scale, b.scale));
      surface.DrawTextBox("W", b.rect, b.flags, kRed, kBlue);
      surface.Painter().resetTransform();
    };
    // This surface carries its history through the loop, while the other one is new in each round
    // and serves as the reference.
    draw(*used);
    auto fresh = Surface(80, 40, kGrey);
    draw(*fresh);
    EXPECT_EQ(Image(*used), Image(*fresh));
  }
}

TEST_F(TBitmapTest, TintedIconKeepsItsShapeAndHonoursOpacity) {
  QTemporaryDir dir;
  const QString file = dir.filePath("mark.png");
  QImage icon(5, 5, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  // The opaque part is the middle 3 x 3 block; a transparent border one pixel wide remains around
  // it.
  for (int y = 1; y < 4; ++y) {
    for (int x = 1; x < 4; ++x) icon.setPixelColor(x, y, Qt::white);
  }
  ASSERT_TRUE(icon.save(file));

  struct Case {
    const char* name;
    int tintAlpha;
    double opacity;
    QColor expected;  // white under a red tint of alpha 60, on black, at the effective opacity
  };
  // White under red of alpha 60 gives 255 * 195 / 255 = 195 in green and blue. At opacity 0.8 that
  // is 204 and 156, at 0.5 it is 128 and 98. The last row shows that 0.5 replaces the current
  // opacity: multiplied with 0.8 it would give 102 and 78. Alphas 254 and 10 give the same result,
  // so the tint's alpha only selects the mode.
  const Case cases[] = {
      {"opaque tint, full opacity", 255, 1.0, QColor(255, 195, 195)},
      {"opaque tint keeps the current opacity", 255, 0.8, QColor(204, 156, 156)},
      {"translucent tint draws at half opacity", 254, 1.0, QColor(128, 98, 98)},
      {"translucent tint ignores the current opacity", 10, 0.8, QColor(128, 98, 98)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bm = Surface(40, 40, Qt::black);
    bm->Painter().setOpacity(c.opacity);
    bm->DrawTintedIcon(20, 20, file, QColor(255, 0, 0, c.tintAlpha));
    EXPECT_DOUBLE_EQ(bm->Painter().opacity(), c.opacity);
    const QImage img = Image(*bm);
    // Top-left corner at (20 - 5/2, 20 - 5/2) = (18, 18): the opaque middle covers 19..21.
    EXPECT_COLOR_NEAR(At(img, 20, 20), c.expected, 3);
    EXPECT_COLOR_NEAR(At(img, 19, 21), c.expected, 3);
    EXPECT_EQ(At(img, 18, 18), QColor(Qt::black));  // transparent border stays transparent
    EXPECT_EQ(At(img, 22, 20), QColor(Qt::black));
    EXPECT_EQ(At(img, 17, 20), QColor(Qt::black));
  }
  auto bm = Surface(40, 40, Qt::black);
  const QImage before = Image(*bm);
  // A file that cannot be loaded must leave the surface unchanged.
  bm->DrawTintedIcon(20, 20, dir.filePath("missing.png"), kRed);
  EXPECT_EQ(Image(*bm), before);
}

TEST_F(TBitmapTest, PixmapsAndImages) {
  QImage quad(2, 2, QImage::Format_ARGB32);
  quad.setPixelColor(0, 0, kRed);
  quad.setPixelColor(1, 0, kGreen);
  quad.setPixelColor(0, 1, kBlue);
  quad.setPixelColor(1, 1, Qt::white);

  auto bm = Surface(60, 60, kGrey);
  bm->DrawImage(quad);
  // The right column of the image stretched into a 10 x 20 rectangle at (30, 10).
  bm->DrawImage(QRectF(1, 0, 1, 2), QRectF(30, 10, 10, 20), quad);
  QPixmap red(3, 3);
  red.fill(kRed);
  // The 3 x 3 pixmap covers columns 5 to 7 and rows 40 to 42; columns 4 and 8 are the first ones
  // outside.
  bm->DrawPixmap(5, 40, red);
  const QImage img = Image(*bm);
  EXPECT_EQ(At(img, 0, 0), kRed);
  EXPECT_EQ(At(img, 1, 1), QColor(Qt::white));
  EXPECT_EQ(At(img, 2, 2), kGrey);
  EXPECT_COLOR_NEAR(At(img, 35, 11), kGreen, 2);
  EXPECT_COLOR_NEAR(At(img, 35, 28), QColor(Qt::white), 2);
  EXPECT_EQ(At(img, 29, 20), kGrey);
  EXPECT_EQ(At(img, 40, 20), kGrey);
  EXPECT_EQ(At(img, 5, 40), kRed);
  EXPECT_EQ(At(img, 7, 42), kRed);
  EXPECT_EQ(At(img, 8, 42), kGrey);
  EXPECT_EQ(At(img, 4, 40), kGrey);

  auto whole = Surface(10, 10, kGrey);
  whole->DrawPixmap(red);
  EXPECT_EQ(At(Image(*whole), 0, 0), kRed);
  EXPECT_EQ(At(Image(*whole), 3, 3), kGrey);
}

TEST_F(TBitmapTest, TextDocumentIsTranslatedScaledAndClipped) {
  QTextDocument doc;
  doc.setDocumentMargin(0);
  // The wide text width keeps the letters on one line, and the zero margin starts them at the
  // origin, so the text runs well past the right side of the clip at both scales.
  doc.setTextWidth(2000);
  doc.setHtml("<span style='color:#ff0000'>MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM</span>");
  const auto isRed = [](const QColor& c) { return c.red() > 60 && c.green() < 40; };
  const auto isDrawn = [](const QColor& c) { return c != QColor(Qt::black); };
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    auto bm = Surface(200, 100, Qt::black);
    bm->DrawTextDocument(&doc, QRectF(20, 20, 30, 15), scale);
    const QImage img = Image(*bm);
    // The clip is the rectangle's size in document units, so it grows with the scale.
    const int right = 20 + int(30 * scale), bottom = 20 + int(15 * scale);
    EXPECT_GT(Count(img, QRect(QPoint(20, 20), QPoint(right - 1, bottom - 1)), isRed), 0);
    // Text in the last ten columns before the edge shows that the clip is not too narrow; at scale
    // 2 these are columns 70 to 79. The four counts after it show that nothing leaks out on any
    // side.
    EXPECT_GT(Count(img, QRect(QPoint(right - 10, 20), QPoint(right - 1, bottom - 1)), isRed), 0);
    EXPECT_EQ(Count(img, QRect(QPoint(right, 0), QPoint(199, 99)), isDrawn), 0);
    EXPECT_EQ(Count(img, QRect(0, 0, 20, 100), isDrawn), 0);
    EXPECT_EQ(Count(img, QRect(0, 0, 200, 20), isDrawn), 0);
    EXPECT_EQ(Count(img, QRect(QPoint(0, bottom), QPoint(199, 99)), isDrawn), 0);
    EXPECT_EQ(bm->Painter().transform(), QTransform());
  }
}

TEST_F(TBitmapTest, FontsAndTextMetrics) {
  TBitmap bm(10, 10);
  bm.SetFont("DejaVu Sans", 20, QFont::Bold, true);
  const QFont f = bm.Painter().font();
  EXPECT_EQ(f.family(), "DejaVu Sans");
  EXPECT_EQ(f.pointSize(), 20);
  EXPECT_EQ(f.weight(), QFont::Bold);
  EXPECT_TRUE(f.italic());
  // Height and width at 20 points are kept as the reference for the smaller font and for the
  // return to this one.
  const int big = bm.TextHeight();
  const int wide = bm.TextWidth("MMMM");
  bm.SetFont(QFont("DejaVu Sans", 10));
  EXPECT_EQ(bm.Painter().font().pointSize(), 10);
  EXPECT_LT(bm.TextHeight(), big);
  EXPECT_LT(bm.TextWidth("MMMM"), wide);
  EXPECT_GT(bm.TextWidth("MMMM"), bm.TextWidth("M"));
  // Back to the first font: its widths again, as its metrics give them.
  bm.SetFont("DejaVu Sans", 20, QFont::Bold, true);
  EXPECT_EQ(bm.TextWidth("MMMM"), wide);
  EXPECT_EQ(bm.TextWidth("10 mm"), bm.Painter().fontMetrics().horizontalAdvance("10 mm"));
  // The height is ascent plus descent, without the extra leading between lines.
  EXPECT_EQ(bm.TextHeight(),
            bm.Painter().fontMetrics().ascent() + bm.Painter().fontMetrics().descent());
  bm.SetRenderHint(QPainter::SmoothPixmapTransform, false);
  EXPECT_FALSE(bm.Painter().testRenderHint(QPainter::SmoothPixmapTransform));
}

// The surface's own pixels: what is written there is what the painter paints on and what the
// pixmap shows, and a copy of the pixmap keeps its pixels after the surface is gone.  Drawing on
// it gives the pixels drawing on a plain pixmap gives.
TEST_F(TBitmapTest, OwnPixelsAreThePixelsThePainterDrawsOn) {
  auto bm = Surface(20, 10, kGrey);
  uchar* pixels = bm->Pixels();
  ASSERT_NE(pixels, nullptr) << "the offscreen platform keeps pixmaps as writable images";
  // Four bytes per pixel and no padding at the end of a row; the pointer arithmetic below relies
  // on it.
  ASSERT_EQ(bm->Stride(), 20 * 4);
  // Row 2 starts at byte 2 * 80 = 160, and index 3 counts whole pixels from there, so this writes
  // the pixel at (3, 2) behind the painter's back.
  reinterpret_cast<QRgb*>(pixels + 2 * bm->Stride())[3] = kRed.rgb();
  bm->DrawLine(0, 7, 19, 7, kBlue, false, 1, Qt::SolidLine);
  const QImage shown = Image(*bm);
  EXPECT_EQ(At(shown, 3, 2), kRed);
  EXPECT_EQ(At(shown, 4, 2), kGrey);
  // The pointer taken before the line was drawn must still refer to the live pixels: row 7, column
  // 10 lies on that line.
  EXPECT_EQ(QColor(reinterpret_cast<const QRgb*>(pixels + 7 * bm->Stride())[10]), kBlue);

  const QPixmap kept = *bm;
  // The surface and its painter are destroyed here, so the raw pointer must not be used from now
  // on; the copy has to hold the pixels by itself.
  bm.reset();
  EXPECT_EQ(At(kept.toImage().convertToFormat(QImage::Format_ARGB32), 3, 2), kRed);

  EXPECT_EQ(TBitmap(0, 5).Pixels(), nullptr);

  // Antialiased shapes and text, on this surface and on a plain pixmap of the platform.
  auto drawn = Surface(60, 30, kGrey);
  QPixmap plain(60, 30);
  plain.fill(kGrey);
  {
    QPainter painter(&plain);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const auto draw = [](QPainter& p) {
      p.setPen(QPen(kRed, 1.5));
      p.setBrush(QColor(0, 128, 255, 100));
      // Fractional coordinates and a translucent brush produce many blended values, so the exact
      // comparison at the end would reveal any difference in how the two targets are painted.
      p.drawEllipse(QPointF(20.3, 14.7), 11.2, 8.4);
      p.setPen(kGreen);
      p.drawText(QRectF(28, 4, 30, 22), Qt::AlignCenter, QStringLiteral("Ag"));
    };
    draw(painter);
    draw(drawn->Painter());
  }
  EXPECT_EQ(Image(*drawn), plain.toImage().convertToFormat(QImage::Format_ARGB32));
}
