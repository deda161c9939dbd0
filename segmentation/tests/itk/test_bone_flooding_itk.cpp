// The bone filling's grid routines against ITK's own filters on the same int16 volumes: the
// h-minima fill against itk::HMinimaImageFilter, the reconstruction against
// itk::ReconstructionByErosionImageFilter and the marker flooding against
// itk::MorphologicalWatershedFromMarkersImageFilter (no watershed line, face connectivity), and the
// filling's distance to the bone surface against itk::SignedMaurerDistanceMapImageFilter.

#include "HMinimaFill.h"
#include "MarkerFlooding.h"
#include "NearestFeatureTransform.h"

#include <gtest/gtest.h>

#include <itkHMinimaImageFilter.h>
#include <itkImage.h>
#include <itkMorphologicalWatershedFromMarkersImageFilter.h>
#include <itkReconstructionByErosionImageFilter.h>
#include <itkSignedMaurerDistanceMapImageFilter.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

using ShortImage = itk::Image<std::int16_t, 3>;
using LabelImage = itk::Image<std::uint32_t, 3>;

template <typename Image, typename T>
typename Image::Pointer ToItk(const std::vector<T>& values, int nx, int ny, int nz) {
  auto image = Image::New();
  typename Image::SizeType size;
  size[0] = std::size_t(nx);
  size[1] = std::size_t(ny);
  size[2] = std::size_t(nz);
  image->SetRegions(typename Image::RegionType(size));
  image->Allocate();
  std::memcpy(image->GetBufferPointer(), values.data(), values.size() * sizeof(T));
  return image;
}

template <typename Image, typename T = typename Image::PixelType>
std::vector<T> FromItk(Image* image) {
  const std::size_t n = image->GetLargestPossibleRegion().GetNumberOfPixels();
  return std::vector<T>(image->GetBufferPointer(), image->GetBufferPointer() + n);
}

// A random int16 relief, smoothed a little so that it has basins of many depths.
std::vector<std::int16_t> RandomRelief(int nx, int ny, int nz, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> value(-1000, 1000);
  std::vector<int> raw(std::size_t(nx) * ny * nz);
  for (int& v : raw) v = value(rng);
  std::vector<std::int16_t> out(raw.size());
  const auto at = [&](int x, int y, int z) {
    x = std::clamp(x, 0, nx - 1);
    y = std::clamp(y, 0, ny - 1);
    z = std::clamp(z, 0, nz - 1);
    return raw[std::size_t(x + nx * (y + ny * z))];
  };
  for (int z = 0; z < nz; ++z)
    for (int y = 0; y < ny; ++y)
      for (int x = 0; x < nx; ++x)
        out[std::size_t(x + nx * (y + ny * z))] =
            std::int16_t((2 * at(x, y, z) + at(x - 1, y, z) + at(x + 1, y, z) + at(x, y - 1, z) + at(x, y + 1, z)) / 6);
  return out;
}

}  // namespace

TEST(BoneFloodingItk, HMinimaFillEqualsItkOnRandomInt16) {
  const int nx = 23, ny = 19, nz = 17;
  const ReliefGrid grid{nz, ny, nx};
  for (const unsigned seed : {1u, 2u, 3u}) {
    const std::vector<std::int16_t> s = RandomRelief(nx, ny, nz, seed);
    for (const std::int16_t h : {std::int16_t(1), std::int16_t(40), std::int16_t(300)}) {
      std::vector<std::int16_t> ours;
      HMinimaFill(s, ours, h, grid, -32768);
      auto filter = itk::HMinimaImageFilter<ShortImage, ShortImage>::New();
      filter->SetInput(ToItk<ShortImage>(s, nx, ny, nz));
      filter->SetHeight(h);
      filter->FullyConnectedOff();
      filter->Update();
      EXPECT_EQ(ours, FromItk(filter->GetOutput())) << "seed " << seed << " h " << h;
    }
  }
}

TEST(BoneFloodingItk, ReconstructByErosionEqualsItkOnRandomMarkers) {
  const int nx = 20, ny = 21, nz = 18;
  const ReliefGrid grid{nz, ny, nx};
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> lift(0, 600);
  const std::vector<std::int16_t> mask = RandomRelief(nx, ny, nz, 5);
  std::vector<std::int16_t> marker(mask.size());
  for (std::size_t p = 0; p < mask.size(); ++p) marker[p] = std::int16_t(mask[p] + lift(rng));
  auto filter = itk::ReconstructionByErosionImageFilter<ShortImage, ShortImage>::New();
  filter->SetMarkerImage(ToItk<ShortImage>(marker, nx, ny, nz));
  filter->SetMaskImage(ToItk<ShortImage>(mask, nx, ny, nz));
  filter->FullyConnectedOff();
  filter->Update();
  ReconstructByErosion(marker, mask, grid, -32768);
  EXPECT_EQ(marker, FromItk(filter->GetOutput()));
}

TEST(BoneFloodingItk, WatershedEqualsItkAwayFromTies) {
  // Bowls around four centres (V = -2000 at a centre rising 60 per voxel), each with a one-voxel
  // marker at its bottom: the regions meet on the planes equidistant from two centres.
  const int nx = 30, ny = 26, nz = 22;
  const ReliefGrid grid{nz, ny, nx};
  const int centres[4][3] = {{6, 6, 5}, {22, 8, 15}, {9, 20, 16}, {24, 21, 4}};
  std::vector<std::int16_t> v(grid.Count());
  std::vector<std::uint32_t> markers(grid.Count(), 0);
  std::vector<double> margin(grid.Count());
  for (int z = 0; z < nz; ++z)
    for (int y = 0; y < ny; ++y)
      for (int x = 0; x < nx; ++x) {
        double best = 1e9, second = 1e9;
        for (const auto& c : centres) {
          const double d = std::sqrt(double((x - c[0]) * (x - c[0]) + (y - c[1]) * (y - c[1]) + (z - c[2]) * (z - c[2])));
          if (d < best) {
            second = best;
            best = d;
          } else if (d < second) {
            second = d;
          }
        }
        const std::size_t p = std::size_t(x + nx * (y + ny * z));
        v[p] = std::int16_t(std::min(0, int(std::lround(-2000 + 60 * best))));
        margin[p] = second - best;
      }
  for (std::uint32_t k = 0; k < 4; ++k)
    markers[std::size_t(centres[k][0] + nx * (centres[k][1] + ny * centres[k][2]))] = k + 1;

  std::vector<std::uint32_t> ours;
  WatershedFromMarkers(markers, ours, v, grid, 2001);
  auto filter = itk::MorphologicalWatershedFromMarkersImageFilter<ShortImage, LabelImage>::New();
  filter->SetInput(ToItk<ShortImage>(v, nx, ny, nz));
  filter->SetMarkerImage(ToItk<LabelImage>(markers, nx, ny, nz));
  filter->MarkWatershedLineOff();
  filter->FullyConnectedOff();
  filter->Update();
  const std::vector<std::uint32_t> theirs = FromItk(filter->GetOutput());
  std::size_t compared = 0;
  for (std::size_t p = 0; p < ours.size(); ++p) {
    ASSERT_NE(ours[p], 0u) << p;
    // The plateau at V = 0 and the bisectors are ties that either order may win.
    if (margin[p] < 2.0 || v[p] == 0) continue;
    ++compared;
    ASSERT_EQ(ours[p], theirs[p]) << p;
  }
  EXPECT_GT(compared, grid.Count() / 2);
}

TEST(BoneFloodingItk, SurfaceDistanceEqualsItkSignedMaurer) {
  // Random blobs: the distance to the nearest boundary voxel (a voxel of the mask with any of its
  // 26 neighbours outside it or off the grid, the contour the filling measures to) is ITK's
  // unsigned squared Maurer distance, inside and outside.
  const int nx = 31, ny = 27, nz = 24;
  const std::size_t n = std::size_t(nx) * ny * nz;
  const std::vector<std::int16_t> relief = RandomRelief(nx, ny, nz, 9);
  std::vector<std::uint8_t> mask(n);
  for (std::size_t p = 0; p < n; ++p) mask[p] = relief[p] > 150;
  const NearestFeatureTransform ours = ComputeNearestFeatures(MaskContour(mask, nx, ny, nz), nx, ny, nz);
  using ByteImage = itk::Image<std::uint8_t, 3>;
  using FloatImage = itk::Image<float, 3>;
  auto maurer = itk::SignedMaurerDistanceMapImageFilter<ByteImage, FloatImage>::New();
  maurer->SetInput(ToItk<ByteImage>(mask, nx, ny, nz));
  maurer->UseImageSpacingOff();
  maurer->SquaredDistanceOn();
  maurer->Update();
  const std::vector<float> theirs = FromItk(maurer->GetOutput());
  for (std::size_t p = 0; p < n; ++p) ASSERT_NEAR(ours.squaredDistance[p], std::abs(double(theirs[p])), 1e-3) << p;
}
