// The plane reformat against a closed form: on a linear ramp v(i, j, k) = a*i + b*j + c*k + d with
// anisotropic voxels, trilinear sampling is exact, so every pixel of an axial, coronal, sagittal
// and oblique slice must hold the ramp at its model point (rounded to the 16-bit output), and the
// background (the volume minimum) where that point lies outside the volume.  Every pixel of the
// image is checked, so a wrong extent, a shifted pixel origin, a swapped axis or a wrong spacing
// shows at once.  The reslicer's slab modes are checked on the same ramp.

#include "TMPRProvider.h"
#include "TMPRReslicer.h"
#include "TRawData.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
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

enum class Expect { kInside, kOutside, kEdge };

// The ramp at a model point, continuous in the voxel coordinates.  Like vtkImageReslice (border
// on) the volume reaches half a voxel beyond its outer voxel centres, where the value of the face
// is kept; points within 1e-6 voxels of that border may fall either way and are not judged.
Expect ClosedForm(const double model[3], double* value) {
  double voxel[3];
  bool inside = true;
  for (int a = 0; a < 3; ++a) {
    voxel[a] = model[a] / RampVolume::kStep[a];
    const double top = RampVolume::kDims[a] - 1;
    if (std::fabs(voxel[a] + 0.5) < 1e-6 || std::fabs(voxel[a] - top - 0.5) < 1e-6) return Expect::kEdge;
    inside = inside && voxel[a] > -0.5 && voxel[a] < top + 0.5;
    voxel[a] = std::min(std::max(voxel[a], 0.0), top);
  }
  if (!inside) return Expect::kOutside;
  *value = RampVolume::kA * voxel[0] + RampVolume::kB * voxel[1] + RampVolume::kC * voxel[2] + RampVolume::kD;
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

TEST(TMPRProviderClosedForm, EveryPixelOfASliceHoldsTheRampAtItsPoint) {
  RampVolume ramp;
  TRawData* volume = ramp.Get();
  ASSERT_EQ(volume->GetMinSpacing(), 0.25);
  const int low = volume->GetScalarLow();
  ASSERT_EQ(low, RampVolume::Value(0, RampVolume::kDims[1] - 1, 0));
  const double third = 1.0 / 3.0;
  // Model extent of voxel centres: 29 x 50 x 20.8 units; the reslicer rounds a span to whole
  // pixels (20.8 -> 21, so 22 rows, the last one just outside).  The axial (z = 8.9: voxel 5.56),
  // coronal (voxel 6.3) and sagittal (voxel 17.2) planes lie between voxel centres.
  const PlaneCase cases[] = {
      {"axial", AXIAL, {3.3, 7.1, 8.9}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 30, 51},
      {"coronal", CORONAL, {14.5, 12.6, 10.4}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 30, 22},
      {"sagittal", SAGITTAL, {17.2, 25, 10.4}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 51, 22},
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
    TMPRProvider provider(volume, c.type);
    provider.SetFrame(c.origin, c.normal, c.yAxis, c.xAxis);
    provider.SetProvider();
    const int width = provider.GetWidth(), height = provider.GetHeight();
    if (c.width > 0) {
      EXPECT_EQ(width, c.width);
      EXPECT_EQ(height, c.height);
    }
    const short* values = provider.GetImageData();
    ASSERT_NE(values, nullptr);
    int inside = 0, outside = 0, wrong = 0;
    for (int v = 0; v < height; ++v) {
      for (int u = 0; u < width; ++u) {
        const double image[2] = {double(u), double(v)};
        double model[3];
        provider.ImageToWorld(image, model);
        // The pixel lies on the plane.
        const double d[3] = {model[0] - c.origin[0], model[1] - c.origin[1], model[2] - c.origin[2]};
        const double* n = provider.GetNormal();
        ASSERT_NEAR(d[0] * n[0] + d[1] * n[1] + d[2] * n[2], 0, 1e-9);
        double expected = 0;
        const Expect e = ClosedForm(model, &expected);
        if (e == Expect::kEdge) continue;
        if (e == Expect::kOutside) expected = low;
        (e == Expect::kInside ? inside : outside) += 1;
        const int got = values[static_cast<size_t>(v) * width + u];
        // The 16-bit output rounds the exact value.
        if (std::fabs(got - expected) > 0.5 + 1e-6 && ++wrong <= 5)
          ADD_FAILURE() << "pixel (" << u << ", " << v << ") at model (" << model[0] << ", " << model[1] << ", "
                        << model[2] << "): " << got << ", expected " << expected;
        // The value lookup agrees with the image anywhere inside the pixel's square.
        if (u % 7 == 0 && v % 5 == 0 && u < width - 1 && v < height - 1) {
          const double within[2] = {u + 0.3, v + 0.7};
          EXPECT_EQ(provider.GetPixelValue(within), got);
        }
      }
    }
    EXPECT_EQ(wrong, 0);
    // The slice really cuts the volume, and an oblique one shows the background around the cut.
    EXPECT_GT(inside, width * height / (c.width > 0 ? 2 : 8));
    if (c.width == 0) {
      EXPECT_GT(outside, 0);
    }
  }
}

// Along the plane's axes the image steps one model unit per pixel: walking a whole row of an
// axial slice through voxel centres crosses one voxel per pixel in x and one per two pixels in y.
TEST(TMPRProviderClosedForm, PixelStepIsOneModelUnitOnAnisotropicVoxels) {
  RampVolume ramp;
  TMPRProvider provider(ramp.Get(), AXIAL);
  const double origin[3] = {0, 0, 4 * RampVolume::kStep[2]};  // through voxel centres k = 4
  const double n[3] = {0, 0, 1}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  provider.SetFrame(origin, n, y, x);
  provider.SetProvider();
  for (int v = 0; v < provider.GetHeight(); v += 2)
    for (int u = 0; u < provider.GetWidth(); ++u) {
      SCOPED_TRACE(testing::Message() << "pixel " << u << ", " << v);
      const double pixel[2] = {double(u), double(v)};
      ASSERT_EQ(provider.GetPixelValue(pixel), RampVolume::Value(u, v / 2, 4));
    }
}

// The slab of the reslicer on the ramp along k: three slices one model unit apart across the
// plane.  On a ramp the maximum and the minimum are the two end slices, two model units apart,
// and the mean is the middle slice, half way between them.  (VTK 9.1 puts the middle slice half a
// unit below the plane; the relations hold wherever the slab sits.)
TEST(TMPRResliceSlab, MaximumMinimumAndMeanOfARamp) {
  RampVolume ramp;
  TMPRReslicer reslice(ramp.Get());
  const double z = 6 * RampVolume::kStep[2];  // voxel k = 6, well inside
  const double origin[3] = {0, 0, z}, n[3] = {0, 0, 1}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  const double perUnit = RampVolume::kC / RampVolume::kStep[2];  // ramp change per model unit in z
  auto sliceWith = [&](void (TMPRReslicer::*mode)(), int slices) {
    (reslice.*mode)();
    reslice.SetSlabSliceCount(slices);
    int dims[3];
    double outputOrigin[3];
    const short* values = reslice.Reslice(origin, x, y, n, dims, outputOrigin);
    EXPECT_EQ(dims[0], 30);
    EXPECT_EQ(dims[1], 51);
    return values ? std::vector<short>(values, values + static_cast<size_t>(dims[0]) * dims[1]) : std::vector<short>();
  };
  const std::vector<short> plain = sliceWith(&TMPRReslicer::SetMaximumIntensitySlab, 1);
  const std::vector<short> maximum = sliceWith(&TMPRReslicer::SetMaximumIntensitySlab, 3);
  EXPECT_EQ(reslice.GetSlabSliceCount(), 3);
  const std::vector<short> minimum = sliceWith(&TMPRReslicer::SetSlabMin, 3);
  const std::vector<short> mean = sliceWith(&TMPRReslicer::SetSlabMean, 3);
  ASSERT_EQ(plain.size(), 30u * 51u);
  ASSERT_EQ(maximum.size(), plain.size());
  ASSERT_EQ(minimum.size(), plain.size());
  ASSERT_EQ(mean.size(), plain.size());
  int wrong = 0;
  for (int j = 0; j < 51; j += 2)
    for (int i = 0; i < 30; ++i) {
      const size_t at = static_cast<size_t>(j) * 30 + i;
      wrong += plain[at] != RampVolume::Value(i, j / 2, 6);
      wrong += std::fabs(maximum[at] - minimum[at] - 2 * perUnit) > 1 + 1e-6;
      wrong += std::fabs(mean[at] - 0.5 * (maximum[at] + minimum[at])) > 1 + 1e-6;
      wrong += std::fabs(mean[at] - plain[at]) > perUnit;  // the slab lies across the plane
    }
  EXPECT_EQ(wrong, 0);
  // One slice is the plain slice again.
  reslice.SetSlabSliceCount(0);
  EXPECT_EQ(reslice.GetSlabSliceCount(), 1);
}

// Without a VTK image there is nothing to reslice.
TEST(TMPRResliceSlab, NoVolumeGivesNoImage) {
  TMPRReslicer reslice(nullptr);
  const double origin[3] = {0, 0, 0}, n[3] = {0, 0, 1}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  int dims[3] = {7, 7, 7};
  double outputOrigin[3] = {1, 1, 1};
  EXPECT_EQ(reslice.Reslice(origin, x, y, n, dims, outputOrigin), nullptr);
  EXPECT_EQ(dims[0], 0);
  EXPECT_EQ(reslice.GetSlicePixels(), nullptr);
}

}  // namespace
