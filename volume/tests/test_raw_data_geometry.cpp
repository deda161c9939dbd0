// TRawData: coordinates, window defaults and the VTK image over the voxels.

#include "T3DEngine.h"
#include "VolumeTestData.h"

#include <gtest/gtest.h>
#include <vtkImageData.h>

#include <array>
#include <cmath>

using vltest::HostVolume;

namespace {

// Each position comes from one multiplication instead of adding up steps, so rounding does not
// build up along the stack. Steps(3, 0.2, 5.0) gives 5.0, 5.2 and 5.4, and n = 0 gives an empty
// vector.
std::vector<double> Steps(int n, double step, double first = 0) {
  std::vector<double> z(n);
  for (int k = 0; k < n; ++k) z[k] = first + k * step;
  return z;
}

TEST(RawDataCoordinates, AnisotropicSpacing) {
  const double sp[3] = {0.4, 0.4, 0.2};
  HostVolume h = HostVolume::Axial(30, 30, Steps(30, 0.2, 5.0), sp, [](int, int, int) { return 0; });
  auto v = h.Make();
  // The z spacing is the step between the slice positions, with its rounding noise.
  EXPECT_NEAR(v->GetMinSpacing(), 0.2, 1e-12);
  // A model unit is the smallest voxel spacing, here 0.2 mm, so 5 units are 5 * 0.2 = 1 mm.
  // MmToModel divides by the same number.
  EXPECT_NEAR(v->ModelToMm(5), 1.0, 1e-12);
  EXPECT_NEAR(v->MmToModel(1.0), 5.0, 1e-12);
  const double voxel[3] = {10, 10, 10};
  double model[3];
  v->VoxelToModel(voxel, model);
  // Voxel to model scales each axis by its spacing over the smallest one: 10 * 0.4 / 0.2 = 20 in x
  // and y, but 10 * 0.2 / 0.2 = 10 in z.
  EXPECT_NEAR(model[0], 20, 1e-12);
  EXPECT_NEAR(model[1], 20, 1e-12);
  EXPECT_NEAR(model[2], 10, 1e-12);
  const double diagonal[3] = {1, 1, 1};
  EXPECT_NEAR(v->DirectionStepLength(diagonal), 5.0, 1e-12);  // (0.4 + 0.4 + 0.2) / 0.2
}

TEST(RawDataCoordinates, RoundTripsVoxelModelWorld) {
  // The smallest spacing is z at 0.25, which gives a different scale for each axis: 1.2, 2.0 and
  // 1.0 model units per voxel. A mix-up of axes therefore changes the results below.
  const double sp[3] = {0.3, 0.5, 0.25};
  HostVolume h = HostVolume::Axial(12, 10, Steps(8, 0.25, -20.0), sp, [](int, int, int) { return 0; },
                                   -51.2, 17.5);
  auto v = h.Make();
  EXPECT_DOUBLE_EQ(v->GetOffset()[0], -51.2);
  EXPECT_DOUBLE_EQ(v->GetOffset()[1], 17.5);
  EXPECT_DOUBLE_EQ(v->GetOffset()[2], -20.0);

  // Fractional voxels and voxels outside the volume are included on purpose, because the
  // conversions must neither round nor clamp. Voxel 11 in x becomes 13.2 model units and -51.2 +
  // 11 * 0.3 = -47.9 in world coordinates.
  const std::array<double, 3> voxels[] = {{0, 0, 0}, {11, 9, 7}, {3.5, 0.25, 6.75}, {-2, 4, 100}};
  for (const auto& p : voxels) {
    SCOPED_TRACE(::testing::Message() << p[0] << "," << p[1] << "," << p[2]);
    double model[3], world[3], back[3], voxel[3];
    v->VoxelToModel(p.data(), model);
    v->ModelToWorld(model, world);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(world[i], p[i] * sp[i] + v->GetOffset()[i], 1e-12);
    v->WorldToModel(world, back);
    v->ModelToVoxel(back, voxel);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(voxel[i], p[i], 1e-12);
  }

  double extent[3];
  v->GetModelExtent(extent);
  // The extent counts whole voxels and not the last index: 12 voxels of 0.3 mm are 3.6 mm, or 14.4
  // model units.
  EXPECT_DOUBLE_EQ(extent[0], 12 * 0.3 / 0.25);
  EXPECT_DOUBLE_EQ(extent[2], 8);

  // Expected results of the three clamps for one input. They differ in their upper limit: the
  // model position of the last voxel (11 * 1.2 = 13.2 in x), the extent less one model unit (14.4
  // - 1 = 13.4), and the last index in voxel units (11). In z the scale is 1, so all three stop at
  // 7. The lower limit is 0 for each.
  struct Clamp {
    std::array<double, 3> in, point, toExtent, index;
  };
  const Clamp cases[] = {
      {{-1, -1, -1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {{100, 100, 100}, {11 * 1.2, 9 * 2.0, 7}, {12 * 1.2 - 1, 10 * 2.0 - 1, 7}, {11, 9, 7}},
      {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}},
  };
  for (const Clamp& c : cases) {
    // The clamps write through the pointer they get, so each one needs its own copy of the input.
    auto a = c.in, b = c.in, d = c.in;
    v->ClampModelPoint(a.data());
    v->ClampToModelExtent(b.data());
    v->ClampToVoxelIndex(d.data());
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(a[i], c.point[i], 1e-12);
      EXPECT_NEAR(b[i], c.toExtent[i], 1e-12);
      EXPECT_NEAR(d[i], c.index[i], 1e-12);
    }
  }

  const double inside[3] = {11 * 1.2 + 1.1, 0, 0};  // voxel 11.9: still in the last voxel
  const double outside[3] = {12 * 1.2, 0, 0};       // voxel 12
  const double negative[3] = {0, -0.01, 0};
  EXPECT_TRUE(v->IsInsideVolume(inside));
  EXPECT_FALSE(v->IsInsideVolume(outside));
  EXPECT_FALSE(v->IsInsideVolume(negative));
}

TEST(RawDataCoordinates, VoxelLookup) {
  // The scale in z is 1.0 / 0.5 = 2, so model z 1.9 is voxel 0.95 and falls in slice 0.
  const double sp[3] = {0.5, 0.5, 1.0};
  HostVolume h = HostVolume::Axial(4, 3, Steps(2, 1.0), sp, [](int i, int j, int k) { return i + 10 * j + 100 * k; });
  auto v = h.Make();
  EXPECT_EQ(v->GetVoxel(3, 2, 1), 123);
  const double model[3] = {3.9, 2.2, 1.9};  // voxel (3.9, 2.2, 0.95) truncates to (3, 2, 0)
  EXPECT_EQ(v->GetVoxelAtModel(model), 23);
}

// One row of the window table: the settings, the data range and the host's window go in, and the
// last two fields are the window expected from them.
struct WindowCase {
  const char* name;
  int overrideMode;  // -1: leave the setting out
  int settingsWidth, settingsLevel;  // -1: leave out
  short low, high;
  int hostWidth, hostLevel;
  int width, level;
};

class RawDataWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(RawDataWindow, DefaultsFromSettings) {
  const WindowCase& c = GetParam();
  vltest::ScopedSettings settings;
  // A negative value leaves the key unwritten, which is not the same as 0: with Override_DefaultWL
  // at 0 the host's window is used, while without the key the window spans the data range.
  if (c.overrideMode >= 0) settings.Set(QString(), "Override_DefaultWL", c.overrideMode);
  if (c.settingsWidth >= 0) settings.Set(QString(), "DefaultWW", c.settingsWidth);
  if (c.settingsLevel >= 0) settings.Set(QString(), "DefaultWL", c.settingsLevel);
  const double sp[3] = {1, 1, 1};
  // Column 0 holds the low value and column 1 the high one, so both ends of the range really occur
  // in the voxels.
  HostVolume h = HostVolume::Axial(2, 2, Steps(2, 1.0), sp,
                                   [&](int i, int, int) { return i == 0 ? c.low : c.high; });
  // Make takes the level before the width, the reverse of the field order in WindowCase.
  auto v = h.Make(c.hostLevel, c.hostWidth);
  EXPECT_EQ(v->GetScalarLow(), c.low);
  EXPECT_EQ(v->GetScalarHigh(), c.high);
  EXPECT_EQ(v->GetDefaultWindowWidth(), c.width);
  EXPECT_EQ(v->GetDefaultWindowLevel(), c.level);
  EXPECT_EQ(v->GetWindowWidth(), c.width);
  EXPECT_EQ(v->GetWindowLevelValue(), c.level);
}

// The full range -1000 to 3000 gives width 4000 and its middle, 1000, as level. For -3 to 0 the
// middle is -1.5, which becomes -1. A chosen window of width 0 is replaced as a whole by 1200/600,
// so the host level 77 is dropped too.
INSTANTIATE_TEST_SUITE_P(
    Table, RawDataWindow,
    ::testing::Values(
        WindowCase{"NoSettings", -1, -1, -1, -1000, 3000, 500, 100, 4000, 1000},
        WindowCase{"SettingsWindow", 1, 2000, 400, -1000, 3000, 500, 100, 2000, 400},
        WindowCase{"EmptySettingsWindow", 1, 0, 300, -1000, 3000, 500, 100, 1200, 600},
        WindowCase{"FullRange", 2, 2000, 400, -1000, 3000, 500, 100, 4000, 1000},
        WindowCase{"FullRangeTruncatesTowardZero", 2, -1, -1, -3, 0, 500, 100, 3, -1},
        WindowCase{"HostWindow", 0, 2000, 400, -1000, 3000, 500, 100, 500, 100},
        WindowCase{"EmptyHostWindow", 0, -1, -1, -1000, 3000, 0, 77, 1200, 600}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RawData, BoneThresholdFromSettings) {
  vltest::ScopedSettings settings;
  const double sp[3] = {1, 1, 1};
  HostVolume h = HostVolume::Axial(2, 2, Steps(2, 1.0), sp, [](int, int, int) { return 0; });
  EXPECT_EQ(h.Make()->GetBoneHU(), 1000);
  // The second Make builds a new volume, which is how the changed setting takes effect; without
  // the key the threshold is 1000.
  settings.Set(QString(), "BoneHU", 700);
  EXPECT_EQ(h.Make()->GetBoneHU(), 700);
}

TEST(RawData, EmptyShellKeepsThePlaceholderRange) {
  const int dims[3] = {4, 4, 3};
  const double sp[3] = {0.5, 0.5, 1.0};
  TRawData v(nullptr, dims, sp, nullptr, nullptr, 0, 0);
  EXPECT_EQ(v.GetScalarLow(), -32000);
  EXPECT_EQ(v.GetScalarHigh(), 32000);
  // Both start with values other than the expected ones, so the test fails if GetWindowLevel
  // leaves either unwritten. The placeholder range gives 32000 - (-32000) = 64000 and the middle
  // 0.
  int width = 0, level = 1;
  v.GetWindowLevel(width, level);
  EXPECT_EQ(width, 64000);
  EXPECT_EQ(level, 0);
  EXPECT_EQ(v.GetVoxelCount(), 48);
  EXPECT_EQ(v.GetImageData(), nullptr);

  // The fused-volume set-up fills a buffer of the volume's own and builds the image itself.
  short* voxels = v.AllocateOwnBuffer();
  ASSERT_NE(voxels, nullptr);
  std::fill(voxels, voxels + 48, short(7));
  v.BuildImageData(0, nullptr);
  EXPECT_EQ(v.GetBufferState(), TRawData::kOwnBuffer);
  EXPECT_EQ(static_cast<short*>(v.GetImageData()->GetScalarPointer()), voxels);
}

// Stands in for the engine and keeps only the image pointers it is handed, in order, without
// taking a reference to them.
class RecordingEngine : public T3DEngine {
 public:
  bool HasVolumeInput() const override { return true; }
  void SetVolumeInputData(vtkImageData* image) override { received.push_back(image); }
  std::vector<vtkImageData*> received;
};

TEST(RawDataImage, WrapsTheBufferWithoutCopying) {
  const double sp[3] = {0.4, 0.4, 0.2};
  HostVolume h = HostVolume::Axial(5, 4, Steps(3, 0.2), sp, [](int i, int j, int k) { return i + 10 * j + 100 * k; });
  auto v = h.Make();
  vtkImageData* image = v->GetImageData();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(v->GetVoxelBuffer(), h.voxels.data());  // ordered already: the host's buffer
  EXPECT_EQ(static_cast<short*>(image->GetScalarPointer()), h.voxels.data());
  int d[3];
  image->GetDimensions(d);
  EXPECT_EQ(d[0], 5);
  EXPECT_EQ(d[2], 3);
  double s[3], o[3];
  image->GetSpacing(s);
  image->GetOrigin(o);
  EXPECT_DOUBLE_EQ(s[0], 2.0);  // model units
  EXPECT_DOUBLE_EQ(s[2], 1.0);
  EXPECT_DOUBLE_EQ(o[0], 0.0);

  // The index is x + width * y + slice size * z = 1 + 10 + 20 = 31, the voxel that held 121
  // before.
  h.voxels[1 + 5 * 2 + 20 * 1] = 999;  // a write through the host buffer shows in the image
  EXPECT_EQ(image->GetScalarComponentAsDouble(1, 2, 1, 0), 999.0);

  // A custom spacing survives rebuilds that give none.
  const double custom[3] = {1, 1, 2};
  v->BuildImageData(0, custom);
  v->BuildImageData(0, nullptr);
  v->GetImageData()->GetSpacing(s);
  EXPECT_DOUBLE_EQ(s[2], 2.0);

  // keep 1 reuses the image object; the engine's volume input gets the current volume's image.
  RecordingEngine engine;
  // BuildImageData finds the engine and the current volume through these globals. They are cleared
  // before the checks, because a failing ASSERT leaves the test early and would let them point to
  // destroyed locals.
  xRawDataGlobal = v.get();
  x3DEngineGlobal = &engine;
  vtkImageData* before = v->GetImageData();
  v->BuildImageData(1, nullptr);
  x3DEngineGlobal = nullptr;
  xRawDataGlobal = nullptr;
  EXPECT_EQ(v->GetImageData(), before);
  ASSERT_EQ(engine.received.size(), 1u);
  EXPECT_EQ(engine.received.front(), before);
}

}  // namespace
