// MedianFilterVoxels against VTK's vtkImageMedian3D on the same voxels: every kernel edge from 1
// to 8, cubes and k x k x 1 squares, with random values (few ties) and with a handful of values
// (many ties) including the 16-bit extremes, borders included.

#include "VoxelMedian.h"

#include <vtkImageData.h>
#include <vtkImageMedian3D.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkShortArray.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

std::vector<short> VtkMedian(std::vector<short> voxels, const int dims[3], const int kernel[3]) {
  vtkNew<vtkShortArray> scalars;
  scalars->SetArray(voxels.data(), static_cast<vtkIdType>(voxels.size()), 1);
  vtkNew<vtkImageData> image;
  image->SetDimensions(dims[0], dims[1], dims[2]);
  image->GetPointData()->SetScalars(scalars);
  vtkNew<vtkImageMedian3D> median;
  median->SetInputData(image);
  median->SetKernelSize(kernel[0], kernel[1], kernel[2]);
  median->Update();
  const auto* out = static_cast<const short*>(median->GetOutput()->GetScalarPointer());
  return std::vector<short>(out, out + voxels.size());
}

TEST(VoxelMedian, MatchesVtkImageMedian3DForEveryKernel) {
  // Rows long enough for the inner voxels to go through the selection network side by side.
  const int dims[3] = {45, 13, 10};
  const std::size_t count = 45 * 13 * 10;
  std::mt19937 random(4242);
  std::uniform_int_distribution<int> wide(-3000, 3000);
  std::uniform_int_distribution<int> few(0, 3);
  std::vector<short> spread(count), ties(count);
  for (std::size_t i = 0; i < count; ++i) {
    spread[i] = static_cast<short>(wide(random));
    const int pick = few(random);
    ties[i] = static_cast<short>(pick == 3 ? 32767 : (pick == 0 ? -32768 : 100 * pick));
  }
  for (const std::vector<short>* data : {&spread, &ties}) {
    for (int k = 1; k <= 8; ++k) {
      for (const int kz : {k, 1}) {
        SCOPED_TRACE(testing::Message() << "k " << k << " kz " << kz << (data == &ties ? " ties" : ""));
        const int kernel[3] = {k, k, kz};
        std::vector<short> ours(count);
        MedianFilterVoxels(data->data(), ours.data(), dims, kernel);
        const std::vector<short> expected = VtkMedian(*data, dims, kernel);
        int differences = 0;
        for (std::size_t i = 0; i < count; ++i) differences += ours[i] != expected[i] ? 1 : 0;
        EXPECT_EQ(differences, 0);
      }
    }
  }
}

}  // namespace
