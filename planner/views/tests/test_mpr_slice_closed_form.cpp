// The plane reformat against a closed form: on a linear ramp v(i, j, k) = a*i + b*j + c*k + d with
// anisotropic voxels, every pixel of an axial, coronal, sagittal and oblique slice must hold the
// ramp at the voxel its model point falls in (nearest voxel, the provider's sampling), and the
// background where that point lies outside the volume.  Every pixel of the image is checked, so a
// wrong extent, a shifted pixel origin, a swapped axis or a wrong spacing shows at once.

#include "TMPRProvider.h"
#include "TRawData.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// 30 x 26 x 14 voxels of 0.25 x 0.5 x 0.4 mm: one model unit is 0.25 mm, so a voxel step is
// 1, 2 and 1.6 model units along i, j and k.
class RampVolume {
 public:
  static constexpr int kDims[3] = {30, 26, 14};
  static constexpr double kSpacing[3] = {0.25, 0.5, 0.4};
  static constexpr double kStep[3] = {1.0, 2.0, 1.6};
  static constexpr int kA = 7, kB = -11, kC = 23, kD = 100;

  static int Value(int i, int j, int k) { return kA * i + kB * j + kC * k + kD; }

  RampVolume() : voxels(static_cast<size_t>(kDims[0]) * kDims[1] * kDims[2]) {
    for (int k = 0; k < kDims[2]; ++k)
      for (int j = 0; j < kDims[1]; ++j)
        for (int i = 0; i < kDims[0]; ++i)
          voxels[i + kDims[0] * (j + kDims[1] * static_cast<size_t>(k))] = static_cast<short>(Value(i, j, k));
    positions.assign(3 * kDims[2], 0.0);
    for (int k = 0; k < kDims[2]; ++k) positions[2 * kDims[2] + k] = k * kSpacing[2];
    volume = std::make_unique<TRawData>(voxels.data(), kDims, kSpacing, orientation, positions.data(), 0, 1000);
  }
  RampVolume(const RampVolume&) = delete;
  RampVolume& operator=(const RampVolume&) = delete;

  TRawData* Get() const { return volume.get(); }

 private:
  std::vector<short> voxels;
  std::vector<double> positions;
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::unique_ptr<TRawData> volume;
};

enum class Expect { kInside, kOutside, kTie };

// The value a pixel at a model point must hold.  A voxel coordinate on a rounding tie (half way
// between two voxel centres, or half a voxel beyond the edge) may go either way in floating point
// and is not judged.
Expect ClosedForm(const double model[3], int* value) {
  int index[3];
  bool inside = true;
  for (int a = 0; a < 3; ++a) {
    const double voxel = model[a] / RampVolume::kStep[a];
    const double frac = voxel - std::floor(voxel);
    if (std::fabs(frac - 0.5) < 1e-6) return Expect::kTie;
    index[a] = static_cast<int>(std::floor(voxel + 0.5));
    inside = inside && index[a] >= 0 && index[a] < RampVolume::kDims[a];
  }
  if (!inside) return Expect::kOutside;
  *value = RampVolume::Value(index[0], index[1], index[2]);
  return Expect::kInside;
}

struct PlaneCase {
  const char* name;
  int type;
  double origin[3];
  double normal[3];
  double xAxis[3];
  double yAxis[3];
  int width;  // expected image size; 0: not checked (oblique)
  int height;
};

TEST(TMPRProviderClosedForm, EveryPixelOfASliceHoldsTheRampAtItsVoxel) {
  RampVolume ramp;
  TRawData* volume = ramp.Get();
  ASSERT_EQ(volume->GetMinSpacing(), 0.25);
  const int low = volume->GetScalarLow();
  ASSERT_EQ(low, RampVolume::Value(0, RampVolume::kDims[1] - 1, 0));
  const double third = 1.0 / 3.0;
  // Model extent of voxel centres: 29 x 50 x 20.8 units.  The axial (z = 8.9: voxel 5.56), coronal
  // (voxel 6.3) and sagittal (voxel 17.2) planes lie between voxel centres.
  const PlaneCase cases[] = {
      {"axial", AXIAL, {3.3, 7.1, 8.9}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 30, 51},
      {"coronal", CORONAL, {14.5, 12.6, 10.4}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 30, 21},
      {"sagittal", SAGITTAL, {17.2, 25, 10.4}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 51, 21},
      {"oblique", CROSS_SECTION,
       {14.5, 25, 10.4},
       {third, 2 * third, 2 * third},
       {2 * third, -2 * third, third},
       {2 * third, third, -2 * third},
       0, 0},
      {"oblique off centre", CROSS_SECTION,
       {6.2, 31.7, 4.3},
       {0.6, 0, 0.8},
       {0.8 * 0.28, 0.96, -0.6 * 0.28},
       {-0.8 * 0.96, 0.28, 0.6 * 0.96},
       0, 0},
  };
  for (const PlaneCase& c : cases) {
    SCOPED_TRACE(c.name);
    TMPRProvider provider(c.type, volume);
    provider.SetPlane(c.origin, c.normal, c.xAxis, c.yAxis);
    const int width = provider.GetImageWidth(), height = provider.GetImageHeight();
    if (c.width > 0) {
      EXPECT_EQ(width, c.width);
      EXPECT_EQ(height, c.height);
    }
    const short* values = provider.GetImageValues();
    ASSERT_NE(values, nullptr);
    int inside = 0, outside = 0, ties = 0, wrong = 0;
    for (int v = 0; v < height; ++v) {
      for (int u = 0; u < width; ++u) {
        const double image[2] = {double(u), double(v)};
        double model[3];
        provider.ImageToWorld(image, model);
        // The pixel lies on the plane.
        const double d[3] = {model[0] - c.origin[0], model[1] - c.origin[1], model[2] - c.origin[2]};
        double n[3];
        provider.GetNormal(n);
        ASSERT_NEAR(d[0] * n[0] + d[1] * n[1] + d[2] * n[2], 0, 1e-9);
        int expected = 0;
        const Expect e = ClosedForm(model, &expected);
        if (e == Expect::kTie) {
          ++ties;
          continue;
        }
        if (e == Expect::kOutside) expected = low;
        (e == Expect::kInside ? inside : outside) += 1;
        const int got = values[static_cast<size_t>(v) * width + u];
        if (got != expected && ++wrong <= 5)
          ADD_FAILURE() << "pixel (" << u << ", " << v << ") at model (" << model[0] << ", " << model[1] << ", "
                        << model[2] << "): " << got << ", expected " << expected;
        // The value lookup agrees with the image at the pixel centre and just off it.
        if (u % 7 == 0 && v % 5 == 0) {
          EXPECT_EQ(provider.GetValueAt(u + 0.3, v - 0.3), got);
        }
      }
    }
    EXPECT_EQ(wrong, 0);
    // Most pixels are judged (ties: pixels half way between voxel centres, every other row or
    // column where a voxel spans two pixels), the slice really cuts the volume, and an oblique
    // one shows the background around the cut too.
    EXPECT_LE(ties, width * height * 2 / 3);
    EXPECT_GT(inside, (width * height - ties) / (c.width > 0 ? 2 : 8));
    if (c.width == 0) {
      EXPECT_GT(outside, 0);
    }
  }
}

// Along the plane's axes the image steps one model unit per pixel: walking a whole row of an
// axial slice through voxel centres crosses one voxel per pixel in x and one per two pixels in y.
TEST(TMPRProviderClosedForm, PixelStepIsOneModelUnitOnAnisotropicVoxels) {
  RampVolume ramp;
  TMPRProvider provider(AXIAL, ramp.Get());
  const double origin[3] = {0, 0, 4 * RampVolume::kStep[2]};  // through voxel centres k = 4
  const double n[3] = {0, 0, 1}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  provider.SetPlane(origin, n, x, y);
  for (int v = 0; v < provider.GetImageHeight(); v += 2)
    for (int u = 0; u < provider.GetImageWidth(); ++u) {
      SCOPED_TRACE(testing::Message() << "pixel " << u << ", " << v);
      ASSERT_EQ(provider.GetValueAt(u, v), RampVolume::Value(u, v / 2, 4));
    }
}

}  // namespace
