// The area polygon: area, perimeter and grey-value statistics against a direct count over the
// slice image, the outline test, drawing with the mouse (points, freehand, removing, finishing),
// the sculpting polygon of the 3D view and the project round trip.

#include <QImage>
#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <vector>

#include "Item2DTestSupport.h"
#include "MessageSink.h"
#include "TBitmap.h"
#include "TInfoBox.h"
#include "TPolygon.h"

namespace {

using scenetest::Item2DScene;
using scenetest::MeasurePane;
using scenetest::Point;
using scenetest::SpacedVolume;

// A position in the slice plane in model units, where one unit is the smallest voxel spacing.
// Multiplying by that spacing gives millimetres.
struct XY {
  double x;
  double y;
};

// |shoelace| of the outline in model units squared.
double Shoelace(const std::vector<XY>& outline) {
  // Collects twice the signed area, whose sign depends on the winding direction and is dropped at
  // the end. For the square from 5.5 to 15.5 the four edges give -55, 155, 155 and -55, so 200 in
  // total and an area of 100. An empty outline gives 0.
  double twice = 0;
  for (size_t i = 0; i < outline.size(); ++i) {
    const XY& a = outline[i];
    const XY& b = outline[(i + 1) % outline.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) / 2;
}

// The edge from the last point back to the first is included. A single point therefore has length
// 0, and two points count their distance twice, there and back.
double OutlineLength(const std::vector<XY>& outline) {
  double length = 0;
  for (size_t i = 0; i < outline.size(); ++i) {
    const XY& a = outline[i];
    const XY& b = outline[(i + 1) % outline.size()];
    length += std::hypot(b.x - a.x, b.y - a.y);
  }
  return length;
}

// A polygon registered with the pane and drawn through its points (model x, y on the pane's
// slice), finished like a drawn one.
std::unique_ptr<TPolygon> MakePolygon(MeasurePane& pane, const std::vector<XY>& outline,
                                      double z) {
  // AppendPoint with a widget expects a screen position, so each model point is projected first.
  // The screen coordinates stay doubles and are not rounded to whole pixels as a mouse click would
  // be, which is what allows the tight tolerances in the statistics tests. The owner widget and
  // the view are set before the first point is added.
  auto polygon = std::make_unique<TPolygon>();
  polygon->SetOwnerWidget(pane.widget);
  polygon->AddView(pane.window.get());
  polygon->StartDrawing();
  for (const XY& p : outline) {
    const double world[3] = {p.x, p.y, z};
    double screen[2];
    pane.widget->WorldToScreen(world, screen);
    EXPECT_TRUE(polygon->AppendPoint(screen, pane.widget));
  }
  polygon->FinishDrawing();
  return polygon;
}

// The default deviation of -1 matches what a polygon reports when it encloses no pixel, so zero
// remains a valid result for an area of equal values.
struct Expected {
  long long n = 0;
  double mean = 0;
  double stdDev = -1;
  double minimum = 0;
  double maximum = 0;
};

// Direct count over the axial slice through voxel k: model pixel (x, y) is inside when the
// shape's own description says so; its value is that of the nearest voxel.
Expected Count(const SpacedVolume& volume, int k, const std::function<bool(int, int)>& inside) {
  // One model pixel is as wide as the smallest spacing, so multiplying x by unit gives
  // millimetres, and dividing by the spacing of an axis gives a voxel position along it.
  const double unit = std::min({volume.spacing[0], volume.spacing[1], volume.spacing[2]});
  std::vector<double> values;
  // The range reaches well past the shapes on every side, whose coordinates run from 5.5 to 16.
  // The inside function alone decides what is counted.
  for (int y = -5; y < 200; ++y) {
    for (int x = -5; x < 200; ++x) {
      if (!inside(x, y)) continue;
      // Adding 0.5 before the floor picks the nearest voxel, with halves going up. For spacings
      // 0.5 and 0.25, x = 6 gives 3, x = 7 gives 3.5 and so voxel 4, and x = 8 gives voxel 4
      // again: neighbouring pixels share a voxel along the wider axis.
      const int i = static_cast<int>(std::floor(x * unit / volume.spacing[0] + 0.5));
      const int j = static_cast<int>(std::floor(y * unit / volume.spacing[1] + 0.5));
      values.push_back(SpacedVolume::Value(i, j, k));
    }
  }
  Expected e;
  e.n = static_cast<long long>(values.size());
  if (values.empty()) return e;
  e.minimum = *std::min_element(values.begin(), values.end());
  e.maximum = *std::max_element(values.begin(), values.end());
  for (double v : values) e.mean += v;
  e.mean /= static_cast<double>(values.size());
  double q = 0;
  for (double v : values) q += (v - e.mean) * (v - e.mean);
  // Divides by the number of values, not by one less, so a single pixel has deviation 0 and causes
  // no division by zero.
  e.stdDev = std::sqrt(q / static_cast<double>(values.size()));
  return e;
}

bool InBox(int x, int y, int x0, int y0, int x1, int y1) {
  return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

// One outline with two independent descriptions of its content: inside lists the pixels by hand,
// and reference says how the shoelace area relates to the pixel area.
struct Shape {
  const char* name;
  std::vector<XY> outline;
  std::function<bool(int, int)> inside;  // the pixels the odd-even rule takes, by hand
  enum { kShoelace, kNearShoelace, kCoveredTwice } reference;
};

// Other tests pick shapes by position: InfoLinesOfTheTenUnitSquare uses entry 0 and the project
// test uses entry 1. New shapes therefore belong at the end. The list is built once, so the
// returned reference stays valid.
const std::vector<Shape>& Shapes() {
  // Vertices on half units and slanted edges off the pixel grid, so that no pixel centre lies
  // on the outline and the inside is the same by every rule.
  static const std::vector<Shape> shapes = {
      {"square 10 x 10",
       {{5.5, 5.5}, {15.5, 5.5}, {15.5, 15.5}, {5.5, 15.5}},
       [](int x, int y) { return InBox(x, y, 6, 6, 15, 15); },
       Shape::kShoelace},
      {"concave L",
       {{5.5, 5.5}, {15.5, 5.5}, {15.5, 10.5}, {10.5, 10.5}, {10.5, 15.5}, {5.5, 15.5}},
       [](int x, int y) { return InBox(x, y, 6, 6, 15, 15) && !(x >= 11 && y >= 11); },
       Shape::kShoelace},
      {"right triangle",
       {{5.5, 5.5}, {16, 5.5}, {5.5, 16}},
       [](int x, int y) { return x >= 6 && y >= 6 && x + y <= 21; },
       Shape::kNearShoelace},  // the slanted edge cuts pixels
      {"square with a hole through a slit (self-touching)",
       {{5.5, 5.5}, {15.5, 5.5}, {15.5, 15.5}, {5.5, 15.5}, {5.5, 9.5}, {8.5, 9.5},
        {8.5, 12.5}, {12.5, 12.5}, {12.5, 8.5}, {8.5, 8.5}, {8.5, 9.5}, {5.5, 9.5}},
       [](int x, int y) { return InBox(x, y, 6, 6, 15, 15) && !InBox(x, y, 9, 9, 12, 12); },
       Shape::kShoelace},
      {"inner square wound the same way (covered twice, outside by odd-even)",
       {{5.5, 5.5}, {15.5, 5.5}, {15.5, 15.5}, {5.5, 15.5}, {5.5, 9.5}, {8.5, 9.5},
        {8.5, 8.5}, {12.5, 8.5}, {12.5, 12.5}, {8.5, 12.5}, {8.5, 9.5}, {5.5, 9.5}},
       [](int x, int y) { return InBox(x, y, 6, 6, 15, 15) && !InBox(x, y, 9, 9, 12, 12); },
       Shape::kCoveredTwice},
      {"one pixel", {{9.5, 9.5}, {10.5, 9.5}, {10.5, 10.5}, {9.5, 10.5}},
       [](int x, int y) { return x == 10 && y == 10; }, Shape::kShoelace},
  };
  return shapes;
}

TEST(PolygonStatistics, MatchDirectCountAndShoelaceForEachSpacing) {
  // Model units are the smallest spacing: 0.2 mm, then 0.25 mm with x voxels twice as wide
  // (image pixels repeat voxels along x).
  const std::array<double, 3> spacings[] = {{0.2, 0.2, 0.3}, {0.5, 0.25, 0.4}};
  for (const auto& spacing : spacings) {
    SCOPED_TRACE(testing::Message() << "spacing " << spacing[0] << " " << spacing[1]);
    Item2DScene scene(spacing, {8, 10, 6});
    MeasurePane& pane = scene.Pane(AXIAL);
    // Millimetres per model unit: pixel counts and shoelace areas are scaled by s squared, lengths
    // by s.
    const double s = scene.volume.Get()->GetMinSpacing();
    // Puts the outline on the slice through voxel 6 along z, the same k that Count reads below. If
    // the two differed, the grey values would no longer match.
    const double z = scene.volume.Model({0, 0, 6})[2];
    for (const Shape& shape : Shapes()) {
      SCOPED_TRACE(shape.name);
      std::unique_ptr<TPolygon> polygon = MakePolygon(pane, shape.outline, z);
      const Expected e = Count(scene.volume, 6, shape.inside);
      // Guards the hand-written description: if it matched no pixel, the comparisons below would
      // run against the defaults of Expected.
      ASSERT_GT(e.n, 0);
      EXPECT_EQ(polygon->GetPixelCount(), e.n);
      EXPECT_NEAR(polygon->GetArea(), e.n * s * s, 1e-9);
      const double shoelace = Shoelace(shape.outline) * s * s;
      // The triangle takes 10 + 9 + ... + 1 = 55 pixels while its exact area is 55.125, hence the
      // wider tolerance. For the inner square wound the same way, the pixels are 100 - 16 = 84 and
      // the shoelace area is 100 + 16 = 116, so twice the 16 has to be added back.
      if (shape.reference == Shape::kShoelace) {
        EXPECT_NEAR(polygon->GetArea(), shoelace, 1e-9);
      } else if (shape.reference == Shape::kNearShoelace) {
        // Off by less than the pixels the outline cuts.
        EXPECT_NEAR(polygon->GetArea(), shoelace, OutlineLength(shape.outline) * s * s / 2);
      } else {
        // The winding area counts the inner square twice; odd-even leaves it out.
        EXPECT_NEAR(polygon->GetArea() + 2 * 16 * s * s, shoelace, 1e-9);
      }
      EXPECT_NEAR(polygon->GetPerimeter(), OutlineLength(shape.outline) * s, 1e-9);
      EXPECT_NEAR(polygon->GetAverage(), e.mean, 1e-7);
      EXPECT_NEAR(polygon->GetStdDev(), e.stdDev, 1e-7);
      // Minimum and maximum are voxel values themselves, with no sum behind them, so they have to
      // match exactly.
      EXPECT_EQ(polygon->GetMinimum(), e.minimum);
      EXPECT_EQ(polygon->GetMaximum(), e.maximum);
    }
  }
}

TEST(PolygonStatistics, InfoLinesOfTheTenUnitSquare) {
  // 0.2 mm voxels: 100 pixels of 0.04 mm², 40 units of outline.
  Item2DScene scene({0.2, 0.2, 0.3}, {8, 10, 6});
  MeasurePane& pane = scene.Pane(AXIAL);
  std::unique_ptr<TPolygon> polygon =
      MakePolygon(pane, Shapes()[0].outline, scene.volume.Model({0, 0, 6})[2]);
  TInfoBox* box = polygon->GetInfoBox();
  ASSERT_EQ(box->GetLineCount(), 6);
  EXPECT_EQ(box->GetLine(0), QString("Area:    4.0mm") + QChar(0x00B2));
  EXPECT_EQ(box->GetLine(1), "Perimeter:    8.0 mm");
  // Values i + 50 j + 1500 k - 1000 over i, j = 6..15, k = 6.
  EXPECT_EQ(box->GetLine(2), "Average: 8535.5");
  EXPECT_EQ(box->GetLine(3), "Max: 8765");
  EXPECT_EQ(box->GetLine(4), "Min: 8306");
  // Ten consecutive integers have variance (10 * 10 - 1) / 12 = 8.25. The square holds every pair
  // of i and j, so the variances add up, with j weighted by 50 squared: 8.25 + 20625 = 20633.25,
  // whose root prints as 143.6.
  const double expectedStd = std::sqrt((99.0 / 12) + 2500.0 * 99 / 12);
  EXPECT_EQ(box->GetLine(5), "Std Dev: " + QString("%1").arg(expectedStd, 6, 'f', 1));
}

// Without an enclosed pixel the area is 0 and the deviation is -1, while the perimeter is still
// measured: the sliver has 2 * (8 + 0.5) = 17 units, or 3.4 mm. It encloses no pixel because no
// whole y lies between 6.25 and 6.75.
TEST(PolygonStatistics, OutlinesThatEncloseNoPixelHaveNoArea) {
  Item2DScene scene({0.2, 0.2, 0.3}, {8, 10, 6});
  MeasurePane& pane = scene.Pane(AXIAL);
  const double z = scene.volume.Model({0, 0, 6})[2];
  const int low = scene.volume.Get()->GetScalarLow();
  const int high = scene.volume.Get()->GetScalarHigh();
  const struct {
    const char* name;
    std::vector<XY> outline;
    bool flat;  // encloses no area on the screen either
  } cases[] = {
      {"no point", {}, true},
      {"one point", {{6.5, 6.5}}, true},
      {"two points", {{6.5, 6.5}, {12.5, 9.5}}, true},
      {"three points on a line", {{6.5, 6.5}, {9.5, 9.5}, {12.5, 12.5}}, true},
      {"a sliver between pixel rows", {{6.5, 6.25}, {14.5, 6.25}, {14.5, 6.75}, {6.5, 6.75}},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TPolygon> polygon = MakePolygon(pane, c.outline, z);
    EXPECT_EQ(polygon->GetPixelCount(), 0);
    EXPECT_EQ(polygon->GetArea(), 0);
    EXPECT_EQ(polygon->GetStdDev(), -1);
    EXPECT_EQ(polygon->GetAverage(), 0);  // kept from before: none
    // Minimum and maximum sit one step outside the scalar range on opposite sides, so they cannot
    // be mistaken for values of real voxels.
    EXPECT_EQ(polygon->GetMinimum(), high + 1);
    EXPECT_EQ(polygon->GetMaximum(), low - 1);
    EXPECT_NEAR(polygon->GetPerimeter(), OutlineLength(c.outline) * 0.2, 1e-9);
    // The sliver does enclose some area on the screen, so inverting it selects what lies around
    // it. Only the flat outlines must select nothing either way.
    if (!c.flat) continue;
    // Nothing is selected, also when inverted.
    for (int inverted : {0, 1}) {
      polygon->SetInverted(inverted);
      EXPECT_FALSE(polygon->IsInside(100, 80));
      EXPECT_FALSE(polygon->IsInside(-1000, 5000));
    }
  }
}

TEST(PolygonOutline, InsideByOddEvenAndInverted) {
  const QPolygonF square({{10, 10}, {50, 10}, {50, 50}, {10, 50}});
  EXPECT_TRUE(TPolygon::ContainsOddEven(square, 30, 30));
  EXPECT_FALSE(TPolygon::ContainsOddEven(square, 60, 30));
  // A position that is not a number counts as outside.
  EXPECT_FALSE(TPolygon::ContainsOddEven(square, NAN, 30));
  // A pentagram: the middle pentagon is covered twice and so lies outside.
  QPolygonF star;
  // Each step turns by 4 pi / 5, or 144 degrees, which joins every second of the five tips and
  // makes the edges cross. The first tip is at (100, 20), the top because y grows downwards, so
  // (100, 35) lies just inside that spike.
  for (int i = 0; i < 5; ++i) {
    const double pi = std::acos(-1.0);
    const double angle = -pi / 2 + i * 4 * pi / 5;
    star << QPointF(100 + 80 * std::cos(angle), 100 + 80 * std::sin(angle));
  }
  EXPECT_FALSE(TPolygon::ContainsOddEven(star, 100, 100));
  EXPECT_TRUE(TPolygon::ContainsOddEven(star, 100, 35));  // the top spike
}

// ---- drawing with the mouse ---------------------------------------------------------------------

class PolygonDrawing : public ::testing::Test {
 protected:
  PolygonDrawing() : pane(scene.Pane(AXIAL)) {}

  // Converts a model position on slice 6 to a whole widget pixel, the form mouse events need.
  QPoint At(double x, double y) const {
    return pane.At({x, y, scene.volume.Model({0, 0, 6})[2]});
  }
  // Looks up the newest item at the time of the call, so it is used only after a click has created
  // the polygon. The result is null when that item is of another type.
  TPolygon* Polygon() const {
    return qobject_cast<TPolygon*>(scene.collection.GetItem(scene.collection.GetCount() - 1));
  }
  // Press and release are separate so that a test can send moves between them, which a complete
  // click does not allow.
  void Press(const QPoint& p, Qt::MouseButton button) {
    QTest::mousePress(pane.widget, button, Qt::NoModifier, p);
  }
  void Release(const QPoint& p, Qt::MouseButton button) {
    QTest::mouseRelease(pane.widget, button, Qt::NoModifier, p);
  }

  // scene has to stay declared above pane: members are initialised in this order, and the
  // constructor binds pane to an object obtained from scene.
  Item2DScene scene{{0.2, 0.2, 0.3}, {8, 10, 6}};
  MeasurePane& pane;
};

TEST_F(PolygonDrawing, ClicksAddPointsRightClicksRemoveAndMiddleFinishes) {
  QSignalSpy finished(&scene.collection, &TItem2DCollection::finishPoly);
  scene.collection.SetMode(TItem2DCollection::kModePolygon);
  pane.Click(At(5.5, 5.5));
  TPolygon* polygon = Polygon();
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(polygon->GetName(), "ROI 1");
  EXPECT_EQ(polygon->GetType(), _POLYGON);
  EXPECT_EQ(polygon->GetInteractionMode(), TItem2D::kModePlacing);
  // The first click both created the polygon and placed its first point, so these three make four.
  for (const QPoint& p : {At(15.5, 5.5), At(15.5, 15.5), At(12, 12)}) pane.Click(p);
  EXPECT_EQ(polygon->GetPointCount(), 4);
  // The right button takes the last point back.
  pane.Click(At(25, 25), Qt::RightButton);
  EXPECT_EQ(polygon->GetPointCount(), 3);
  // Replaces the point just taken back, leaving the square from 5.5 to 15.5 with its corner (15.5,
  // 15.5) at index 2.
  pane.Click(At(5.5, 15.5));
  // Pressing a point while drawing drags it; the release goes back to drawing.
  Press(At(15.5, 15.5), Qt::LeftButton);
  EXPECT_EQ(polygon->GetInteractionMode(), TObject3D::kModeMovePoint);
  // Moving this corner one unit down slants the bottom edge to y = 15.5 + (x - 5.5) / 10. It
  // passes y = 16 at x = 10.5, so row 16 gains the five pixels from 11 to 15 and the count after
  // finishing is 105 instead of 100.
  scenetest::SendMove(pane.widget, At(15.5, 16.5), Qt::LeftButton);
  Release(At(15.5, 16.5), Qt::LeftButton);
  EXPECT_EQ(polygon->GetInteractionMode(), TItem2D::kModePlacing);
  EXPECT_EQ(polygon->GetPointCount(), 4);
  scenetest::ExpectPoint(Point(polygon, 2), {15.5, 16.5, Point(polygon, 0)[2]});
  // Statistics wait for the finish.
  EXPECT_EQ(polygon->GetPixelCount(), 0);

  pane.Click(At(25, 25), Qt::MiddleButton);
  // Finishing announces itself once, ends the drawing state, takes the collection out of polygon
  // mode and leaves no active item, so the next click does not extend this outline.
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(polygon->GetInteractionMode(), 0);
  EXPECT_EQ(polygon->IsDrawing(), 0);
  EXPECT_EQ(scene.collection.GetMode(), 0);
  EXPECT_EQ(scene.collection.GetActiveItem(), nullptr);
  // x 6..15, y 6..15, and y 16 for x 11..15 below the slanted bottom edge.
  EXPECT_EQ(polygon->GetPixelCount(), 105);
  // The info box is anchored at the first point of the outline.
  scenetest::ExpectPoint({polygon->GetInfoBox()->GetAnchorData()[0],
                          polygon->GetInfoBox()->GetAnchorData()[1],
                          polygon->GetInfoBox()->GetAnchorData()[2]},
                         Point(polygon, 0));
  EXPECT_EQ(scene.services.bookmarks, QStringList({"ROI 1"}));
  EXPECT_EQ(scene.services.cancelSculptingCalls, 0);
}

TEST_F(PolygonDrawing, RemovingTheLastPointCancelsSculptingEvenForAnArea) {
  scene.collection.SetMode(TItem2DCollection::kModePolygon);
  pane.Click(At(5.5, 5.5));
  pane.Click(At(15.5, 5.5));
  TPolygon* polygon = Polygon();
  // The right button takes back the last point wherever it is pressed: (25, 25) is far from both
  // points. One point is left here, so nothing is cancelled yet. The second right click empties
  // the outline and triggers the call.
  pane.Click(At(25, 25), Qt::RightButton);
  EXPECT_EQ(scene.services.cancelSculptingCalls, 0);
  pane.Click(At(25, 25), Qt::RightButton);
  EXPECT_EQ(polygon->GetPointCount(), 0);
  EXPECT_EQ(scene.services.cancelSculptingCalls, 1);
  // A middle press on an empty outline does not finish it.
  pane.Click(At(25, 25), Qt::MiddleButton);
  // The polygon is still being drawn with no points, so its drawing state must survive the middle
  // press.
  EXPECT_EQ(polygon->IsDrawing(), 1);
}

TEST_F(PolygonDrawing, FreehandAddsAPointOnlyAfterMoreThanTenPixels) {
  scene.collection.SetMode(TItem2DCollection::kModePolygon);
  const QPoint start = At(5.5, 5.5);
  Press(start, Qt::LeftButton);
  TPolygon* polygon = Polygon();
  ASSERT_EQ(polygon->GetPointCount(), 1);
  // Each axis is compared on its own and must exceed 10 pixels. The offset (10, 10) is about 14
  // pixels away and still adds nothing, while (11, 0) does. The negative offsets show that the
  // direction does not matter.
  const struct {
    QPoint offset;  // from the last freehand point
    bool adds;
  } moves[] = {{{10, 0}, false}, {{0, -10}, false}, {{10, 10}, false}, {{11, 0}, true},
               {{-3, 11}, true}, {{-11, -11}, true}, {{5, 5}, false}};
  QPoint last = start;
  for (const auto& m : moves) {
    SCOPED_TRACE(testing::Message() << m.offset.x() << ", " << m.offset.y());
    const int before = polygon->GetPointCount();
    scenetest::SendMove(pane.widget, last + m.offset, Qt::LeftButton);
    EXPECT_EQ(polygon->GetPointCount(), before + (m.adds ? 1 : 0));
    // The distance counts from the last point added, not from the last mouse position, so the
    // reference stays put after a move that adds nothing.
    if (m.adds) last += m.offset;
  }
  Release(last, Qt::LeftButton);
  EXPECT_EQ(polygon->GetInteractionMode(), TItem2D::kModePlacing);
}

TEST_F(PolygonDrawing, AFullOutlineRefusesPointsAndSaysSoOncePerStroke) {
  scene.collection.SetMode(TItem2DCollection::kModePolygon);
  pane.Click(At(5.5, 5.5));
  TPolygon* polygon = Polygon();
  const double at[2] = {10, 10};
  // Fills the outline directly rather than by clicks. The assertion inside the loop also keeps it
  // from running forever should an append fail, since the count would then stop growing.
  while (polygon->GetPointCount() < TPolygon::kMaxPoints) {
    ASSERT_TRUE(polygon->AppendPoint(at, pane.widget));
  }
  // The recorder starts after the outline is full, so the single message below belongs to the
  // click alone.
  vltest::MessageRecorder boxes;
  pane.Click(At(20, 20));
  EXPECT_EQ(polygon->GetPointCount(), TPolygon::kMaxPoints);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text, "TObject3D::AppendPoint failed!");

  Press(At(20, 20), Qt::LeftButton);
  // Drops whatever the press itself reported, so that only messages from the moves are counted.
  boxes.Clear();
  // The moves end 12, 24, 36 and 48 pixels from the press, all beyond the freehand threshold. Each
  // of them could add a point, yet the whole drag reports only once.
  for (int i = 1; i <= 4; ++i) {
    scenetest::SendMove(pane.widget, At(20, 20) + QPoint(12 * i, 0), Qt::LeftButton);
  }
  Release(At(20, 20), Qt::LeftButton);
  EXPECT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(polygon->GetPointCount(), TPolygon::kMaxPoints);
}

// Each mode code has its own text, and codes without one, such as 5 and 23, show an empty text.
// The polygon here belongs to no collection, so the text depends on the code passed in alone.
TEST_F(PolygonDrawing, StatusTexts) {
  TPolygon polygon;
  const struct {
    int code;
    QString text;
  } codes[] = {
      {0, "Idle"},
      {1, "Moving Point"},
      {2, "Click to move the distance point"},
      {3, "Moving Info"},
      {4, "Click to move the Info position"},
      {13,
       "Use left click to define the Surface (hold SHIFT key for freehand mode). Press Surface "
       "button to finish drawing!"},
      {27,
       "Use left mouse button to select the sculpting area. Hold CTRL to sculpt with highest "
       "instead of lowest intensity value."},
      {5, ""},
      {23, ""},
  };
  for (const auto& c : codes) {
    SCOPED_TRACE(c.code);
    scene.services.status.clear();
    polygon.ShowStatusText(c.code);
    // Joining the list treats no text and an empty text alike, which is what codes 5 and 23 need.
    EXPECT_EQ(scene.services.status.join(""), c.text);
  }
}

// ---- sculpting ----------------------------------------------------------------------------------

class PolygonSculpting : public ::testing::Test {
 protected:
  // The fake services learn which window is the 3D one before any test draws in it.
  PolygonSculpting() : view3D(scene.Pane(IMAGE_3D)) {
    scene.services.window3D = view3D.window.get();
  }

  QPoint At(double x, double y) const {
    return view3D.At({x, y, scene.volume.Model({0, 0, 6})[2]});
  }
  // Draws the outline in the 3D pane in sculpting mode and finishes it with a middle press.
  TPolygon* DrawSculpting(const std::vector<XY>& outline) {
    // Works on an empty collection only, because the polygon is looked up as item 0 afterwards.
    // The result is null when the clicks created no polygon, so callers assert on it before use.
    scene.collection.SetMode(TObject3DCollection::kModeSculptingPolygon);
    for (const XY& p : outline) view3D.Click(At(p.x, p.y));
    auto* polygon = qobject_cast<TPolygon*>(scene.collection.GetItem(0));
    if (polygon) view3D.Click(At(25, 25), Qt::MiddleButton);
    return polygon;
  }
  QRgb PixelAt(const QPoint& p) const {
    // Draws the pane first, so that the pixel read from the bitmap shows the current state of the
    // polygon and not an earlier one.
    view3D.widget->Draw(0);
    return view3D.widget->GetBitmap()->toImage().pixel(p);
  }

  Item2DScene scene{{0.2, 0.2, 0.3}, {8, 10, 6}};
  // Refers to a pane obtained from scene, which therefore has to be declared first.
  MeasurePane& view3D;
};

TEST_F(PolygonSculpting, DrawnIn3DSelectsItsInsideAndFinishesSculpting) {
  QSignalSpy finished(&scene.collection, &TItem2DCollection::finishSculpting);
  TPolygon* polygon = DrawSculpting({{5.5, 5.5}, {15.5, 5.5}, {15.5, 15.5}, {5.5, 15.5}});
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(polygon->GetType(), _SCULPTING_POLYGON);
  EXPECT_EQ(polygon->GetName(), "Sculpting");
  EXPECT_EQ(polygon->GetPointCount(), 4);
  EXPECT_EQ(finished.count(), 1);
  // Finishing is reported in two ways, by the signal of the collection and by a call to the
  // services, and each must happen exactly once.
  EXPECT_EQ(scene.services.finishSculptingCalls, 1);
  EXPECT_EQ(polygon->GetPixelCount(), 0);  // no statistics for sculpting

  // IsInside takes widget pixels of the 3D view, not model units, hence the conversion through At.
  const QPoint inside = At(10, 10);
  const QPoint outside = At(20, 10);
  EXPECT_TRUE(polygon->IsInside(inside.x(), inside.y()));
  EXPECT_FALSE(polygon->IsInside(outside.x(), outside.y()));
  polygon->SetInverted(1);
  EXPECT_FALSE(polygon->IsInside(inside.x(), inside.y()));
  EXPECT_TRUE(polygon->IsInside(outside.x(), outside.y()));
}

TEST_F(PolygonSculpting, PendingSculptFollowsTheMouseInsideOrOutside) {
  TPolygon* polygon = DrawSculpting({{5.5, 5.5}, {15.5, 5.5}, {15.5, 15.5}, {5.5, 15.5}});
  ASSERT_NE(polygon, nullptr);
  // The outline is already finished, so the test makes the polygon active again and sets the
  // pending mode by hand before it sends any moves.
  scene.collection.SetActiveItem(polygon);
  polygon->SetInteractionMode(TPolygon::kModeSculptPending);
  const QPoint inside = At(10, 10);
  const QPoint outside = At(20, 10);

  // The side the mouse is on becomes the selected one: a move outside the outline inverts the
  // selection, and a move inside turns it back.
  scenetest::SendMove(view3D.widget, outside, Qt::NoButton);
  EXPECT_EQ(polygon->IsInverted(), 1);
  // Takes the colour of both spots while the outside is filled. The later checks only ask that
  // both have changed, so they do not depend on the fill colour.
  const QRgb outsideFilled = PixelAt(outside);
  const QRgb insideClear = PixelAt(inside);
  scenetest::SendMove(view3D.widget, inside, Qt::NoButton);
  EXPECT_EQ(polygon->IsInverted(), 0);
  // The fill moved from outside the outline to its inside.
  EXPECT_NE(PixelAt(outside), outsideFilled);
  EXPECT_NE(PixelAt(inside), insideClear);
  EXPECT_TRUE(scene.services.status.contains(
      "Use left mouse button to select the sculpting area. Hold CTRL to sculpt with highest "
      "instead of lowest intensity value."));

  // A press on a point drags it; a press anywhere else cuts (the cut finishes the item first).
  int finished = 0;
  QObject::connect(polygon, &TPolygon::sculptingFinish, [&](TObjectType) { ++finished; });
  // Calls MousePress directly to see its return value: 1 when the press takes hold of a point, 0
  // when it cuts. The press lands on the second corner, so the active point is index 1, and the
  // right button drags it too.
  QMouseEvent onPoint(QEvent::MouseButtonPress, QPointF(At(15.5, 5.5)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
  EXPECT_EQ(polygon->MousePress(&onPoint, view3D.widget), 1);
  EXPECT_EQ(polygon->GetInteractionMode(), TObject3D::kModeMovePoint);
  EXPECT_EQ(polygon->GetActivePoint(), 1);
  // The press above left the polygon moving a point, so the pending mode has to be restored before
  // a cut can be tried.
  polygon->SetInteractionMode(TPolygon::kModeSculptPending);
  QMouseEvent elsewhere(QEvent::MouseButtonPress, QPointF(inside), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(polygon->MousePress(&elsewhere, view3D.widget), 0);
  EXPECT_EQ(finished, 1);
}

TEST_F(PolygonSculpting, IgnoresPressesOutsideThe3DView) {
  TPolygon* polygon = DrawSculpting({{5.5, 5.5}, {15.5, 5.5}, {15.5, 15.5}});
  ASSERT_NE(polygon, nullptr);
  MeasurePane& axial = scene.Pane(AXIAL);
  // Covers both modes in which a press in the 3D view would act, by adding a point or by cutting.
  // In the axial pane the press returns 0 and leaves the point count and the mode as they were.
  for (int mode : {TItem2D::kModePlacing, TPolygon::kModeSculptPending}) {
    polygon->SetInteractionMode(mode);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(axial.At(scene.volume.Model({8, 8, 6}))),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(polygon->MousePress(&press, axial.widget), 0);
    EXPECT_EQ(polygon->GetPointCount(), 3);
    EXPECT_EQ(polygon->GetInteractionMode(), mode);
  }
}

// An outline of two points can be finished, but it encloses nothing, so the cut itself has to
// refuse it.
TEST_F(PolygonSculpting, ATwoPointOutlineCutsNothing) {
  TPolygon* polygon = DrawSculpting({{5.5, 5.5}, {15.5, 5.5}});
  ASSERT_NE(polygon, nullptr);
  ASSERT_EQ(polygon->GetPointCount(), 2);
  int finished = 0;
  QObject::connect(polygon, &TPolygon::sculptingFinish, [&](TObjectType) { ++finished; });
  polygon->SetInteractionMode(TPolygon::kModeSculptPending);
  // For an outline with an area, this move to the outside would select everything around it. With
  // two points nothing may be selected on either side.
  scenetest::SendMove(view3D.widget, At(25, 25), Qt::NoButton);
  EXPECT_FALSE(polygon->IsInside(At(25, 25).x(), At(25, 25).y()));

  vltest::MessageRecorder boxes;
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(At(25, 25)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(polygon->MousePress(&press, view3D.widget), 0);
  // The refusal is reported to the user in one message box, while the return value is the same 0
  // as for a cut that runs.
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text, "The sculpting area needs at least three points.");
  EXPECT_EQ(finished, 0);  // the cut, which finishes the item first, did not run
}

TEST_F(PolygonSculpting, CancellingMayDeleteThePolygon) {
  // The main window deletes the sculpting item when its last point is removed.
  scene.collection.SetMode(TObject3DCollection::kModeSculptingPolygon);
  view3D.Click(At(5.5, 5.5));
  ASSERT_EQ(scene.collection.GetCount(), 1);
  // This runs inside the right click that removes the last point, so the polygon is deleted while
  // its own mouse press is still being handled. Code that follows the cancel call must not touch
  // the polygon any more.
  scene.services.onCancelSculpting = [&] {
    scene.collection.DeleteItemByPointer(scene.collection.GetItem(0));
  };
  view3D.Click(At(25, 25), Qt::RightButton);
  EXPECT_EQ(scene.services.cancelSculptingCalls, 1);
  EXPECT_EQ(scene.collection.GetCount(), 0);
  EXPECT_EQ(scene.collection.GetActiveItem(), nullptr);
  // Removes the hook, which refers to the fixture's scene, so that no later cancel can run it.
  scene.services.onCancelSculpting = nullptr;
}

// ---- project ------------------------------------------------------------------------------------

TEST(PolygonProject, RoundTripRecomputesAndDamageIsContained) {
  Item2DScene scene({0.2, 0.2, 0.3}, {8, 10, 6});
  MeasurePane& pane = scene.Pane(AXIAL);
  scene.collection.SetMode(TItem2DCollection::kModePolygon);
  const double z = scene.volume.Model({0, 0, 6})[2];
  // Draws the L with the mouse, because the polygon has to belong to the collection that is saved.
  // It covers 100 - 25 = 75 pixels.
  for (const XY& p : Shapes()[1].outline) pane.Click(pane.At({p.x, p.y, z}));
  pane.Click(pane.At({25, 25, z}), Qt::MiddleButton);
  auto* original = qobject_cast<TPolygon*>(scene.collection.GetItem(0));
  ASSERT_NE(original, nullptr);
  ASSERT_EQ(original->GetPixelCount(), 75);

  CXml saved;
  scene.collection.SaveToXML(&saved, "COLLECTION_2D::");
  QByteArray bytes;
  // Success is 1 when saving but 0 when loading, as the check on LoadFromData below shows.
  ASSERT_EQ(saved.SaveToData(bytes), 1);

  // The announced count decides how many points come back. Announcing 2 drops the other four
  // without calling them damaged, and 9 gives three points that have no keys and count as damaged.
  // The huge count is cut down to kMaxPoints, of which all but the six stored ones are damaged.
  const struct {
    const char* name;
    const char* key;  // under OBJECT_0::, null: untouched
    const char* value;
    int points;
    int damaged;
  } cases[] = {
      {"untouched", nullptr, nullptr, 6, 0},
      {"an unreadable point", "POINT_3::", "", 6, 1},
      {"fewer points announced", "SHAPE_POINTS", "2", 2, 0},
      {"point keys missing", "SHAPE_POINTS", "9", 9, 3},
      {"a huge point count", "SHAPE_POINTS", "2000000000", TPolygon::kMaxPoints,
       TPolygon::kMaxPoints - 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case loads the saved bytes afresh, so damage done for one case does not carry over to
    // the next.
    CXml store;
    ASSERT_EQ(store.LoadFromData(bytes), 0);
    if (c.key) store.SetStringData(QString("COLLECTION_2D::OBJECT_0::") + c.key, QString(c.value));
    vltest::MessageRecorder boxes;
    TItem2DCollection loaded;
    loaded.LoadFromXML(&store, "COLLECTION_2D::");
    ASSERT_EQ(loaded.GetCount(), 1);
    auto* polygon = qobject_cast<TPolygon*>(loaded.GetItem(0));
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->GetName(), "ROI 1");
    EXPECT_EQ(polygon->GetPointCount(), c.points);
    EXPECT_EQ(polygon->GetDamagedPointCount(), c.damaged);
    // Leaves only the untouched case, since the outline with an unreadable point also has six
    // points. The statistics are compared exactly, so the saved data must keep enough digits for
    // the recomputation to give identical results.
    if (c.damaged == 0 && c.points == 6) {
      EXPECT_EQ(polygon->GetPixelCount(), original->GetPixelCount());
      EXPECT_EQ(polygon->GetArea(), original->GetArea());
      EXPECT_EQ(polygon->GetAverage(), original->GetAverage());
      EXPECT_EQ(polygon->GetStdDev(), original->GetStdDev());
      EXPECT_EQ(polygon->GetPerimeter(), original->GetPerimeter());
      for (int line = 0; line < 6; ++line) {
        EXPECT_EQ(polygon->GetInfoBox()->GetLine(line), original->GetInfoBox()->GetLine(line));
      }
      EXPECT_TRUE(boxes.Messages().empty());
    }
    // Two points enclose nothing, so the recomputed values must be those of an empty area and not
    // the ones from before saving.
    if (c.points == 2) {
      EXPECT_EQ(polygon->GetArea(), 0);
      EXPECT_EQ(polygon->GetStdDev(), -1);
    }
    // The next polygon continues the numbering.
    EXPECT_EQ(loaded.AddObject(_POLYGON, 0)->GetName(), "ROI 2");
  }
}

}  // namespace
