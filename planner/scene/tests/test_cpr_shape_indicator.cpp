// The panoramic shape indicator: the current panoramic curve rebuilt from a shape (placed by
// centre, width, height and scale), the curve read back into a shape, the shape's keys, dragging
// the centre, and the main window's switch through the 2D collection.

#include "Item2DTestSupport.h"
#include "TCPRCurve.h"
#include "TCPRShapeIndicator.h"
#include "TCurveSource.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

using scenetest::MeasurePane;
using scenetest::SpacedVolume;
using scenetest::WithApp;

using Vec2 = std::array<double, 2>;

class TestCPRCurve : public TCPRCurve {
 public:
  // The curve's info box, whose anchor the shape moves.
  TestCPRCurve() { tInfo = std::make_unique<TInfoBox>(); }
  // Adds points until the index exists, then writes the coordinates straight into the list.
  // Entries beyond the index stay, so a shorter arch does not shrink a longer curve.
  void Put(int index, const std::array<double, 3>& p) {
    while (pointCount <= index) AllocatePoint();
    points[static_cast<size_t>(index)] = p;
  }
};

class Collection3D : public TItem3DCollection {
 public:
  // Makes AppendItem reachable for the fixture. The collection takes ownership; the returned
  // pointer is only borrowed.
  TObject3D* Append(std::unique_ptr<TObject3D> item) { return AppendItem(std::move(item)); }
};

class ShapeIndicatorTest : public ::testing::Test {
 protected:
  ShapeIndicatorTest() : pane(volume.Get(), AXIAL, volume.Model({16, 14, 6})) {
    // The indicator's work on the curve depends on this entry: once it is erased, reading and
    // applying a shape both report that the 2D widget was not found.
    services.windows[AXIAL] = pane.window.get();
    services.item3DCollection = &collection;
    // The collection owns the curve and hands back a base pointer; the cast is valid because the
    // object was created as TestCPRCurve on this same line.
    curve = static_cast<TestCPRCurve*>(collection.Append(std::make_unique<TestCPRCurve>()));
    curve->SetSubType(TCPRCurve::kSubTypeDental);
    indicator.AddView(pane.window.get());
  }

  // An arch of n points on the axial slice of the pane, in image coordinates around (cx, cy).
  void PutArch(int n, double cx, double cy, double rx, double ry) {
    // Needs n of at least 2, since the angle is divided by n - 1. The arch runs from (cx - rx, cy)
    // over (cx, cy - ry) to (cx + rx, cy): n = 7 around (16, 14) with radii 11 and 8 starts at (5,
    // 14), peaks at (16, 6) and ends at (27, 14).
    for (int i = 0; i < n; ++i) {
      const double t = 3.141592654 * i / (n - 1);
      curve->Put(i, World({cx - rx * std::cos(t), cy - ry * std::sin(t)}));
    }
  }
  // World and Image are inverse trips through the pane's presenter. Curve points are stored in
  // world coordinates while shapes are placed in image coordinates, so the tests convert before
  // comparing.
  std::array<double, 3> World(const Vec2& image) const {
    std::array<double, 3> w{};
    pane.widget->GetPresenter()->ImageToWorld(image.data(), w.data());
    return w;
  }
  Vec2 Image(const double* world) const {
    Vec2 i{};
    pane.widget->GetPresenter()->WorldToImage(world, i.data());
    return i;
  }
  Vec2 CurveImage(int index) const { return Image(curve->GetPointData(index)); }
  QPointF Screen(const Vec2& image) const {
    double s[2];
    pane.widget->GetPresenter()->ImageToScreen(image.data(), s);
    return {s[0], s[1]};
  }
  // Returns copies, so a snapshot taken before ApplyShape or a drag survives the rewriting of the
  // curve's points.
  std::vector<Vec2> CurveImages() const {
    std::vector<Vec2> out;
    for (int i = 0; i < curve->GetPointCount(); ++i) out.push_back(CurveImage(i));
    return out;
  }
  void Centre(double x, double y) {
    const double c[2] = {x, y};
    indicator.PlaceCentre(c);
  }
  // A shape store: size keys, centre and the points.
  static void WriteShape(CXml& store, double w, double h, double s, const Vec2& centre,
                         const std::vector<Vec2>& shape) {
    // The keys carry no prefix, so such a store is loaded with an empty one. TYPE and POINTNUM are
    // overwritten afterwards by tests that need other values.
    store.SetDoubleData("WIDTH", w);
    store.SetDoubleData("HEIGHT", h);
    store.SetDoubleData("SCALE", s);
    store.SetStringData("TYPE", "MAXILLA");
    store.SetDoubleArrayData("ORIGINAL", centre.data(), 2);
    store.SetIntData("POINTNUM", static_cast<int>(shape.size()));
    for (size_t i = 0; i < shape.size(); ++i) {
      store.SetDoubleArrayData("POINT_" + QString::number(i), shape[i].data(), 2);
    }
  }
  int Press(QEvent::Type kind, const QPointF& at, Qt::MouseButtons held = Qt::LeftButton) {
    // Qt reports no causing button for a move, only the held ones. The default held button
    // therefore makes a move a drag, and passing Qt::NoButton makes it a hover.
    QMouseEvent event(kind, at, kind == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    switch (kind) {
      case QEvent::MouseButtonPress:
        return indicator.MousePress(&event, pane.widget);
      case QEvent::MouseMove:
        return indicator.MouseMove(&event, pane.widget);
      default:
        return indicator.MouseUp(&event, pane.widget);
    }
  }

  WithApp app;
  SpacedVolume volume{{0.2, 0.2, 0.3}};
  scenetest::FakePlannerServices services;
  MeasurePane pane;
  Collection3D collection;
  // Borrowed from the collection above, which keeps the curve alive for the whole test.
  TestCPRCurve* curve = nullptr;
  TCPRShapeIndicator indicator;
  vltest::MessageRecorder messages;
};

TEST_F(ShapeIndicatorTest, ShapeReadFromTheCurveRebuildsTheSameCurve) {
  struct Case {
    Vec2 centre;
    double scale;
  };
  // The centres need not match the arch's own middle: the shape is relative to whatever centre is
  // set, so reading and applying must cancel out for each of these centres and scales.
  const Case cases[] = {{{16, 14}, 1.0}, {{12.5, 20.25}, 0.7}, {{30, 3}, 2.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.centre[0] << " " << c.centre[1] << " " << c.scale);
    PutArch(7, 16, 14, 11, 8);
    const std::vector<Vec2> before = CurveImages();
    std::vector<std::array<double, 3>> world;
    for (int i = 0; i < 7; ++i) {
      // The coordinates are copied because ClearPoints below removes the points they come from.
      world.push_back({curve->GetPointData(i)[0], curve->GetPointData(i)[1], curve->GetPointData(i)[2]});
    }
    // Centre and scale go in before the curve is read, since the shape is computed relative to
    // them. Changing either between reading and applying would move or resize the curve.
    Centre(c.centre[0], c.centre[1]);
    indicator.SetScale(c.scale);
    indicator.InputFormCurrentCPR();
    ASSERT_EQ(indicator.GetShapePointCount(), 7);
    // The shape: relative to the centre, by width, height and scale, 0.5 at the centre.
    for (int i = 0; i < 7; ++i) {
      // 100 and 120 are the indicator's initial width and height. In the first case the arch's
      // left end, x = 5, becomes (5 - 16) / 100 + 0.5 = 0.39, and its top, y = 6, becomes (6 - 14)
      // / 120 + 0.5, about 0.433.
      EXPECT_NEAR(indicator.GetShapePoint(i)[0],
                  (before[size_t(i)][0] - c.centre[0]) / 100 / c.scale + 0.5, 1e-12);
      EXPECT_NEAR(indicator.GetShapePoint(i)[1],
                  (before[size_t(i)][1] - c.centre[1]) / 120 / c.scale + 0.5, 1e-12);
    }
    // Emptying the curve first means that the points checked below can only come from the stored
    // shape.
    curve->ClearPoints();
    ASSERT_TRUE(indicator.ApplyShape());
    ASSERT_EQ(curve->GetPointCount(), 7);
    for (int i = 0; i < 7; ++i) {
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(curve->GetPointData(i)[axis], world[size_t(i)][size_t(axis)], 1e-9) << i;
      }
    }
    EXPECT_EQ(curve->IsEnabled(), 1);
    EXPECT_EQ(curve->GetInputCurve().GetSampleCount(), 7);  // the curve was rebuilt
  }
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ShapeIndicatorTest, StoredShapesArePlacedByCentreWidthHeightAndScale) {
  struct Case {
    const char* name;
    double width, height, scale;
    Vec2 centre;
    std::vector<Vec2> shape;
  };
  const Case cases[] = {
      {"three points", 100, 120, 1, {16, 14}, {{0.5, 0.5}, {0.6, 0.4}, {0.3, 0.55}}},
      {"wide arch", 40, 20, 0.5, {10, 9}, {{0, 1}, {0.25, 0.2}, {0.5, 0}, {0.75, 0.2}, {1, 1}}},
      {"scaled up", 10, 30, 3, {20.5, 11.25}, {{0.1, 0.9}, {0.9, 0.1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CXml store;
    WriteShape(store, c.width, c.height, c.scale, c.centre, c.shape);
    // Later cases start with the points of the one before: 3 ahead of the five-point arch and 5
    // ahead of the two-point shape. ApplyShape must therefore shrink the curve as well as extend
    // it.
    const int countBefore = curve->GetPointCount();
    indicator.LoadFromXML(&store, "");
    EXPECT_EQ(indicator.GetShapeType(), TCPRShapeIndicator::kMaxilla);
    EXPECT_EQ(curve->GetPointCount(), countBefore);  // loading does not rebuild
    ASSERT_TRUE(indicator.ApplyShape());
    ASSERT_EQ(curve->GetPointCount(), static_cast<int>(c.shape.size()));
    for (size_t i = 0; i < c.shape.size(); ++i) {
      // The inverse of reading a shape. In the first case (0.5, 0.5) lands on the centre (16, 14),
      // and (0.6, 0.4) lands on (0.1 * 100 + 16, -0.1 * 120 + 14) = (26, 2).
      const Vec2 expected{(c.shape[i][0] - 0.5) * c.width * c.scale + c.centre[0],
                          (c.shape[i][1] - 0.5) * c.height * c.scale + c.centre[1]};
      const Vec2 got = CurveImage(static_cast<int>(i));
      EXPECT_NEAR(got[0], expected[0], 1e-9) << i;
      EXPECT_NEAR(got[1], expected[1], 1e-9) << i;
      // GetInputPoint already gives image coordinates, without the trip through world coordinates
      // that CurveImage makes, so it is held to a tighter tolerance.
      EXPECT_NEAR(indicator.GetInputPoint(static_cast<int>(i))[0], expected[0], 1e-12);
    }
    // The curve's info box hangs at the first placed point.
    const Vec2 first = CurveImage(0);
    const Vec2 anchor = Image(curve->GetInfoBox()->GetAnchorData());
    EXPECT_NEAR(anchor[0], first[0], 1e-9);
    EXPECT_NEAR(anchor[1], first[1], 1e-9);
  }
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ShapeIndicatorTest, DoublingTheScaleDoublesEveryPointsDistanceFromTheCentre) {
  PutArch(9, 16, 14, 10, 6);
  Centre(15, 12);
  indicator.InputFormCurrentCPR();
  // Applied once at scale 1 to get the reference positions.
  indicator.ApplyShape();
  const std::vector<Vec2> single = CurveImages();
  // The curve is not read again after this change. Reading it at scale 2 would halve the shape's
  // offsets and cancel the doubling.
  indicator.SetScale(2);
  ASSERT_TRUE(indicator.ApplyShape());
  const std::vector<Vec2> doubled = CurveImages();
  ASSERT_EQ(doubled.size(), single.size());
  for (size_t i = 0; i < single.size(); ++i) {
    // The arch's left end (6, 14) lies (-9, 2) from the centre (15, 12), so at scale 2 it moves to
    // (-3, 16).
    EXPECT_NEAR(doubled[i][0] - 15, 2 * (single[i][0] - 15), 1e-9) << i;
    EXPECT_NEAR(doubled[i][1] - 12, 2 * (single[i][1] - 12), 1e-9) << i;
  }
}

TEST_F(ShapeIndicatorTest, SavedShapeHasItsKeysAndIsTheCurveAsItIsNow) {
  PutArch(5, 16, 14, 8, 5);
  Centre(16, 14);
  indicator.InputFormCurrentCPR();
  // Edited by hand after the shape was read: saving reads the curve again.
  curve->Put(2, World({16, 2}));
  indicator.SetShapeType(TCPRShapeIndicator::kMandible);
  CXml store;
  indicator.SaveToXML(&store, "SHAPE::");
  int count = 0;
  // The numeric getters return 0 on success and deliver the value through the reference or pointer
  // argument.
  ASSERT_EQ(store.GetIntData("SHAPE::POINTNUM", count), 0);
  EXPECT_EQ(count, 5);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(store.HasTag("SHAPE::POINT_" + QString::number(i)));
  EXPECT_FALSE(store.HasTag("SHAPE::POINT_5"));
  double point[2];
  ASSERT_EQ(store.GetDoubleArrayData("SHAPE::POINT_2", point, 2), 0);
  EXPECT_NEAR(point[0], 0.5, 1e-12);
  // The edited point gives (2 - 14) / 120 + 0.5 = 0.4. The shape read before the edit would give
  // (9 - 14) / 120 + 0.5, about 0.458.
  EXPECT_NEAR(point[1], (2.0 - 14) / 120 + 0.5, 1e-12);
  double centre[2];
  ASSERT_EQ(store.GetDoubleArrayData("SHAPE::ORIGINAL", centre, 2), 0);
  EXPECT_EQ(centre[0], 16);
  EXPECT_EQ(centre[1], 14);
  QString text;
  store.GetStringData("SHAPE::TYPE", text);
  EXPECT_EQ(text, "MANDIBLE");
  double value = 0;
  store.GetDoubleData("SHAPE::WIDTH", value);
  EXPECT_EQ(value, 100);
  store.GetDoubleData("SHAPE::HEIGHT", value);
  EXPECT_EQ(value, 120);
  store.GetDoubleData("SHAPE::SCALE", value);
  EXPECT_EQ(value, 1);
  int kind = 0;
  store.GetIntData("SHAPE::OBJECT_TYPE", kind);
  EXPECT_EQ(kind, _CPR_SHAPE_INDICATOR);

  // Read back into another indicator: the same shape and centre; its handles follow the centre.
  TCPRShapeIndicator copy;
  copy.LoadFromXML(&store, "SHAPE::");
  EXPECT_EQ(copy.GetShapeType(), TCPRShapeIndicator::kMandible);
  ASSERT_EQ(copy.GetShapePointCount(), 5);
  for (int i = 0; i < 5; ++i) {
    // Compared exactly: writing the numbers to the store and reading them back must not lose
    // digits.
    EXPECT_EQ(copy.GetShapePoint(i)[0], indicator.GetShapePoint(i)[0]);
    EXPECT_EQ(copy.GetShapePoint(i)[1], indicator.GetShapePoint(i)[1]);
    EXPECT_EQ(copy.GetShapePoint(i)[2], 0);
  }
  // Both handles sit a quarter of the width, 100 / 4 = 25, from the centre. The upper one uses the
  // width too; a quarter of the height would be 30.
  EXPECT_EQ(copy.GetPointData(1)[0], 16 + 25);
  EXPECT_EQ(copy.GetPointData(2)[1], 14 - 25);
}

TEST_F(ShapeIndicatorTest, TypeNamesAreReadExactly) {
  // The match is case-sensitive, and a name that is not recognised falls back to 2, the custom
  // type.
  const std::pair<const char*, int> cases[] = {
      {"MANDIBLE", 0}, {"MAXILLA", 1}, {"CUSTOM", 2}, {"maxilla", 2}, {"", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    CXml store;
    WriteShape(store, 100, 120, 1, {0, 0}, {{0, 0}, {1, 1}});
    store.SetStringData("TYPE", c.first);
    // No stored name maps to -1, so a load that left the type alone would show up in the check.
    indicator.SetShapeType(-1);
    indicator.LoadFromXML(&store, "");
    EXPECT_EQ(indicator.GetShapeType(), c.second);
  }
}

TEST_F(ShapeIndicatorTest, UnusableShapesKeepThePreviousOneAndSaySo) {
  CXml good;
  WriteShape(good, 100, 120, 1, {16, 14}, {{0.2, 0.3}, {0.4, 0.5}, {0.6, 0.7}});
  indicator.LoadFromXML(&good, "");
  ASSERT_EQ(indicator.GetShapePointCount(), 3);

  struct Case {
    const char* name;
    // Written over POINTNUM after four points have been stored, so the announced count and the
    // stored points can disagree.
    int count;
    bool damage;  // POINT_1 missing
    const char* message;
  };
  const Case cases[] = {
      {"one point", 1, false, "Not enough curve points for Pano"},
      {"no points", 0, false, "Not enough curve points for Pano"},
      {"too many", 100000, false, "at most 500"},
      {"point missing", 4, true, "Point 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, because exactly one message is expected from each load.
    messages.Clear();
    CXml store;
    WriteShape(store, 100, 120, 1, {16, 14}, {{0.9, 0.9}, {0.8, 0.8}, {0.7, 0.7}, {0.6, 0.6}});
    store.SetIntData("POINTNUM", c.count);
    // POINTNUM still says 4, so the gap is met while the points are being read. The points before
    // it must not leak into the kept shape.
    if (c.damage) CXml::DeleteNode(store.FindTag("POINT_1"));
    indicator.LoadFromXML(&store, "");
    ASSERT_EQ(indicator.GetShapePointCount(), 3);
    // The middle point of the good shape. The refused store has 0.8 at this place, so 0.4 shows
    // that nothing was taken over.
    EXPECT_EQ(indicator.GetShapePoint(1)[0], 0.4);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_TRUE(messages.Messages()[0].text.contains(c.message)) << messages.Messages()[0].text.toStdString();
  }

  // A shape of one point is not applied either.
  TCPRShapeIndicator fresh;
  // With a view and a visible curve in place, the single point is the only thing left to refuse.
  fresh.AddView(pane.window.get());
  messages.Clear();
  PutArch(3, 16, 14, 5, 5);
  fresh.SetPointCount(1);
  EXPECT_FALSE(fresh.ApplyShape());
  // A refused shape must leave the curve's own points as they were.
  EXPECT_EQ(curve->GetPointCount(), 3);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "Not enough curve points for Pano");

  // A width of 0 would divide the next shape read from the curve by zero.
  messages.Clear();
  CXml zero;
  WriteShape(zero, 0, 120, 1, {16, 14}, {{0.2, 0.3}, {0.4, 0.5}});
  indicator.LoadFromXML(&zero, "");
  // Only the width is refused: the two points of the same store replace the three loaded earlier,
  // and one message names the key.
  EXPECT_EQ(indicator.GetWidth(), 100);
  EXPECT_EQ(indicator.GetShapePointCount(), 2);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_TRUE(messages.Messages()[0].text.contains("WIDTH"));
}

TEST_F(ShapeIndicatorTest, WithoutACurveOrAnAxialViewNothingChanges) {
  CXml store;
  WriteShape(store, 100, 120, 1, {16, 14}, {{0.2, 0.3}, {0.4, 0.5}});
  indicator.LoadFromXML(&store, "");

  // A hidden curve does not count as the current one, although it is still in the collection.
  curve->SetVisible(0);  // no current panoramic curve
  indicator.InputFormCurrentCPR();
  EXPECT_EQ(indicator.GetShapePointCount(), 2);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "TCPRShapeIndicator::Pano curve not found.");
  messages.Clear();
  EXPECT_FALSE(indicator.ApplyShape());  // silently
  EXPECT_TRUE(messages.Messages().empty());

  curve->SetVisible(1);
  // The indicator still has this window among its views, but the axial view is looked up through
  // the services, so removing it there is enough. PutArch keeps working because it uses the pane
  // directly.
  services.windows.erase(AXIAL);
  PutArch(4, 16, 14, 5, 5);
  indicator.InputFormCurrentCPR();
  EXPECT_EQ(indicator.GetShapePointCount(), 2);
  EXPECT_FALSE(indicator.ApplyShape());
  EXPECT_EQ(curve->GetPointCount(), 4);
  // Without the axial view both calls report, one message each, unlike the missing curve, which
  // ApplyShape passes over silently.
  ASSERT_EQ(messages.Messages().size(), 2u);
  EXPECT_EQ(messages.Messages()[0].text, "TCPRShapeIndicator::widget2D not found.");
}

TEST_F(ShapeIndicatorTest, OnlyTheCentreIsDraggedAndTheCurveFollowsIt) {
  PutArch(5, 16, 14, 6, 4);
  Centre(16, 14);
  const std::vector<Vec2> before = CurveImages();
  // The handles: a quarter of the width to the right and above.
  EXPECT_EQ(indicator.GetPointData(1)[0], 41);
  EXPECT_EQ(indicator.GetPointData(2)[1], -11);

  // 4 pixels per image unit: 7 units (28 pixels) away still hits the centre, 8 units do not.
  EXPECT_EQ(indicator.FindPoint(std::array<double, 2>{Screen({23, 14}).x(), Screen({23, 14}).y()}.data(),
                                pane.widget),
            0);
  // 8 units are 32 pixels at this zoom, just beyond the reach of the centre.
  EXPECT_EQ(indicator.FindPoint(std::array<double, 2>{Screen({24, 14}).x(), Screen({24, 14}).y()}.data(),
                                pane.widget),
            -1);
  // A press beside the icon or on a handle is not claimed.
  EXPECT_EQ(Press(QEvent::MouseButtonPress, Screen({26, 14})), 0);
  EXPECT_EQ(indicator.GetInteractionMode(), 0);
  // With the centre at y = 14 the upper handle lies at -11. Moving the centre down by 10 brings it
  // to -1.
  Centre(16, 24);  // the handle above comes into the view
  EXPECT_EQ(indicator.FindPoint(std::array<double, 2>{Screen({16, -1}).x(), Screen({16, -1}).y()}.data(),
                                pane.widget),
            2);
  // FindPoint does find the handle here, yet the press is turned down: handles can be located but
  // not dragged.
  EXPECT_EQ(Press(QEvent::MouseButtonPress, Screen({16, -1})), 0);
  // Put back before the drag, since the expected shifts are measured from the curve as it was with
  // the centre at (16, 14).
  Centre(16, 14);

  // Press on the centre, drag by (2, -1) image units (8, -4 pixels), release.
  ASSERT_EQ(Press(QEvent::MouseButtonPress, Screen({16, 14})), 1);
  EXPECT_EQ(indicator.GetInteractionMode(), TCPRShapeIndicator::kModeMoveCentre);
  ASSERT_EQ(indicator.GetShapePointCount(), 5);  // the press read the curve
  // The press stored the curve relative to the centre, so moving the centre by (2, -1) and
  // applying the shape again shifts every point by that same amount.
  EXPECT_EQ(Press(QEvent::MouseMove, Screen({18, 13})), 1);
  EXPECT_NEAR(indicator.GetCentre()[0], 18, 1e-9);
  EXPECT_NEAR(indicator.GetCentre()[1], 13, 1e-9);
  const std::vector<Vec2> after = CurveImages();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_NEAR(after[i][0], before[i][0] + 2, 1e-9) << i;
    EXPECT_NEAR(after[i][1], before[i][1] - 1, 1e-9) << i;
  }
  // The release ends the drag but returns 0, while the press and the move returned 1.
  EXPECT_EQ(Press(QEvent::MouseButtonRelease, Screen({18, 13})), 0);
  EXPECT_EQ(indicator.GetInteractionMode(), 0);
  EXPECT_EQ(indicator.GetActivePoint(), -1);

  // Hovering: the centre asks to be moved, elsewhere the status is idle.
  services.status.clear();
  // No button is held, so this is a hover: 1 over the centre, 0 elsewhere, with one status text
  // for each move.
  EXPECT_EQ(Press(QEvent::MouseMove, Screen({18, 13}), Qt::NoButton), 1);
  EXPECT_EQ(Press(QEvent::MouseMove, Screen({30, 30}), Qt::NoButton), 0);
  EXPECT_EQ(services.status, (QStringList{"Click to move the Point", "Idle"}));
}

TEST_F(ShapeIndicatorTest, HitToleranceIsInImageUnits) {
  Centre(16, 14);
  const QPointF centre = Screen({16, 14});
  const double pos[2] = {centre.x() - 28, centre.y()};
  EXPECT_EQ(indicator.FindPoint(pos, pane.widget), 0);  // 7 units at 4 pixels per unit
  // At this zoom 28 pixels mean 28 image units instead of 7, so the same pixel distance now
  // misses, and 7 pixels are needed for a hit.
  pane.widget->GetPresenter()->SetZoom(1);  // one pixel per unit
  // The zoom also moves the centre on the screen, so its position is worked out again before
  // measuring from it.
  const QPointF moved = Screen({16, 14});
  const double same[2] = {moved.x() - 28, moved.y()};
  EXPECT_EQ(indicator.FindPoint(same, pane.widget), -1);
  const double near[2] = {moved.x() - 7, moved.y()};
  EXPECT_EQ(indicator.FindPoint(near, pane.widget), 0);
}

TEST_F(ShapeIndicatorTest, TheMainWindowsSwitchMakesOneIndicatorInTheAxialView) {
  TItem2DCollection items;
  TCPRShapeIndicator* first = TCPRShapeIndicator::Switch(&items, true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetType(), _CPR_SHAPE_INDICATOR);
  EXPECT_TRUE(first->HasView(pane.window.get()));
  EXPECT_EQ(first->IsShownIn(pane.widget), 1);
  EXPECT_EQ(first->IsStayOnTop(), 1);  // on top of every view
  EXPECT_TRUE(services.addedNames.isEmpty());  // not offered for picking
  // Centred in the axial image: integer halves of its size.
  T2DProvider* provider = pane.widget->GetProvider();
  EXPECT_EQ(first->GetCentre()[0], provider->GetWidth() / 2);
  EXPECT_EQ(first->GetCentre()[1], provider->GetHeight() / 2);

  // Switching on again must not add a second indicator. The earlier pointer is not used after
  // this, as the check covers only the count and not whether the object is the same.
  TCPRShapeIndicator* second = TCPRShapeIndicator::Switch(&items, true);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(items.GetCount(), 1);
  // Switching off removes the indicator from the collection and returns null, so pointers to it
  // must not be used afterwards.
  EXPECT_EQ(TCPRShapeIndicator::Switch(&items, false), nullptr);
  EXPECT_EQ(items.GetCount(), 0);

  // Without a registered view there is no image to centre in.
  TCPRShapeIndicator lonely;
  lonely.PlaceCentre(nullptr);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "cprshapeindicator owner not defined yet");
}

// In a project the indicator's keys stay inside its own object record, and it comes back.
TEST_F(ShapeIndicatorTest, ProjectSectionKeepsTheIndicatorInItsOwnRecord) {
  PutArch(6, 16, 14, 9, 5);
  TItem2DCollection items;
  TCPRShapeIndicator* shown = TCPRShapeIndicator::Switch(&items, true);
  ASSERT_NE(shown, nullptr);
  const double centre[2] = {15, 13};
  // Moved off the image centre that Switch chose, so that the loaded centre has to come from the
  // stored keys.
  shown->PlaceCentre(centre);
  CXml store;
  items.SaveToXML(&store, "COLLECTION_2D::");
  // Keys without the prefix would land at the top of the store, where several objects would
  // overwrite each other's values.
  EXPECT_FALSE(store.HasTag("WIDTH"));
  EXPECT_FALSE(store.HasTag("POINTNUM"));
  EXPECT_TRUE(store.HasTag("COLLECTION_2D::OBJECT_0::POINTNUM"));

  TItem2DCollection loaded;
  loaded.LoadFromXML(&store, "COLLECTION_2D::");
  ASSERT_EQ(loaded.GetCount(), 1);
  auto* back = qobject_cast<TCPRShapeIndicator*>(loaded.GetItem(0));
  ASSERT_NE(back, nullptr);
  // The shape was never read explicitly in this test; the six points are there because saving
  // reads the curve.
  EXPECT_EQ(back->GetShapePointCount(), 6);
  EXPECT_EQ(back->GetCentre()[0], 15);
  EXPECT_EQ(back->GetCentre()[1], 13);
  // The loaded indicator must be attached to the axial view again without a call to AddView or
  // Switch.
  EXPECT_TRUE(back->HasView(pane.window.get()));
  EXPECT_EQ(back->IsShownIn(pane.widget), 1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(back->GetShapePoint(i)[0], shown->GetShapePoint(i)[0]);
  EXPECT_TRUE(messages.Messages().empty());
}

}  // namespace
