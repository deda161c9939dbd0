// TRawData::MedianFilter against ITK's MedianImageFilter (radius (n - 1) / 2) on the same random
// volume.  Every voxel at least the radius away from each face must agree.  The border is not
// compared: there our filter takes the median of the neighbours that exist, while ITK's default
// boundary condition repeats the face voxels outward, so the two may differ there.

#include "../VolumeTestData.h"

#include <itkImage.h>
#include <itkImportImageFilter.h>
#include <itkMedianImageFilter.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using ItkVolume = itk::Image<short, 3>;

ItkVolume::Pointer ItkMedian(const std::vector<short>& voxels, const int dims[3], int radius) {
  auto import = itk::ImportImageFilter<short, 3>::New();
  itk::ImportImageFilter<short, 3>::SizeType size;
  for (int a = 0; a < 3; ++a) size[a] = static_cast<itk::SizeValueType>(dims[a]);
  itk::ImportImageFilter<short, 3>::RegionType region;
  region.SetSize(size);
  import->SetRegion(region);
  // ITK's buffer order is ours: x fastest, then y, then z.
  import->SetImportPointer(const_cast<short*>(voxels.data()), voxels.size(), false);
  auto median = itk::MedianImageFilter<ItkVolume, ItkVolume>::New();
  median->SetInput(import->GetOutput());
  ItkVolume::SizeType r;
  r.Fill(static_cast<itk::SizeValueType>(radius));
  median->SetRadius(r);
  median->Update();
  return median->GetOutput();
}

TEST(MedianPeer, InteriorMatchesItkMedianImageFilter) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> value(-1000, 3000);
  std::vector<double> z(11);
  for (int k = 0; k < 11; ++k) z[k] = 0.3 * k;
  const double spacing[3] = {0.3, 0.3, 0.3};
  const vltest::HostVolume source =
      vltest::HostVolume::Axial(17, 13, z, spacing, [&](int, int, int) { return value(random); });

  for (const int n : {3, 5}) {
    SCOPED_TRACE(n);
    vltest::HostVolume host = source;
    auto volume = host.Make();
    const int* dims = volume->GetDims();
    const std::vector<short> before(volume->GetVoxelBuffer(),
                                    volume->GetVoxelBuffer() + volume->GetVoxelCount());
    ASSERT_TRUE(volume->MedianFilter(n));

    const int r = (n - 1) / 2;
    ItkVolume::Pointer expected = ItkMedian(before, dims, r);
    int compared = 0;
    for (int k = r; k < dims[2] - r; ++k)
      for (int j = r; j < dims[1] - r; ++j)
        for (int i = r; i < dims[0] - r; ++i) {
          const ItkVolume::IndexType index = {{i, j, k}};
          ASSERT_EQ(volume->GetVoxel(i, j, k), expected->GetPixel(index))
              << i << "," << j << "," << k;
          ++compared;
        }
    EXPECT_EQ(compared, (17 - 2 * r) * (13 - 2 * r) * (11 - 2 * r));
  }
}

}  // namespace
