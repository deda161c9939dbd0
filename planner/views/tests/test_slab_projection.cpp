// The direct slab projection against vtkImageReslice's slab mode on the same plane: the maximum
// (and minimum) over the slab's samples one unit apart, through the same grey window, on an
// axial and an oblique plane.

#include "TSlabProjection.h"

#include <gtest/gtest.h>

#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkNew.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kDims[3] = {64, 60, 48};
constexpr int kLow = -1000, kHigh = 2000;
constexpr int kSlices = 11;  // odd: the reslicer centres an even count half a slice off

int Grey(double value) {
  const double g = (value - kLow) * 255.0 / (kHigh - kLow);
  return int(std::lround(std::clamp(g, 0.0, 255.0)));
}

TEST(TSlabProjection, MatchesTheReslicersSlabOnAxialAndObliquePlanes) {
  vtkNew<vtkImageData> image;
  image->SetDimensions(kDims[0], kDims[1], kDims[2]);
  image->AllocateScalars(VTK_SHORT, 1);
  auto* voxels = static_cast<short*>(image->GetScalarPointer());
  for (int k = 0; k < kDims[2]; ++k)
    for (int j = 0; j < kDims[1]; ++j)
      for (int i = 0; i < kDims[0]; ++i)
        voxels[i + kDims[0] * (j + kDims[1] * k)] =
            short(900 * std::sin(i / 7.0 + k / 9.0) * std::cos(j / 8.0) + 10 * k + 300);

  struct Case {
    const char* name;
    double normal[3], xAxis[3];
    int mode;
  };
  const Case cases[] = {
      {"axial maximum", {0, 0, 1}, {1, 0, 0}, TSlabProjection::kMaximum},
      {"axial minimum", {0, 0, 1}, {1, 0, 0}, TSlabProjection::kMinimum},
      {"oblique maximum", {0.6, 0, 0.8}, {0.8 * 0.28, 0.96, -0.6 * 0.28}, TSlabProjection::kMaximum},
  };
  const int w = 40, h = 36;
  const double centre[3] = {31.5 - 0.5, 29.5 - 0.5, 23};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double* n = c.normal;
    const double* x = c.xAxis;
    const double y[3] = {n[1] * x[2] - n[2] * x[1], n[2] * x[0] - n[0] * x[2], n[0] * x[1] - n[1] * x[0]};
    TSlabProjection::Camera camera;
    camera.size[0] = w;
    camera.size[1] = h;
    camera.parallelScale = h / 2.0;
    camera.halfThickness = kSlices / 2.0;
    for (int a = 0; a < 3; ++a) {
      camera.focalPoint[a] = centre[a];
      camera.position[a] = centre[a] + 10 * camera.halfThickness * n[a];
      camera.viewUp[a] = y[a];
    }
    std::vector<unsigned char> rgb(size_t(w) * h * 3, 7);
    ASSERT_TRUE(TSlabProjection::Render(image, camera, c.mode, kLow, kHigh, rgb.data()));

    vtkNew<vtkImageReslice> reslice;
    reslice->SetInputData(image);
    reslice->SetResliceAxesDirectionCosines(x, y, n);
    reslice->SetResliceAxesOrigin(centre[0], centre[1], centre[2]);
    reslice->SetInterpolationModeToLinear();
    reslice->SetOutputDimensionality(2);
    reslice->SetOutputSpacing(1, 1, 1);
    reslice->SetOutputOrigin(-(w - 1) / 2.0, -(h - 1) / 2.0, 0);
    reslice->SetOutputExtent(0, w - 1, 0, h - 1, 0, 0);
    if (c.mode == TSlabProjection::kMaximum) reslice->SetSlabModeToMax();
    else reslice->SetSlabModeToMin();
    reslice->SetSlabNumberOfSlices(kSlices);
    reslice->Update();
    const auto* expected = static_cast<const short*>(reslice->GetOutput()->GetScalarPointer());

    double diff = 0;
    int worst = 0, compared = 0;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const size_t p = size_t(j) * w + i;
        EXPECT_EQ(rgb[3 * p], rgb[3 * p + 1]);
        const int d = std::abs(int(rgb[3 * p]) - Grey(expected[p]));
        diff += d;
        worst = std::max(worst, d);
        ++compared;
      }
    // The reslicer places its slab samples up to about half a slice off ours (its slab is not
    // centred the same way); on this slowly varying volume that is a grey level or two.
    EXPECT_LE(diff / compared, 2.0);
    EXPECT_LE(worst, 8);
  }

  // Rays that miss the volume stay black; a degenerate camera renders nothing.
  TSlabProjection::Camera away;
  away.size[0] = away.size[1] = 4;
  away.parallelScale = 2;
  away.halfThickness = 2;
  const double far[3] = {500, 500, 500};
  std::copy(far, far + 3, away.focalPoint);
  std::copy(far, far + 3, away.position);
  away.position[2] += 10;
  std::vector<unsigned char> black(4 * 4 * 3, 9);
  ASSERT_TRUE(TSlabProjection::Render(image, away, TSlabProjection::kMaximum, kLow, kHigh, black.data()));
  EXPECT_TRUE(std::all_of(black.begin(), black.end(), [](unsigned char v) { return v == 0; }));
  away.position[2] = far[2];
  EXPECT_FALSE(TSlabProjection::Render(image, away, TSlabProjection::kMaximum, kLow, kHigh, black.data()));
}

}  // namespace
