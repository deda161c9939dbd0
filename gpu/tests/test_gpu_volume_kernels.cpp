// The processor volume kernels: smoothing of marked voxels, and the mesh edit that reports it
// made no change.

#include "xGpuVolumeKernels.h"

#include <gtest/gtest.h>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkDataArray.h>

#include <vector>

TEST(xGpuVolumeKernelsTest, SmoothsOnlyMarkedVoxels) {
  const int dims[3] = {5, 5, 5};
  std::vector<double> values(125, 0.0);
  std::vector<std::uint8_t> marks(125, 0);
  const int centre = 2 + 5 * (2 + 5 * 2);
  values[centre] = 7.0;
  marks[centre] = 1;
  marks[centre + 1] = 1;
  std::vector<double> before = values;

  GpuSmoothMarkedVoxels(values.data(), marks.data(), dims, 0.f, 0.f);
  EXPECT_EQ(values, before);

  // Radius 1: the centre and its six face neighbours.
  GpuSmoothMarkedVoxels(values.data(), marks.data(), dims, 1.f, 0.f);
  EXPECT_DOUBLE_EQ(values[centre], 1.0);
  EXPECT_DOUBLE_EQ(values[centre + 1], 1.0);
  for (int u = 0; u < 125; ++u)
    if (!marks[static_cast<size_t>(u)]) {
      EXPECT_EQ(values[static_cast<size_t>(u)], 0.0) << u;
    }

  // A corner voxel's ball is cut by the grid: the mean is over the voxels inside.
  std::vector<double> ramp(125);
  for (int u = 0; u < 125; ++u) ramp[static_cast<size_t>(u)] = u % 5;
  std::vector<std::uint8_t> corner(125, 0);
  corner[0] = 1;
  GpuSmoothMarkedVoxels(ramp.data(), corner.data(), dims, 0.f, 1.f);
  EXPECT_DOUBLE_EQ(ramp[0], 1.0 / 4.0);  // (0 + 1 + 0 + 0) / 4
  GpuSmoothMarkedVoxels(nullptr, corner.data(), dims, 1.f, 1.f);
}

TEST(xGpuVolumeKernelsTest, MeshEditLeavesTheVolumeAndSaysSo) {
  vtkNew<vtkImageData> volume;
  volume->SetDimensions(3, 3, 3);
  volume->AllocateScalars(VTK_DOUBLE, 1);
  volume->GetPointData()->GetScalars()->Fill(2.5);
  EXPECT_FALSE(GpuEditVolumeByMesh(1.f, 0.5f, 1.f, true, nullptr, volume, nullptr, -1.0, 0,
                                   nullptr));
  for (vtkIdType i = 0; i < 27; ++i)
    EXPECT_EQ(volume->GetPointData()->GetScalars()->GetTuple1(i), 2.5);
}
