// The 3D polyline base: the 500-point limit, inserting on the sampled curve, removing points,
// undo snapshots, picking by slice distance, the project keys and the end of drawing.

#include "Item2DTestSupport.h"
#include "TCurve3D.h"

#include <QSettings>

namespace {

using scenetest::MeasurePane;
using scenetest::SpacedVolume;
using scenetest::WithApp;

// Counts the requests to leave the 3D collection's creation mode.
class CurveServices : public scenetest::FakePlannerServices {
 public:
  void ClearItem3DCollectionMode() override { ++modeClears; }
  int modeClears = 0;
};

class TestCurve : public TCurve3D {
 public:
  void Put(int index, const std::array<double, 3>& p) {
    while (pointCount <= index) AllocatePoint();
    points[static_cast<size_t>(index)] = p;
  }
  void GiveInfoBox(const std::array<double, 3>& anchor) {
    tInfo = std::make_unique<TInfoBox>();
    tInfo->SetLineCount(1);
    tInfo->SetLine("curve", 0);
    tInfo->SetAnchor(anchor.data());
  }
};

// A curve in an axial view (4 pixels per model unit) with its samples on the line y = 10 of the
// slice, every quarter unit from x = 5 to x = 25 (one pixel apart).
class Curve3DTest : public ::testing::Test {
 protected:
  Curve3DTest() : pane(volume.Get(), AXIAL, volume.Model({10, 10, 6})) {
    z = volume.Model({10, 10, 6})[2];
    for (int i = 0; i <= 80; ++i) samples.push_back({5 + 0.25 * i, 10, z});
  }

  std::array<double, 2> Pixel(double x, double y, double zz) const {
    const double world[3] = {x, y, zz};
    std::array<double, 2> s{};
    pane.widget->WorldToScreen(world, s.data());
    return s;
  }
  bool Append(TCurve3D& curve, double x, double y = 10) {
    return curve.AppendPoint(Pixel(x, y, z).data(), pane.widget);
  }
  bool Insert(TCurve3D& curve, double x) {
    return curve.InsertPointOnCurve(Pixel(x, 10, z).data(), pane.widget,
                                    reinterpret_cast<const double(*)[3]>(samples.data()),
                                    static_cast<int>(samples.size()));
  }
  std::vector<double> Xs(const TCurve3D& curve) const {
    std::vector<double> xs;
    for (int i = 0; i < curve.GetPointCount(); ++i) xs.push_back(curve.GetPointData(i)[0]);
    return xs;
  }

  WithApp app;
  SpacedVolume volume{{0.2, 0.2, 0.3}};
  CurveServices services;
  MeasurePane pane;
  double z = 0;
  std::vector<std::array<double, 3>> samples;
};

TEST_F(Curve3DTest, StartsAsAnEmptyCurve) {
  TCurve3D curve;
  EXPECT_EQ(curve.GetType(), _CURVE);
  EXPECT_EQ(curve.GetPointCount(), 0);
  EXPECT_EQ(curve.IsComplete(), 0);
  EXPECT_EQ(curve.GetCurveSource(), nullptr);
}

TEST_F(Curve3DTest, InsertsTheCurveSampleBetweenTheBracketingPoints) {
  const struct {
    double press;
    std::vector<double> expected;
  } cases[] = {{12, {8, 12, 16, 22}},   // between points 0 and 1: the sample itself
               {19, {8, 16, 19, 22}},   // between points 1 and 2
               {6, {8, 16, 22, 6}},     // before the first point's sample: appended
               {24, {8, 16, 22, 24}}};  // after the last one's: appended
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "press at x = " << c.press);
    TCurve3D curve;
    for (double x : {8.0, 16.0, 22.0}) ASSERT_TRUE(Append(curve, x));
    EXPECT_TRUE(Insert(curve, c.press));
    EXPECT_EQ(Xs(curve), c.expected);
    EXPECT_EQ(curve.IsModified(), 1);
  }
  TCurve3D single;
  ASSERT_TRUE(Append(single, 8));
  EXPECT_TRUE(Insert(single, 12));  // one point: appended
  EXPECT_EQ(Xs(single), (std::vector<double>{8, 12}));
}

TEST_F(Curve3DTest, AFullCurveRefusesAppendsSilentlyAndInsertionsWithAMessage) {
  vltest::MessageRecorder messages;
  TCurve3D curve;
  ASSERT_TRUE(Append(curve, 8));
  ASSERT_TRUE(Append(curve, 16));
  for (int i = 2; i < TItem3D::kMaxPoints; ++i) ASSERT_TRUE(Append(curve, 8, 20)) << i;
  EXPECT_EQ(curve.GetPointCount(), 500);

  EXPECT_FALSE(Append(curve, 12));
  EXPECT_TRUE(messages.Messages().empty());

  const std::vector<double> before = Xs(curve);
  EXPECT_FALSE(Insert(curve, 12));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "Too many points in polygon.");
  EXPECT_EQ(curve.GetPointCount(), 500);
  EXPECT_EQ(Xs(curve), before);
}

TEST_F(Curve3DTest, RemovesPointsByIndex) {
  const struct {
    int index;
    std::vector<double> expected;
  } cases[] = {{0, {16, 22}}, {1, {8, 22}}, {3, {8, 16}} /* the count: the last */,
               {4, {8, 16, 22}}, {-1, {8, 16, 22}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "index " << c.index);
    TCurve3D curve;
    for (double x : {8.0, 16.0, 22.0}) Append(curve, x);
    curve.RemovePoint(c.index);
    EXPECT_EQ(Xs(curve), c.expected);
  }
  TCurve3D one;
  Append(one, 8);
  one.RemovePoint(0);
  EXPECT_EQ(one.GetPointCount(), 0);
}

TEST_F(Curve3DTest, UndoSnapshotsKeepEmptyAndFullCurves) {
  TCurve3D curve;
  const int empty = curve.SaveUndoState(0);
  for (int i = 0; i < TItem3D::kMaxPoints; ++i) Append(curve, 5 + 0.01 * i);
  const int full = curve.SaveUndoState(0);
  EXPECT_NE(empty, full);
  const std::vector<double> all = Xs(curve);

  EXPECT_EQ(curve.RestoreUndoState(empty), 1);
  EXPECT_EQ(curve.GetPointCount(), 0);
  EXPECT_EQ(curve.RestoreUndoState(full), 1);
  EXPECT_EQ(Xs(curve), all);

  // Slots outside the ring or never saved change nothing.
  for (int slot : {-1, 10, (full + 1) % 10}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(curve.RestoreUndoState(slot), -1);
    EXPECT_EQ(curve.GetPointCount(), 500);
  }
}

TEST_F(Curve3DTest, PicksPointsNearTheSliceAndTheInfoBox) {
  TestCurve curve;
  curve.Put(0, {8, 10, z + 3});
  curve.Put(1, {12, 10, z + 2});
  const auto first = Pixel(8, 10, z), second = Pixel(12, 10, z);
  EXPECT_EQ(curve.FindPoint(first.data(), pane.widget), 0);  // tolerance 0: every slice
  curve.SetSliceTolerance(2.5);
  EXPECT_EQ(curve.FindPoint(first.data(), pane.widget), TObject3D::kNoHit);
  EXPECT_EQ(curve.FindPoint(second.data(), pane.widget), 1);

  curve.GiveInfoBox({20, 20, z});
  const auto box = Pixel(20, 20, z);
  const double inBox[2] = {box[0] + 3, box[1] + 3};
  EXPECT_EQ(curve.FindPoint(inBox, pane.widget), TObject3D::kInfoBoxHit);
  curve.SetEnabled(0);
  EXPECT_EQ(curve.FindPoint(inBox, pane.widget), TObject3D::kInfoBoxHit);
  EXPECT_EQ(curve.FindPoint(second.data(), pane.widget), TObject3D::kNoHit);
  curve.SetVisible(0);
  EXPECT_EQ(curve.FindPoint(inBox, pane.widget), TObject3D::kNoHit);
}

TEST_F(Curve3DTest, PointKeysRoundTripAndBadSectionsLoadSafely) {
  TCurve3D curve;
  curve.SetName("Nerve");
  for (double x : {8.0, 16.0, 22.0}) Append(curve, x);
  CXml store;
  curve.SaveToXML(&store, "OBJECT_0::");
  TCurve3D loaded;
  loaded.LoadFromXML(&store, "OBJECT_0::");
  EXPECT_EQ(loaded.GetName(), "Nerve");
  ASSERT_EQ(loaded.GetPointCount(), 3);
  for (int i = 0; i < 3; ++i)
    scenetest::ExpectPoint(scenetest::Point(&loaded, i), scenetest::Point(&curve, i));
  EXPECT_EQ(loaded.IsModified(), 0);

  // A count above the limit reads 500 points; a missing point key stays at its old value.
  CXml big;
  big.SetIntData(QString("OBJECT_0::SHAPE_POINTS"), 900);
  const double p[3] = {1, 2, 3};
  big.SetDoubleArrayData(QString("OBJECT_0::POINT_0::"), p, 3);
  TCurve3D limited;
  limited.LoadFromXML(&big, "OBJECT_0::");
  EXPECT_EQ(limited.GetPointCount(), 500);
  scenetest::ExpectPoint(scenetest::Point(&limited, 0), {1, 2, 3});
  scenetest::ExpectPoint(scenetest::Point(&limited, 1), {0, 0, 0});

  // Without a count the points stay as they were.
  CXml none;
  loaded.LoadFromXML(&none, "OBJECT_0::");
  EXPECT_EQ(loaded.GetPointCount(), 3);
}

TEST_F(Curve3DTest, FinishingACompleteCurveEndsTheCreationMode) {
  TCurve3D curve;
  curve.StartDrawing();
  Append(curve, 8);
  curve.FinishDrawing();
  EXPECT_EQ(services.modeClears, 0);  // one point is no curve yet
  EXPECT_EQ(curve.IsEnabled(), 0);

  curve.SetEnabled(1);
  curve.StartDrawing();
  Append(curve, 16);
  curve.SetEnabled(0);  // disabling finishes the drawing
  EXPECT_EQ(curve.IsDrawing(), 0);
  EXPECT_EQ(curve.GetInteractionMode(), TObject3D::kModeIdle);
  EXPECT_EQ(services.modeClears, 1);

  curve.UpdateInfoText();  // no info box: nothing to write
  TestCurve named;
  named.SetName("Nerve");
  named.GiveInfoBox({0, 0, 0});
  for (int i = 0; i < 4; ++i) named.Put(i, {double(i), 0, 0});
  named.UpdateInfoText();
  EXPECT_EQ(named.GetInfoBox()->GetLine(0), "Nerve 4 points");
}

}  // namespace
