// The info box: its lines, its rectangle in a view, hit tests with inclusive edges, moving it
// with the mouse, the text-size override of a view, and the pixels it draws; the graph: placement,
// axes, curve, labels and cursor as drawn on a real view surface, the cursor rules and the
// zero-size messages.

#include "SceneTestSupport.h"
#include "TBitmap.h"
#include "TInfoBox.h"
#include "TInfoGraph.h"

#include <QImage>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using scenetest::FakePlannerServices;
using scenetest::TestVolume;
using scenetest::ViewPane;

const QColor kBackground(128, 128, 128);

// Fills the view's surface with the plain background, so that everything else is what was drawn.
void ClearSurface(TWidget2D* widget) {
  widget->GetBitmap()->FillRect(0, 0, widget->width(), widget->height(), kBackground);
}

QImage Surface(TWidget2D* widget) {
  return widget->GetBitmap()->toImage().convertToFormat(QImage::Format_ARGB32);
}

// The pixels matching the test; their bounding box (empty when none).
struct Pixels {
  int count = 0;
  QRect box;
};

Pixels Find(const QImage& image, const std::function<bool(QRgb)>& test) {
  Pixels found;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (!test(image.pixel(x, y))) continue;
      ++found.count;
      found.box |= QRect(x, y, 1, 1);
    }
  }
  return found;
}

bool IsExactly(QRgb pixel, const QColor& colour) { return pixel == colour.rgb(); }

// A font drawn without antialiasing, so that a text's pixels are the glyphs' exact masks.
QFont CrispFont(int pointSize) {
  QFont font("Sans", pointSize);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

class InfoBox : public ::testing::Test {
 protected:
  InfoBox() : pane(volume.Get()) {}

  TestVolume volume;
  FakePlannerServices services;
  ViewPane pane;
};

TEST_F(InfoBox, LinesOutsideTheRangeAreIgnored) {
  TInfoBox box;
  box.SetLineCount(2);
  box.SetLine("first", 0);
  box.SetLine("ignored", 2);
  box.SetLine("ignored", -1);
  EXPECT_EQ(box.GetLine(0), "first");
  EXPECT_EQ(box.GetLine(1), "");
  EXPECT_FALSE(box.GetLine(1).isNull());
  EXPECT_TRUE(box.GetLine(2).isNull());
  const QString texts[] = {"a", "b"};
  box.SetLines(texts);
  EXPECT_EQ(box.GetLine(1), "b");
  // A list copies as far as both reach: a short one keeps the other lines, a long one is cut.
  box.SetLines(QStringList{"c"});
  EXPECT_EQ(box.GetLine(0), "c");
  EXPECT_EQ(box.GetLine(1), "b");
  box.SetLines(QStringList{"d", "e", "f"});
  EXPECT_EQ(box.GetLine(1), "e");
  EXPECT_EQ(box.GetLineCount(), 2);
  box.SetLineCount(-4);
  EXPECT_EQ(box.GetLineCount(), 0);
}

TEST_F(InfoBox, RectangleHangsBelowAndRightOfTheAnchor) {
  TInfoBox box;
  box.SetLineCount(2);
  box.SetLine("12.5 mm", 0);
  box.SetLine("a longer second line", 1);
  const double anchor[3] = {10.3, 12.6, 4};
  box.SetAnchor(anchor);
  box.Layout(pane.widget);
  const auto p = pane.Screen(anchor);
  EXPECT_EQ(box.GetLeft(), static_cast<int>(p[0]));
  EXPECT_EQ(box.GetTop(), static_cast<int>(p[1]));
  const int widest = pane.widget->TextWidth("a longer second line");
  EXPECT_EQ(box.GetRight(), box.GetLeft() + widest);
  EXPECT_EQ(box.GetBottom(), box.GetTop() + 2 * pane.widget->TextHeight());

  // Edges included.
  EXPECT_TRUE(box.HitTest(box.GetLeft(), box.GetTop(), pane.widget));
  EXPECT_TRUE(box.HitTest(box.GetRight() + 0.9, box.GetBottom() + 0.9, pane.widget));
  EXPECT_FALSE(box.HitTest(box.GetRight() + 1, box.GetTop(), pane.widget));
  EXPECT_FALSE(box.HitTest(box.GetLeft() - 0.1, box.GetTop(), pane.widget));
}

TEST_F(InfoBox, AnEmptyBoxIsOnePixel) {
  TInfoBox box;
  const double anchor[3] = {10, 10, 4};
  box.SetAnchor(anchor);
  const auto p = pane.Screen(anchor);
  EXPECT_TRUE(box.HitTest(p[0], p[1], pane.widget));
  EXPECT_EQ(box.GetRight(), box.GetLeft());
  EXPECT_EQ(box.GetBottom(), box.GetTop());
  EXPECT_FALSE(box.HitTest(p[0] + 1, p[1], pane.widget));
}

TEST_F(InfoBox, MovingFollowsTheMouse) {
  TInfoBox box;
  box.SetLineCount(1);
  box.SetLine("x", 0);
  const double anchor[3] = {10, 10, 4};
  box.SetAnchor(anchor);
  box.Layout(pane.widget);
  const int left = box.GetLeft();
  // The mouse moved 8 pixels right and 4 up: previous - current = (-8, 4).
  box.MoveBy(-8, 4, pane.widget);
  EXPECT_EQ(box.GetLeft(), left + 8);
  double moved[3];
  box.GetAnchor(moved);
  EXPECT_NEAR(moved[0], 12, 1e-9);
  EXPECT_NEAR(moved[1], 9, 1e-9);
  EXPECT_NEAR(moved[2], 4, 1e-9);

  box.MoveBy(-8, 4, nullptr);  // without a view only the rectangle moves
  box.GetAnchor(moved);
  EXPECT_NEAR(moved[0], 12, 1e-9);
  EXPECT_EQ(box.GetLeft(), left + 16);
}

TEST_F(InfoBox, TextSizeOverrideUsesTheOverlayFamily) {
  TInfoBox box;
  box.SetFont(QFont("Serif", 30));
  EXPECT_EQ(box.GetFontFamily(), QFont("Serif", 30).family());
  box.SetLineCount(1);
  pane.widget->SetTextSizeOverrideOn(1);
  box.Layout(pane.widget);
  EXPECT_EQ(pane.widget->GetFont().pointSize(), 15);  // 180 / 12
  EXPECT_EQ(pane.widget->GetFont().family(), services.overlayFont.family());
  pane.widget->SetTextSizeOverrideOn(0);
  box.Layout(pane.widget);
  EXPECT_EQ(pane.widget->GetFont().pointSize(), 30);
}

TEST_F(InfoBox, DrawingNeedsNothingButAView) {
  TInfoBox box;
  box.SetLineCount(1);
  box.SetLine("(empty)", 0);
  box.SetTextColor(Qt::yellow);
  box.Draw(pane.widget);
  box.Draw(nullptr);
  EXPECT_EQ(box.GetTextColor(), QColor(Qt::yellow));
  EXPECT_GT(box.GetWidestLine(), 0);
}

TEST_F(InfoBox, FarAwayAnchorsStayOutOfTheView) {
  TInfoBox box;
  box.SetLineCount(1);
  box.SetLine("x", 0);
  for (const double far : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(far);
    const double anchor[3] = {far, far, 4};
    box.SetAnchor(anchor);
    EXPECT_FALSE(box.HitTest(50, 50, pane.widget));
    box.Draw(pane.widget);
  }
}

// The lines are drawn inside the box, each twice: in the inverse colour at the box's position and
// in the text colour one pixel right and down.
TEST_F(InfoBox, DrawnLinesAreShadowedInsideTheBox) {
  TInfoBox box;
  box.SetFont(CrispFont(14));
  box.SetTextColor(Qt::white);
  box.SetLineCount(2);
  box.SetLine("MW 12", 0);
  box.SetLine("HMM", 1);
  const double anchor[3] = {12, 9, 4};
  box.SetAnchor(anchor);
  ClearSurface(pane.widget);
  box.Draw(pane.widget);
  const QImage image = Surface(pane.widget);

  const Pixels text = Find(image, [](QRgb p) { return IsExactly(p, Qt::white); });
  const Pixels shadow = Find(image, [](QRgb p) { return IsExactly(p, Qt::black); });
  ASSERT_GT(text.count, 20);
  const auto p = pane.Screen(anchor);
  EXPECT_EQ(box.GetLeft(), static_cast<int>(p[0]));
  EXPECT_EQ(box.GetTop(), static_cast<int>(p[1]));
  // Below and right of the anchor, within the box moved by the shadow's pixel.
  EXPECT_TRUE(box.GetRect().translated(1, 1).contains(text.box)) << text.box.x() << ","
                                                                 << text.box.y();
  EXPECT_EQ(shadow.box.left(), text.box.left() - 1);
  EXPECT_EQ(shadow.box.top(), text.box.top() - 1);
  // Every text pixel sits one pixel right and down of a shadow pixel (which the text may cover).
  for (int y = text.box.top(); y <= text.box.bottom(); ++y) {
    for (int x = text.box.left(); x <= text.box.right(); ++x) {
      if (!IsExactly(image.pixel(x, y), Qt::white)) continue;
      const QRgb under = image.pixel(x - 1, y - 1);
      ASSERT_TRUE(IsExactly(under, Qt::black) || IsExactly(under, Qt::white)) << x << "," << y;
    }
  }
  // The second line hangs one line height below the first.
  const Pixels firstLine = Find(image.copy(0, 0, image.width(), box.GetTop() + pane.widget->TextHeight() + 1),
                                [](QRgb q) { return IsExactly(q, Qt::white); });
  EXPECT_LT(firstLine.count, text.count);
}

// The suffix is a raised text right after the end of the line, also when the view's text-size
// override draws the lines in a bigger font than the box's own.
TEST_F(InfoBox, LineSuffixIsRaisedRightAfterTheLine) {
  for (const int overrideOn : {0, 1}) {
    SCOPED_TRACE(overrideOn);
    pane.widget->SetTextSizeOverrideOn(overrideOn);
    TInfoBox box;
    box.SetFont(CrispFont(8));
    box.SetTextColor(Qt::yellow);
    box.SetLineCount(2);
    box.SetLine("2.0 cm", 0);
    box.SetLine("12.5 cm", 1);
    const double anchor[3] = {8, 8, 4};
    box.SetAnchor(anchor);
    box.Layout(pane.widget);
    const int h = pane.widget->TextHeight();
    ClearSurface(pane.widget);
    box.DrawLineSuffix(pane.widget, "3", 1);
    box.DrawLineSuffix(pane.widget, "3", 2);  // no such line: nothing
    const QImage image = Surface(pane.widget);
    // The suffix font is antialiased: full-strength pixels only.
    const Pixels suffix = Find(
        image, [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 80; });
    const Pixels shadow = Find(
        image, [](QRgb p) { return qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60; });
    ASSERT_GT(suffix.count, 0);
    EXPECT_GE(suffix.box.left(), box.GetRight() + 1);
    EXPECT_LE(suffix.box.left(), box.GetRight() + 4);
    // Its baseline half a line above line 1's: above the bottom of the box's first line + 1.
    EXPECT_LE(suffix.box.bottom(), box.GetTop() + h + h / 2 + 1);
    EXPECT_GE(suffix.box.top(), box.GetTop() + h / 2);
    // The black copy lies up and left of the coloured one.
    EXPECT_LT(shadow.box.left(), suffix.box.left());
    EXPECT_LT(shadow.box.top(), suffix.box.top());
  }
  pane.widget->SetTextSizeOverrideOn(0);
}

// ---- the graph ------------------------------------------------------------------------------------

class InfoGraph : public InfoBox {
 protected:
  // A graph of 100 x 40 pixels at (40, 40) with samples x = i, y = 10 i for i = 0 .. 9.
  InfoGraph() {
    graph.SetRect(40, 40, 140, 80);
    graph.SetLineColor(Qt::green);
    graph.SetCursorColor(Qt::red);
    for (int i = 0; i < 10; ++i) {
      xs[i] = i;
      ys[i] = 10 * i;
    }
  }

  TInfoGraph graph;
  double xs[10];
  double ys[10];
};

TEST_F(InfoGraph, PlacedAThirdOfTheViewWideBelowTheBox) {
  TWidget2D wide;
  wide.resize(300, 120);
  graph.Place(7, 9, &wide);
  EXPECT_EQ(QRect(QPoint(graph.GetLeft(), graph.GetTop()),
                  QPoint(graph.GetRight(), graph.GetBottom())),
            QRect(QPoint(7, 9), QPoint(107, 42)));

  TInfoBox box;
  box.SetLineCount(1);
  box.SetLine("12.0 mm", 0);
  const double anchor[3] = {10, 10, 4};
  box.SetAnchor(anchor);
  box.GetGraph()->SetData(10, xs, ys);
  box.Draw(pane.widget);  // hidden: not placed
  EXPECT_EQ(box.GetGraph()->GetRight(), 0);
  box.GetGraph()->visible = true;
  box.Draw(pane.widget);
  const TInfoGraph* placed = box.GetGraph();
  EXPECT_EQ(placed->GetLeft(), box.GetLeft());
  EXPECT_EQ(placed->GetTop(), box.GetTop() + 30);
  EXPECT_EQ(placed->GetRight(), box.GetLeft() + pane.widget->width() / 3);
  EXPECT_EQ(placed->GetBottom(), box.GetTop() + 30 + pane.widget->width() / 3 / 3);
  // Strictly inside only, and only while shown.
  const double inside[2] = {placed->GetLeft() + 1.0, placed->GetBottom() - 0.5};
  EXPECT_TRUE(box.GraphHitTest(inside[0], inside[1]));
  EXPECT_FALSE(box.GraphHitTest(placed->GetLeft(), inside[1]));
  EXPECT_FALSE(box.GraphHitTest(inside[0], placed->GetBottom()));
  box.GetGraph()->visible = false;
  EXPECT_FALSE(box.GraphHitTest(inside[0], inside[1]));
}

TEST_F(InfoGraph, DrawsAxesCurveLabelsAndCursor) {
  graph.SetData(10, xs, ys);
  graph.cursorIndex = 7;
  ClearSurface(pane.widget);
  graph.Draw(pane.widget);
  const QImage image = Surface(pane.widget);
  auto green = [](QRgb p) { return IsExactly(p, Qt::green); };

  // Axes with their shadows outside (the labels touch the y axis at their baselines).
  for (int y = 41; y < 80; ++y) EXPECT_TRUE(IsExactly(image.pixel(40, y), Qt::green)) << y;
  for (int y = 41; y < 48; ++y) EXPECT_TRUE(IsExactly(image.pixel(39, y), Qt::black)) << y;
  for (int x = 45; x < 100; ++x) {  // right of the labels, left of the cursor
    EXPECT_TRUE(IsExactly(image.pixel(x, 80), Qt::green)) << x;
    EXPECT_TRUE(IsExactly(image.pixel(x, 81), Qt::black)) << x;
  }

  // The curve stays within the rectangle (and its shadow pixel); it rises from the bottom-left to
  // the last sample at x = 90 px, y = the top.
  const Pixels curve = Find(image.copy(42, 0, image.width() - 42, image.height()), green);
  ASSERT_GT(curve.count, 0);
  EXPECT_TRUE(QRect(QPoint(0, 40), QPoint(140 - 42 + 1, 81)).contains(curve.box));
  EXPECT_EQ(curve.box.top(), 41);  // the top sample's line, one pixel down
  double last[2];
  ASSERT_TRUE(graph.SamplePixel(9, last));
  EXPECT_EQ(last[0], 130);
  EXPECT_EQ(last[1], 40);

  // The labels are right-aligned against the y axis.
  const Pixels labels = Find(image.copy(0, 0, 40, image.height()), green);
  EXPECT_GT(labels.count, 0);
  EXPECT_GE(labels.box.right(), 34);

  // The cursor at sample 7: x = 40 + 10 * 7, y = 80 - 70 * 40 / 90 = 48.9.
  for (int y = 51; y < 80; ++y) {
    EXPECT_TRUE(IsExactly(image.pixel(111, y), Qt::red)) << y;
    EXPECT_TRUE(IsExactly(image.pixel(110, y), Qt::black)) << y;
  }
  const Pixels value = Find(image, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60; });
  EXPECT_GT(value.box.right(), 115);  // the value "70" right of the cursor line
}

TEST_F(InfoGraph, EmptyGraphDrawsOnlyItsAxes) {
  ClearSurface(pane.widget);
  graph.Draw(pane.widget);
  const QImage image = Surface(pane.widget);
  const Pixels drawn = Find(image, [](QRgb p) { return p != kBackground.rgb(); });
  EXPECT_TRUE(QRect(QPoint(39, 39), QPoint(141, 81)).contains(drawn.box));
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == kBackground.rgb()) continue;
      const bool onAxis = x == 39 || x == 40 || y == 80 || y == 81;
      ASSERT_TRUE(onAxis) << x << "," << y;
    }
  }
  EXPECT_EQ(graph.cursorIndex, 0);
}

TEST_F(InfoGraph, SamplesMapIntoTheRectangle) {
  // Equal values lie on the bottom axis; the cursor beyond the data is pulled back when drawn.
  const double flat[3] = {5, 5, 5};
  const double x3[3] = {0, 1, 2};
  graph.SetData(3, x3, flat);
  EXPECT_EQ(graph.GetMaxY(), 5);
  EXPECT_EQ(graph.GetMinY(), 5);
  for (int i = 0; i < 3; ++i) {
    double p[2];
    ASSERT_TRUE(graph.SamplePixel(i, p));
    EXPECT_EQ(p[1], 80);
    EXPECT_NEAR(p[0], 40 + i * 100.0 / 3, 1e-9);
  }
  graph.cursorIndex = 12;
  graph.Draw(pane.widget);
  EXPECT_EQ(graph.cursorIndex, 2);

  // Bad data are refused and the graph keeps what it had.
  graph.SetData(0, xs, ys);
  graph.SetData(4, nullptr, ys);
  EXPECT_EQ(graph.GetCount(), 3);
  graph.Clear();
  EXPECT_EQ(graph.GetCount(), 0);
}

TEST_F(InfoGraph, CursorFollowsTheMouseAndStaysOnTheData) {
  graph.SetData(10, xs, ys);  // 10 pixels per sample from x = 40
  struct Case {
    int x;
    int index;
  } cases[] = {{0, 0}, {40, 0}, {49, 0}, {50, 1}, {95, 5}, {139, 9}, {500, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    graph.SetCursorFromX(c.x);
    EXPECT_EQ(graph.cursorIndex, c.index);
  }
  struct IndexCase {
    int given;
    int index;
  } indices[] = {{-3, 0}, {4, 4}, {9, 9}, {99, 9}};
  for (const IndexCase& c : indices) {
    SCOPED_TRACE(c.given);
    graph.SetCursorIndex(c.given);
    EXPECT_EQ(graph.cursorIndex, c.index);
  }
}

TEST_F(InfoGraph, ZeroSizeShowsItsMessageAndLeavesTheGraph) {
  vltest::MessageRecorder boxes;
  graph.SetData(10, xs, ys);
  graph.cursorIndex = 4;
  struct Case {
    QRect rect;
  } cases[] = {{QRect(QPoint(40, 40), QPoint(40, 80))}, {QRect(QPoint(40, 40), QPoint(140, 40))}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rect.width());
    boxes.Clear();
    graph.SetRect(c.rect.left(), c.rect.top(), c.rect.right(), c.rect.bottom());
    ClearSurface(pane.widget);
    graph.Draw(pane.widget);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].text, "Error:Graph:Zero width or height.");
    EXPECT_EQ(boxes.Messages()[0].title, "Information");
    // The axes only: no cursor, nothing left of the axis.
    const QImage image = Surface(pane.widget);
    EXPECT_EQ(Find(image, [](QRgb p) { return IsExactly(p, Qt::red); }).count, 0);
    EXPECT_EQ(Find(image.copy(0, 0, 38, image.height()),
                   [](QRgb p) { return p != kBackground.rgb(); })
                  .count,
              0);
    // Repainting the same graph does not raise the box again, until it was drawn at a usable
    // size in between.
    graph.Draw(pane.widget);
    EXPECT_EQ(boxes.Messages().size(), 1u);
    graph.SetRect(40, 40, 140, 80);
    graph.Draw(pane.widget);
    graph.SetRect(c.rect.left(), c.rect.top(), c.rect.right(), c.rect.bottom());
    graph.Draw(pane.widget);
    EXPECT_EQ(boxes.Messages().size(), 2u);
    EXPECT_EQ(graph.cursorIndex, 4);
    graph.SetRect(40, 40, 140, 80);
    graph.Draw(pane.widget);
  }

  boxes.Clear();
  graph.SetRect(40, 40, 40, 80);
  graph.SetCursorFromX(90);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text, "Error:Graph:Zero width.");
  EXPECT_EQ(graph.cursorIndex, 4);
  EXPECT_EQ(graph.GetCount(), 10);
  EXPECT_EQ(graph.GetY(9), 90);
}

TEST_F(InfoGraph, CursorPointLiesOnTheSegment) {
  TInfoBox box;
  TInfoGraph* g = box.GetGraph();
  const double start[3] = {1, 2, 3};
  const double end[3] = {1, 2 + 30, 3 + 40};  // 50 long, direction (0, 0.6, 0.8)
  struct Case {
    const char* what;
    bool visible;
    int count;
    int cursor;
    const double* to;
    bool found;
    double along;
  } cases[] = {
      {"hidden", false, 10, 3, end, false, 0},
      {"empty", true, 0, 3, end, false, 0},
      {"shown", true, 10, 3, end, true, 3},
      {"cursor past the data", true, 10, 40, end, true, 9},
      {"segment too short", true, 10, 3, start, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double out[3] = {-7, -7, -7};
    g->Clear();
    g->SetData(c.count, xs, ys);
    g->visible = c.visible;
    g->cursorIndex = c.cursor;
    ASSERT_EQ(box.GetGraphCursorPoint(start, c.to, out), c.found);
    if (!c.found) {
      EXPECT_EQ(out[0], -7);
      continue;
    }
    EXPECT_NEAR(out[0], 1, 1e-12);
    EXPECT_NEAR(out[1], 2 + 0.6 * c.along, 1e-12);
    EXPECT_NEAR(out[2], 3 + 0.8 * c.along, 1e-12);
  }
}

}  // namespace
