// The panoramic curve: its input curve on a circle arch against the analytic frames, the tilt
// angle, the project keys, and adding points only with a jaw chosen and below the point limit.

#include "Item2DTestSupport.h"
#include "TCPRCurve.h"
#include "TCurveSource.h"
#include "TPanoramicSink.h"

#include <cmath>
#include <vector>

namespace {

using scenetest::MeasurePane;
using scenetest::SpacedVolume;
using scenetest::WithApp;

// Planner services whose jaw answer is a plain flag. It starts as false, so a test that needs
// points added by clicks must set it to true first.
class JawServices : public scenetest::FakePlannerServices {
 public:
  bool IsJawChosen() override { return jawChosen; }
  bool jawChosen = false;
};

class TestCPRCurve : public TCPRCurve {
 public:
  // Grows the list until the index exists, then overwrites that entry directly. Nothing is
  // recomputed after the write, so tests that read the input curve call RebuildCurve once their
  // points are in place.
  void Put(int index, const std::array<double, 3>& p) {
    while (pointCount <= index) AllocatePoint();
    points[static_cast<size_t>(index)] = p;
  }
};

// A panoramic provider stand-in: resamples the input curve every quarter model unit along its
// straight segments.
class DenseSink : public TPanoramicSink {
 public:
  void DetachInput() override { input = nullptr; }
  void SetInputCurve(const TCurveSource* curve) override { input = curve; }
  // Walks the input segment by segment. With no input, n is 0, p stays null and is never read, and
  // an empty spline is set.
  void UpdateImage(int) override {
    std::vector<double> dense;
    const int n = input ? input->GetSampleCount() : 0;
    const TCurveSource::Vec3* p = n ? input->GetSamplePoints() : nullptr;
    for (int i = 0; i + 1 < n; ++i) {
      const double length = std::sqrt(std::pow(p[i + 1][0] - p[i][0], 2) +
                                      std::pow(p[i + 1][1] - p[i][1], 2) +
                                      std::pow(p[i + 1][2] - p[i][2], 2));
      // At least one step per segment: with zero steps a segment shorter than 0.25, or one between
      // two equal points, would lose its start point.
      const int steps = std::max(1, static_cast<int>(length / 0.25));
      // Stops one short of the segment's end, because the next segment emits that same point as
      // its s = 0. This keeps joints from appearing twice.
      for (int s = 0; s < steps; ++s) {
        for (size_t c = 0; c < 3; ++c) dense.push_back(p[i][c] + (p[i + 1][c] - p[i][c]) * s / steps);
      }
    }
    // The last point starts no segment, so it is added here. A single-point input yields just this
    // point.
    if (n > 0) dense.insert(dense.end(), p[n - 1].begin(), p[n - 1].end());
    resampled.SetSimpleSpline(static_cast<int>(dense.size() / 3), dense.data(), nullptr);
  }
  const TCurveSource* GetResampledCurve() const override { return &resampled; }
  double GetImageHeightMm() const override { return 50; }
  void SetImageHeightMm(double) override {}

  // Borrowed from the curve under test, not owned. DetachInput resets it to null.
  const TCurveSource* input = nullptr;
  TCurveSource resampled;
};

double Dot(const TCurveSource::Vec3& a, const std::array<double, 3>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

class CPRCurveTest : public ::testing::Test {
 protected:
  // The pane is built from the volume, so volume has to stay declared above pane: members are
  // initialised in declaration order.
  CPRCurveTest() : pane(volume.Get(), AXIAL, volume.Model({10, 10, 6})) {}

  // Points on the arch of radius 20 about (30, 0), from angle pi down to 0 (x increasing).
  static std::array<double, 3> Arch(double theta) {
    // Theta pi gives (10, 0, 4), pi / 2 gives (30, 20, 4) and 0 gives (50, 0, 4).
    return {30 + 20 * std::cos(theta), 20 * std::sin(theta), 4};
  }
  static constexpr int kArchPoints = 9;
  // Nine points make eight equal steps of 22.5 degrees: index 0 is pi, index 4 is pi / 2, index 8
  // is 0.
  static double Theta(int i) { return 3.141592654 * (1.0 - double(i) / (kArchPoints - 1)); }

  void SendUp(TCPRCurve& curve, QPoint at, Qt::MouseButton button) {
    // The buttons argument is empty because Qt no longer counts the released button as held.
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), button, Qt::NoButton, Qt::NoModifier);
    curve.MouseUp(&up, pane.widget);
  }

  WithApp app;
  SpacedVolume volume{{0.2, 0.2, 0.3}};
  JawServices services;
  MeasurePane pane;
};

TEST_F(CPRCurveTest, ArchSamplesFollowTheCircleAndRunTowardsLargerX) {
  // Both drawing orders are checked against the same expected samples, so the input curve must
  // come out in order of rising x whichever end was placed first.
  for (const bool drawnRightToLeft : {false, true}) {
    SCOPED_TRACE(drawnRightToLeft ? "right to left" : "left to right");
    TestCPRCurve curve;
    curve.SetSubType(TCPRCurve::kSubTypeDental);
    for (int i = 0; i < kArchPoints; ++i) {
      curve.Put(i, Arch(Theta(drawnRightToLeft ? kArchPoints - 1 - i : i)));
    }
    curve.RebuildCurve(0);
    const TCurveSource& input = curve.GetInputCurve();
    ASSERT_EQ(input.GetSampleCount(), kArchPoints);
    // Pi / 16, about 0.196 rad, whose cosine is about 0.981. That is the agreement asked of the
    // two end samples.
    const double halfStep = 3.141592654 / (kArchPoints - 1) / 2;
    for (int i = 0; i < kArchPoints; ++i) {
      SCOPED_TRACE(i);
      const double t = Theta(i);
      const auto p = Arch(t);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(input.GetSamplePoints()[i][c], p[size_t(c)], 1e-9);
      // Travel runs with decreasing angle; the tangent points back towards the start.
      const std::array<double, 3> tangent{-std::sin(t), std::cos(t), 0};
      // Unit vector from the sample to the arch's centre: at theta pi, the point (10, 0, 4), it is
      // (1, 0, 0).
      const std::array<double, 3> towardsCentre{-std::cos(t), -std::sin(t), 0};
      const bool end = i == 0 || i == kArchPoints - 1;
      // The end samples only see one neighbour: their chord is half a step off the tangent.
      const double agree = end ? std::cos(halfStep) - 1e-9 : 1 - 1e-9;
      // For unit vectors the dot product is the cosine of the angle between them. An inner
      // sample's two neighbours lie symmetrically about it, so their chord is parallel to the true
      // tangent and the limit is almost 1.
      EXPECT_GE(Dot(input.GetTangents()[i], tangent), agree);
      EXPECT_GE(Dot(input.GetNormals()[i], towardsCentre), agree);
      // The binormal has to point to +z in both drawing orders; a frame that flipped with the
      // order would give -1 here.
      EXPECT_NEAR(Dot(input.GetBinormals()[i], {0, 0, 1}), 1, 1e-9);
    }
  }
}

TEST_F(CPRCurveTest, AngleTiltsEveryBinormalAboutItsTangent) {
  TestCPRCurve curve;
  curve.SetSubType(TCPRCurve::kSubTypeDental);
  for (int i = 0; i < kArchPoints; ++i) curve.Put(i, Arch(Theta(i)));
  curve.SetAngle(0.3);
  curve.RebuildCurve(0);
  const TCurveSource& input = curve.GetInputCurve();
  for (int i = 0; i < input.GetSampleCount(); ++i) {
    SCOPED_TRACE(i);
    const auto& b = input.GetBinormals()[i];
    const auto& t = input.GetTangents()[i];
    // The arch is flat, so the untilted binormal is (0, 0, 1). Turning it by 0.3 rad about a
    // tangent lying in that plane leaves cos(0.3), about 0.955, along z. The check below rules out
    // a turn about another axis, which would give the binormal a part along the tangent.
    EXPECT_NEAR(b[2], std::cos(0.3), 1e-9);
    EXPECT_NEAR(b[0] * t[0] + b[1] * t[1] + b[2] * t[2], 0, 1e-9);
  }
  // 0.3 rad is about 17.19 degrees, so the sum is 197.19 before rounding down.
  EXPECT_EQ(curve.GetAngleDegrees(), 197);  // floor(0.3 rad + 180 degrees)
}

TEST_F(CPRCurveTest, ProjectKeysRoundTripByteForByte) {
  TestCPRCurve curve;
  curve.SetSubType(TCPRCurve::kSubTypeDental);
  curve.SetName("Mandible_CPR");
  for (int i = 0; i < 4; ++i) curve.Put(i, Arch(Theta(2 * i)));
  // A value that is neither a new curve's 0 nor the 1 used when the key is missing, so reading it
  // back proves that the key was stored and loaded.
  curve.SetJaw(-1);
  curve.CaptureOwnerPlane(pane.widget);
  curve.SetVisible(0);  // every loaded panoramic curve is hidden

  CXml first;
  curve.SaveToXML(&first, "OBJECT_0::");
  QByteArray firstBytes;
  // The two calls report success differently: SaveToData returns 1, LoadFromData returns 0.
  ASSERT_EQ(first.SaveToData(firstBytes), 1);

  CXml read;
  ASSERT_EQ(read.LoadFromData(firstBytes), 0);
  TCPRCurve loaded;
  loaded.SetSubType(TCPRCurve::kSubTypeDental);
  loaded.LoadFromXML(&read, "OBJECT_0::");
  EXPECT_EQ(loaded.GetJaw(), -1);
  EXPECT_TRUE(loaded.IsOwnerPlaneDefined());
  // Filling the curve from a project must not mark it as changed.
  EXPECT_EQ(loaded.IsModified(), 0);

  CXml second;
  loaded.SaveToXML(&second, "OBJECT_0::");
  QByteArray secondBytes;
  ASSERT_EQ(second.SaveToData(secondBytes), 1);
  EXPECT_EQ(secondBytes, firstBytes);
}

TEST_F(CPRCurveTest, MissingKeysGiveJawOneAndNoBrokenOwnerPlane) {
  // A curve section without the jaw and with three of the four owner vectors.
  TCurve3D plain;
  plain.SetSubType(TCPRCurve::kSubTypeDental);
  plain.AllocatePoint();
  plain.AllocatePoint();
  CXml store;
  plain.SaveToXML(&store, "C::");
  const double v[3] = {1, 2, 3};
  // The fourth owner vector is left out on purpose: a partly stored plane must count as undefined
  // rather than be used with a gap.
  for (const char* key : {"C::OWNER_O::", "C::OWNER_S::", "C::OWNER_T::"}) {
    store.SetDoubleArrayData(key, v, 3);
  }

  TCPRCurve loaded;
  loaded.SetSubType(TCPRCurve::kSubTypeDental);
  loaded.LoadFromXML(&store, "C::");
  EXPECT_EQ(loaded.GetJaw(), 1);
  EXPECT_FALSE(loaded.IsOwnerPlaneDefined());
  EXPECT_EQ(loaded.GetPointCount(), 2);
  // A new curve has jaw 0, so the 1 above comes from loading a section without the key.
  EXPECT_EQ(TCPRCurve().GetJaw(), 0);
}

TEST_F(CPRCurveTest, ClicksAddPointsOnlyWithAJawChosen) {
  vltest::MessageRecorder messages;
  TCPRCurve curve;
  curve.SetSubType(TCPRCurve::kSubTypeDental);
  curve.SetOwnView(pane.widget);
  curve.StartDrawing();
  const QPoint at = pane.At(volume.Model({10, 10, 6}));

  SendUp(curve, at, Qt::LeftButton);
  EXPECT_EQ(curve.GetPointCount(), 0);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].title, "Information");
  EXPECT_EQ(messages.Messages()[0].text, "Please select Upper/Lower jaw");

  services.jawChosen = true;
  SendUp(curve, at, Qt::LeftButton);
  SendUp(curve, pane.At(volume.Model({14, 10, 6})), Qt::LeftButton);
  EXPECT_EQ(curve.GetPointCount(), 2);
  // No RebuildCurve call here: the click itself has to bring the input curve up to date.
  EXPECT_EQ(curve.GetInputCurve().GetSampleCount(), 2);
  EXPECT_EQ(messages.Messages().size(), 1u);

  SendUp(curve, at, Qt::RightButton);  // removes the last point
  EXPECT_EQ(curve.GetPointCount(), 1);
}

TEST_F(CPRCurveTest, AFullCurveSaysSoAndStaysAsItIs) {
  vltest::MessageRecorder messages;
  // Without a jaw the click would be refused for that reason and the point limit would not be
  // reached.
  services.jawChosen = true;
  TestCPRCurve curve;
  curve.SetOwnView(pane.widget);
  // Put writes past the click handling, so the curve can be filled to the limit without sending a
  // click per point.
  for (int i = 0; i < TItem3D::kMaxPoints; ++i) curve.Put(i, {double(i), 0, 4});
  curve.StartDrawing();
  SendUp(curve, pane.At(volume.Model({10, 10, 6})), Qt::LeftButton);
  EXPECT_EQ(curve.GetPointCount(), TItem3D::kMaxPoints);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "Too many points in polygon.");
}

TEST_F(CPRCurveTest, VoxelPathBecomesAFinishedCurveInModelCoordinates) {
  TCPRCurve curve;
  curve.SetSubType(TCPRCurve::kSubTypeCustom);
  // Drawing is switched on first so that the later IsDrawing check shows that SetPointsFromVoxels
  // ends it.
  curve.StartDrawing();
  const int x[] = {3, 5, 9, 12};
  const int y[] = {4, 4, 6, 20};
  const int z[] = {1, 2, 2, 7};
  curve.SetPointsFromVoxels(x, y, z, 4);
  ASSERT_EQ(curve.GetPointCount(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    scenetest::ExpectPoint(scenetest::Point(&curve, i), volume.Model({x[i], y[i], z[i]}));
  }
  EXPECT_EQ(curve.IsDrawing(), 0);
  EXPECT_EQ(curve.GetInputCurve().GetSampleCount(), 4);
  EXPECT_EQ(curve.GetReferenceInputCurve().GetSampleCount(), 4);

  // A longer path keeps 500 voxels spread evenly along it, both ends included.
  const int count = 1001;
  std::vector<int> along(count), zero(count, 0);
  for (int i = 0; i < count; ++i) along[size_t(i)] = i;
  curve.SetPointsFromVoxels(along.data(), zero.data(), zero.data(), count);
  ASSERT_EQ(curve.GetPointCount(), TItem3D::kMaxPoints);
  for (const int k : {0, 1, 250, 498, 499}) {
    SCOPED_TRACE(k);
    // Point k takes voxel k * 1000 / 499, rounded: k = 1 gives 2, 250 gives 501, 498 gives 998 and
    // 499 gives the last voxel, 1000.
    const int voxel = static_cast<int>(std::lround(k * 1000.0 / 499));
    scenetest::ExpectPoint(scenetest::Point(&curve, k), volume.Model({voxel, 0, 0}));
  }

  // A null coordinate array empties the curve, dropping the 500 points from the call before, even
  // though the count says 4.
  curve.SetPointsFromVoxels(nullptr, y, z, 4);
  EXPECT_EQ(curve.GetPointCount(), 0);
  EXPECT_EQ(curve.GetInputCurve().GetSampleCount(), 0);
}

TEST_F(CPRCurveTest, HoverHighlightsThePointOrTheLineUnderTheMouse) {
  const std::array<std::array<double, 3>, 3> arch{{{0, 10, 9}, {10, 16, 9}, {20, 10, 9}}};
  for (const bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft ? "drawn right to left" : "drawn left to right");
    // Declared before the curve, so it is destroyed after it and the curve's pointer to it stays
    // valid.
    DenseSink sink;
    TestCPRCurve curve;
    curve.SetSubType(TCPRCurve::kSubTypeDental);
    curve.SetOwnView(pane.widget);
    curve.SetPanoramicSink(&sink);
    for (int i = 0; i < 3; ++i) curve.Put(i, arch[size_t(rightToLeft ? 2 - i : i)]);
    curve.RebuildCurve(0);
    // Each segment is sqrt(136), about 11.66 long, which makes 46 steps; two segments and the last
    // point give 93 samples for only 3 points. Sample and point indices therefore differ clearly
    // in the hover checks.
    ASSERT_GT(curve.GetSampleCount(), 50);

    const auto hover = [&](const std::array<double, 3>& at) {
      QMouseEvent move(QEvent::MouseMove, QPointF(pane.At(at)), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
      return curve.MouseMove(&move, pane.widget);
    };
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      services.status.clear();
      EXPECT_EQ(hover(scenetest::Point(&curve, i)), 0);
      // Drawn right to left, the samples run against the order of the points, yet the reported
      // index must still be that of the point as it was placed.
      EXPECT_EQ(curve.GetActivePoint(), i);  // the point under the mouse, in either direction
      EXPECT_EQ(services.status.size(), 1);
    }
    EXPECT_EQ(hover({5, 13, 9}), 0);  // halfway between the first two points
    // -2 stands for a hit on the line between points, -1 for no hit at all.
    EXPECT_EQ(curve.GetActivePoint(), -2);

    // A different cursor is set first, so the arrow seen afterwards must come from the hover
    // leaving the curve.
    pane.widget->setCursor(Qt::CrossCursor);
    EXPECT_EQ(hover({5, 25, 9}), 0);
    EXPECT_EQ(curve.GetActivePoint(), -1);
    EXPECT_EQ(pane.widget->cursor().shape(), Qt::ArrowCursor);

    // While drawing the move is taken.
    curve.StartDrawing();
    EXPECT_EQ(hover({5, 25, 9}), 1);
    curve.DetachFromProvider();
  }
}

}  // namespace
