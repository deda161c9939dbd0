// The voxel tools against ITK on the same voxels: the bone removal's growth at stride 1 against
// ConnectedThresholdImageFilter (face connectivity, the same window and seed), voxel for voxel,
// and the slice preview's odd medians against MedianImageFilter away from the border (ITK repeats
// the border voxels outward where the preview takes the neighbours that exist).

#include "TBoneRemovalEngine.h"
#include "TFilterPreview.h"
#include "../VoxelToolTestVolume.h"

#include <itkConnectedThresholdImageFilter.h>
#include <itkImage.h>
#include <itkImportImageFilter.h>
#include <itkMedianImageFilter.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Wraps the voxels as an ITK image without copying them: the false passed to SetImportPointer
// leaves the memory with the vector, which must therefore outlive the image. The const_cast only
// satisfies the signature. dims needs Dimension entries whose product is the vector's size, with x
// running fastest.
template <unsigned Dimension>
typename itk::Image<short, Dimension>::Pointer Import(const std::vector<short>& voxels, const int* dims) {
  using Importer = itk::ImportImageFilter<short, Dimension>;
  auto import = Importer::New();
  typename Importer::SizeType size;
  for (unsigned a = 0; a < Dimension; ++a) size[a] = static_cast<itk::SizeValueType>(dims[a]);
  typename Importer::RegionType region;
  region.SetSize(size);
  import->SetRegion(region);
  import->SetImportPointer(const_cast<short*>(voxels.data()), voxels.size(), false);
  import->Update();
  // The returned smart pointer keeps the image alive after the importer goes out of scope.
  return import->GetOutput();
}

TEST(VoxelToolsItkPeer, GrowthEqualsConnectedThreshold) {
  // Smoothed random blobs: regions with holes, bays and thin joins.
  constexpr int nx = 48, ny = 40, nz = 24;
  // The generator's sequence is fixed by the standard but the distribution's is not, so the
  // voxels, and which seeds fall inside the window, may differ between standard libraries.
  std::mt19937 random(2024);
  std::uniform_int_distribution<int> noise(-600, 600);
  std::vector<int> raw(nx * ny * nz);
  for (int& v : raw) v = noise(random);
  auto smooth = [&](int i, int j, int k) {
    int sum = 0;
    for (int c = -1; c <= 1; ++c)
      for (int b = -1; b <= 1; ++b)
        for (int a = -1; a <= 1; ++a) {
          // Clamping repeats the border voxels, so each mean has 27 samples even in a corner.
          const int x = std::clamp(i + a, 0, nx - 1), y = std::clamp(j + b, 0, ny - 1), z = std::clamp(k + c, 0, nz - 1);
          sum += raw[x + nx * (y + ny * z)];
        }
    // The division truncates before the scaling: a sum of 1000 gives 37, then 148, and the voxel
    // becomes 1148; a sum of -1000 gives 852, below the window. Values stay within -1400 to 3400,
    // which fits a short.
    return 1000 + sum / 27 * 4;
  };
  auto volume = vltest::MakeToolVolume(nx, ny, nz, smooth);
  // Copied before an engine receives the volume, so ITK reads the voxels as they were built.
  const std::vector<short> voxels(volume->GetVoxelBuffer(), volume->GetVoxelBuffer() + volume->GetVoxelCount());
  const int strides[3] = {1, 1, 1};
  const int left = 1000, right = 1600;
  int compared = 0;
  for (const std::array<int, 3>& seed : {std::array<int, 3>{24, 20, 12}, {3, 5, 1}, {40, 33, 20}}) {
    // A seed outside the window starts no region in ITK, so there would be nothing to compare.
    if (voxels[seed[0] + nx * (seed[1] + ny * seed[2])] < left ||
        voxels[seed[0] + nx * (seed[1] + ny * seed[2])] > right)
      continue;
    SCOPED_TRACE(testing::Message() << seed[0] << " " << seed[1] << " " << seed[2]);
    TBoneRemovalEngine engine(volume.get(), nullptr, left, right, strides);
    engine.AddSeed(seed[0], seed[1], seed[2]);
    engine.Grow();

    using Image = itk::Image<short, 3>;
    using Grower = itk::ConnectedThresholdImageFilter<Image, Image>;
    auto grower = Grower::New();
    grower->SetInput(Import<3>(voxels, volume->GetDims()));
    // ITK counts both limits as inside, as the seed check above does: 1000 and 1600 belong to the
    // window.
    grower->SetLower(left);
    grower->SetUpper(right);
    grower->SetReplaceValue(1);
    // Only the six face neighbours join; full connectivity would also leak across edges and
    // corners and give larger regions.
    grower->SetConnectivity(Grower::FaceConnectivity);
    Image::IndexType index;
    for (int a = 0; a < 3; ++a) index[a] = seed[a];
    grower->SetSeed(index);
    grower->Update();
    const short* expected = grower->GetOutput()->GetBufferPointer();
    int differences = 0, grown = 0;
    for (int c = 0; c < nx * ny * nz; ++c) {
      const bool ours = engine.GetMask()[c] == TBoneRemovalEngine::kGrown;
      differences += ours != (expected[c] == 1) ? 1 : 0;
      grown += ours ? 1 : 0;
    }
    EXPECT_EQ(differences, 0);
    // Two empty masks would also agree, so the region must have a real size.
    EXPECT_GT(grown, 50);
    ++compared;
  }
  // Skipped seeds must not let the test pass with hardly any comparison.
  EXPECT_GE(compared, 2);
}

TEST(VoxelToolsItkPeer, OddPreviewMediansEqualMedianImageFilterInside) {
  constexpr int w = 41, h = 33;
  std::mt19937 random(77);
  std::uniform_int_distribution<int> value(-1500, 3000);
  std::vector<short> slice(w * h);
  for (short& v : slice) v = static_cast<short>(value(random));
  const int dims[2] = {w, h};
  for (const int k : {3, 5, 7}) {
    SCOPED_TRACE(k);
    const std::vector<short> ours = FilterSlice(slice, w, h, FilterKind::Median, k);
    using Image = itk::Image<short, 2>;
    auto median = itk::MedianImageFilter<Image, Image>::New();
    median->SetInput(Import<2>(slice, dims));
    Image::SizeType radius;
    // ITK takes a radius, not a width: k = 5 gives 2, again a window of 5 x 5 with a single middle
    // value, the 13th of 25.
    radius.Fill(static_cast<itk::SizeValueType>(k / 2));
    median->SetRadius(radius);
    median->Update();
    const short* expected = median->GetOutput()->GetBufferPointer();
    const int r = k / 2;
    int differences = 0;
    // Leaves out the pixels whose window crosses the border, where the two differ by design; for k
    // = 7 that leaves 35 x 27 pixels.
    for (int y = r; y < h - r; ++y)
      for (int x = r; x < w - r; ++x) differences += ours[x + w * y] != expected[x + w * y] ? 1 : 0;
    EXPECT_EQ(differences, 0);
  }
}

}  // namespace
