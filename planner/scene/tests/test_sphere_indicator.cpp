// The sphere probe: its voxel statistics on generated volumes with anisotropic voxels, its info
// text, picking and dragging its handle in a real 2D view, and its keys in a project store.

#include "Item2DTestSupport.h"
#include "TInfoBox.h"
#include "TSphereIndicator.h"

#include <cmath>
#include <functional>

namespace {

using scenetest::WithApp;

// 48 x 48 x 24 voxels of 0.25 x 0.25 x 0.5 mm (a model extent of 48 units on every axis), every
// voxel's value given by a function of its index, installed as the planner's volume.
class ProbeVolume {
 public:
  static constexpr int kDims[3] = {48, 48, 24};
  static constexpr double kSpacing[3] = {0.25, 0.25, 0.5};

  explicit ProbeVolume(const std::function<short(int, int, int)>& value)
      : voxels(static_cast<size_t>(kDims[0]) * kDims[1] * kDims[2]) {
    for (int k = 0; k < kDims[2]; ++k)
      for (int j = 0; j < kDims[1]; ++j)
        for (int i = 0; i < kDims[0]; ++i)
          voxels[i + kDims[0] * (j + kDims[1] * static_cast<size_t>(k))] = value(i, j, k);
    positions.assign(3 * kDims[2], 0.0);
    for (int k = 0; k < kDims[2]; ++k) positions[2 * kDims[2] + k] = k * kSpacing[2];
    volume = std::make_unique<TRawData>(voxels.data(), kDims, kSpacing, orientation,
                                        positions.data(), 500, 2000);
    xRawDataGlobal = volume.get();
  }
  ~ProbeVolume() { xRawDataGlobal = nullptr; }
  ProbeVolume(const ProbeVolume&) = delete;
  ProbeVolume& operator=(const ProbeVolume&) = delete;

  TRawData* Get() const { return volume.get(); }

  // The model point of a voxel position (fractions allowed): index * spacing / 0.25.
  static std::array<double, 3> Model(double i, double j, double k) {
    return {i * kSpacing[0] / 0.25, j * kSpacing[1] / 0.25, k * kSpacing[2] / 0.25};
  }

 private:
  std::vector<short> voxels;
  std::vector<double> positions;
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::unique_ptr<TRawData> volume;
};

short Ramp(int i, int j, int k) { return static_cast<short>(3 * i + 5 * j + 7 * k - 100); }

class SphereIndicatorTest : public ::testing::Test {
 protected:
  WithApp app;
  scenetest::FakePlannerServices services;
};

TEST_F(SphereIndicatorTest, StartsDisabledWithItsDefaults) {
  ProbeVolume volume([](int, int, int) { return short(0); });
  TSphereIndicator probe;
  EXPECT_EQ(probe.GetType(), _SPHERE_INDICATOR);
  EXPECT_EQ(probe.IsEnabled(), 0);
  EXPECT_EQ(probe.GetColor(), QColor(Qt::green));
  EXPECT_DOUBLE_EQ(probe.GetRadius(), 30.0);
  EXPECT_DOUBLE_EQ(probe.GetMaximumRadius(), 24.0);  // half the largest model extent
  ASSERT_NE(probe.GetInfoBox(), nullptr);
  EXPECT_EQ(probe.GetInfoBox()->GetLineCount(), 6);
  EXPECT_EQ(probe.GetInfoBox()->GetLine(0), "Sphere Indicator");
}

TEST_F(SphereIndicatorTest, ConstantVolumeHasNoDeviation) {
  ProbeVolume volume([](int, int, int) { return short(77); });
  TSphereIndicator probe;
  probe.SetRadius(6);
  const auto centre = ProbeVolume::Model(20, 20, 10);
  probe.ComputeStatisticsAt(centre.data());
  EXPECT_GT(probe.GetInsideCount(), 0);
  EXPECT_DOUBLE_EQ(probe.GetMean(), 77);
  EXPECT_DOUBLE_EQ(probe.GetStandardDeviation(), 0);
  EXPECT_DOUBLE_EQ(probe.GetMinimumValue(), 77);
  EXPECT_DOUBLE_EQ(probe.GetMaximumValue(), 77);
  probe.UpdateMeasurement();
  EXPECT_EQ(probe.GetInfoBox()->GetLine(5), "Std Dev:  0.00");
}

TEST_F(SphereIndicatorTest, RampMeanIsTheValueAtTheCentre) {
  ProbeVolume volume(Ramp);
  TSphereIndicator probe;
  // Centres on voxel centres (cells of the voxel grid), radii that keep the sphere inside.
  const struct {
    std::array<double, 3> voxel;
    double radius;
  } cases[] = {{{20.5, 22.5, 10.5}, 8}, {{24.5, 24.5, 12.5}, 14}, {{10.5, 30.5, 6.5}, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius);
    probe.SetRadius(c.radius);
    const auto centre = ProbeVolume::Model(c.voxel[0], c.voxel[1], c.voxel[2]);
    probe.ComputeStatisticsAt(centre.data());
    const int i = int(c.voxel[0]), j = int(c.voxel[1]), k = int(c.voxel[2]);
    EXPECT_NEAR(probe.GetMean(), Ramp(i, j, k), 1e-9);
    EXPECT_NEAR(probe.GetMean(), volume.Get()->GetVoxelAtModel(centre.data()), 1e-9);
    EXPECT_GT(probe.GetStandardDeviation(), 0);
    // The extremes lie on the sphere along the ramp's gradient: symmetric about the mean.
    EXPECT_NEAR(probe.GetMaximumValue() - probe.GetMean(), probe.GetMean() - probe.GetMinimumValue(),
                1e-9);
    EXPECT_EQ(probe.IsBusy(), 0);
  }
}

TEST_F(SphereIndicatorTest, CountedVolumeMatchesTheSphereInMillimetres) {
  ProbeVolume volume([](int, int, int) { return short(1); });
  TSphereIndicator probe;
  const double voxelMm3 = ProbeVolume::kSpacing[0] * ProbeVolume::kSpacing[1] *
                          ProbeVolume::kSpacing[2];
  for (double radius : {6.0, 10.0, 16.0}) {
    SCOPED_TRACE(testing::Message() << "radius " << radius);
    probe.SetRadius(radius);
    const auto centre = ProbeVolume::Model(24, 24, 12);
    probe.ComputeStatisticsAt(centre.data());
    const double rMm = radius * 0.25;
    const double sphere = 4.0 / 3.0 * M_PI * rMm * rMm * rMm;
    // The voxels with their centre inside: the sphere up to the voxels its surface cuts.
    EXPECT_NEAR(probe.GetInsideCount() * voxelMm3, sphere, 0.04 * sphere);
  }
}

TEST_F(SphereIndicatorTest, SphereOutsideTheVolumeCountsNothing) {
  ProbeVolume volume(Ramp);
  TSphereIndicator probe;
  probe.SetRadius(3);
  const double far[3] = {-100, -100, -100};
  probe.ComputeStatisticsAt(far);
  EXPECT_EQ(probe.GetInsideCount(), 0);
  EXPECT_EQ(probe.GetMean(), 0);
  EXPECT_EQ(probe.GetStandardDeviation(), 0);
  EXPECT_EQ(probe.GetMinimumValue(), volume.Get()->GetScalarHigh());
  EXPECT_EQ(probe.GetMaximumValue(), volume.Get()->GetScalarLow());
}

TEST_F(SphereIndicatorTest, InfoTextShowsMillimetresAndChangesVolumeUnits) {
  ProbeVolume volume([](int, int, int) { return short(0); });
  TSphereIndicator probe;
  const double pi = 3.141592654;
  // Radius in model units (0.25 mm) for a given volume in cubic millimetres.
  auto radiusFor = [&](double mm3) { return std::cbrt(mm3 * 3 / (4 * pi)) / 0.25; };
  const struct {
    double radius;
    QString volumeLine;
  } cases[] = {{radiusFor(999.9), "Volume: 999.9mm"},
               {radiusFor(1000.4), "Volume:  1.00cm"},
               {radiusFor(2.5e6), "Volume: 2.500dm"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.volumeLine.toStdString());
    probe.SetRadius(c.radius);
    probe.UpdateMeasurement();
    EXPECT_EQ(probe.GetInfoBox()->GetLine(1), c.volumeLine);
  }
  probe.SetRadius(30);
  probe.UpdateMeasurement();
  EXPECT_EQ(probe.GetInfoBox()->GetLine(0), "Radius:   7.5mm");
  EXPECT_EQ(probe.GetInfoBox()->GetLine(2), "Average:   0.0");
}

// The probe in a real axial view at 4 pixels per model unit, centred on its slice origin.
class SphereInViewTest : public SphereIndicatorTest {
 protected:
  SphereInViewTest() : volume(Ramp), pane(volume.Get(), AXIAL, origin) {
    probe.SetRadius(10);
    probe.SetEnabled(1);
    probe.PlaceAt(origin.data(), pane.widget);
  }

  std::array<double, 2> HandlePixel() const {
    double y[3];
    pane.widget->GetYAxis(y);
    const double handle[3] = {origin[0] + 10 * y[0], origin[1] + 10 * y[1], origin[2] + 10 * y[2]};
    return pane.Screen(handle);
  }
  QMouseEvent Event(QEvent::Type kind, const std::array<double, 2>& at) const {
    return QMouseEvent(kind, QPointF(at[0], at[1]), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
  }

  ProbeVolume volume;
  const std::array<double, 3> origin = ProbeVolume::Model(24.5, 24.5, 12.5);
  struct Pane {
    Pane(TRawData* v, int type, const std::array<double, 3>& at) : pane(v, type, at) {}
    std::array<double, 2> Screen(const double world[3]) const {
      std::array<double, 2> s{};
      pane.widget->WorldToScreen(world, s.data());
      return s;
    }
    scenetest::MeasurePane pane;
    TWidget2D* widget = pane.widget;
  } pane;
  TSphereIndicator probe;
};

TEST_F(SphereInViewTest, PicksItsHandleAndInfoBox) {
  const auto handle = HandlePixel();
  EXPECT_EQ(probe.FindPoint(handle.data(), pane.widget), TSphereIndicator::kHandleHit);
  const double near[2] = {handle[0] + 7.5, handle[1] - 7.5};
  EXPECT_EQ(probe.FindPoint(near, pane.widget), TSphereIndicator::kHandleHit);
  const double beside[2] = {handle[0] + 8, handle[1]};
  EXPECT_NE(probe.FindPoint(beside, pane.widget), TSphereIndicator::kHandleHit);
  const auto centre = pane.Screen(origin.data());
  EXPECT_EQ(probe.FindPoint(centre.data(), pane.widget), TObject3D::kNoHit);

  // The info box hangs at the handle after placing; its inside away from the handle picks it.
  probe.UpdateMeasurement();
  TInfoBox* box = probe.GetInfoBox();
  box->Layout(pane.widget);
  const double inBox[2] = {box->GetLeft() + 20.0, box->GetBottom() - 2.0};
  EXPECT_EQ(probe.FindPoint(inBox, pane.widget), TSphereIndicator::kInfoHit);

  probe.SetEnabled(0);
  EXPECT_EQ(probe.FindPoint(handle.data(), pane.widget), TObject3D::kNoHit);
}

TEST_F(SphereInViewTest, DraggingTheHandleKeepsTheRadiusInItsBounds) {
  // Without an event (a synthetic call) nothing is claimed and nothing changes.
  EXPECT_EQ(probe.MousePress(nullptr, pane.widget), 0);
  EXPECT_EQ(probe.GetInteractionMode(), TObject3D::kModeIdle);
  const auto handle = HandlePixel();
  QMouseEvent press = Event(QEvent::MouseButtonPress, handle);
  ASSERT_EQ(probe.MousePress(&press, pane.widget), 1);
  EXPECT_EQ(probe.MouseMove(nullptr, pane.widget), 0);
  EXPECT_DOUBLE_EQ(probe.GetRadius(), 10.0);
  EXPECT_EQ(probe.GetInteractionMode(), TSphereIndicator::kModeResize);
  EXPECT_EQ(services.status.last(), "Drag to resize the Probe tool area.");

  const auto centre = pane.Screen(origin.data());
  const struct {
    std::array<double, 2> to;
    double radius;
  } moves[] = {{{centre[0] + 24, centre[1]}, 6.0},    // 6 model units out
               {{0, 0}, 24.0},                         // beyond half the extent
               {{centre[0] + 2, centre[1]}, 3.0}};     // into the centre
  for (const auto& m : moves) {
    SCOPED_TRACE(testing::Message() << "radius " << m.radius);
    QMouseEvent move = Event(QEvent::MouseMove, m.to);
    EXPECT_EQ(probe.MouseMove(&move, pane.widget), 1);
    EXPECT_NEAR(probe.GetRadius(), m.radius, 1e-9);
  }
  QMouseEvent up = Event(QEvent::MouseButtonRelease, {centre[0] + 2, centre[1]});
  EXPECT_EQ(probe.MouseUp(&up, pane.widget), 0);
  EXPECT_EQ(probe.GetInteractionMode(), TObject3D::kModeIdle);
  // Recomputed at the view's origin with the new radius.
  EXPECT_NEAR(probe.GetMean(), Ramp(24, 24, 12), 1e-9);
  const long smallSphere = probe.GetInsideCount();
  EXPECT_GT(smallSphere, 0);
  EXPECT_LT(smallSphere, 200);
}

TEST_F(SphereInViewTest, DrawingAfterTheSliceMovedRecomputes) {
  const auto moved = ProbeVolume::Model(20.5, 24.5, 12.5);
  pane.widget->GetProvider()->SetOrigin(moved.data());
  pane.widget->GetPresenter()->Render();
  probe.Draw(pane.widget);
  for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(probe.GetCentre()[c], moved[c]);
  EXPECT_NEAR(probe.GetMean(), Ramp(20, 24, 12), 1e-9);
  EXPECT_EQ(probe.GetInfoBox()->GetLine(2), "Average:" + QString("%1").arg(probe.GetMean(), 6, 'f', 1));
}

// The probe is made with the planner, before any volume: its drag bound is the volume's once
// one is loaded, not the bound it had when it was made.
TEST_F(SphereIndicatorTest, RadiusBoundFollowsAVolumeLoadedAfterTheProbe) {
  TSphereIndicator probe;
  EXPECT_DOUBLE_EQ(probe.GetMaximumRadius(), TSphereIndicator::kInitialRadius);
  ProbeVolume volume(Ramp);
  EXPECT_DOUBLE_EQ(probe.GetMaximumRadius(), 24.0);

  const auto origin = ProbeVolume::Model(24.5, 24.5, 12.5);
  scenetest::MeasurePane pane(volume.Get(), AXIAL, origin);
  probe.SetRadius(10);
  probe.SetEnabled(1);
  probe.PlaceAt(origin.data(), pane.widget);
  double y[3], handle[3], pixel[2];
  pane.widget->GetYAxis(y);
  for (int c = 0; c < 3; ++c) handle[c] = origin[c] + 10 * y[c];
  pane.widget->WorldToScreen(handle, pixel);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(pixel[0], pixel[1]), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  ASSERT_EQ(probe.MousePress(&press, pane.widget), 1);
  QMouseEvent far(QEvent::MouseMove, QPointF(0, 0), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  ASSERT_EQ(probe.MouseMove(&far, pane.widget), 1);
  EXPECT_DOUBLE_EQ(probe.GetRadius(), 24.0);
}

TEST_F(SphereIndicatorTest, ProjectKeysRoundTrip) {
  ProbeVolume volume([](int, int, int) { return short(0); });
  TSphereIndicator probe;
  probe.SetName("Probe");
  probe.SetEnabled(1);
  probe.SetColor(QColor(12, 34, 56, 255));
  CXml store;
  probe.SaveToXML(&store, "OBJECT_0::");

  TSphereIndicator loaded;
  loaded.LoadFromXML(&store, "OBJECT_0::");
  EXPECT_EQ(loaded.GetType(), _SPHERE_INDICATOR);
  EXPECT_EQ(loaded.GetName(), "Probe");
  EXPECT_EQ(loaded.IsEnabled(), 1);
  EXPECT_EQ(loaded.GetColor(), QColor(12, 34, 56, 255));

  // A section without the probe's keys leaves the new probe as it was made.
  CXml emptyStore;
  TSphereIndicator untouched;
  untouched.LoadFromXML(&emptyStore, "OBJECT_0::");
  EXPECT_EQ(untouched.GetType(), _SPHERE_INDICATOR);
  EXPECT_EQ(untouched.IsEnabled(), 0);
  EXPECT_EQ(untouched.GetColor(), QColor(Qt::green));
}

}  // namespace
