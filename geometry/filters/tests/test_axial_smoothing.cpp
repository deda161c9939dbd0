// The 13-point axial smoothing with the tray's kernel (6, 2, 1 over 24) against VTK's own 5x5x5
// convolution: equal on every voxel two layers inside the border, the two outer layers
// untouched, and each pass reading only the previous pass's values.
#include "xImageSmoothing.h"
#include "AxialKernel5.h"

#include <vtkImageConvolve.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Makes a volume of doubles in [-5, 5) with x running fastest. The fixed seed gives the same
// values on each run, so a failing voxel can be looked up again. The cast below relies on the
// VTK_DOUBLE scalars with one component.
vtkSmartPointer<vtkImageData> RandomVolume(int nx, int ny, int nz, unsigned seed) {
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(nx, ny, nz);
  image->AllocateScalars(VTK_DOUBLE, 1);
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> value(-5.0, 5.0);
  auto* v = static_cast<double*>(image->GetScalarPointer());
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i) v[i] = value(random);
  return image;
}

// The 13 weights add up to 6 + 6 * 2 + 6 * 1 = 24, so dividing by 24 keeps a constant volume
// constant.
std::vector<double> TrayKernel() { return AxialKernel5(6, 2, 1, 24); }

TEST(AxialSmoothing, EqualsVtkConvolutionInsideAndKeepsTheTwoOuterLayers) {
  // 9 x 8 x 7 has 5 * 4 * 3 = 60 inner voxels, 5 x 5 x 5 has just (2, 2, 2), and 4 x 9 x 9 has
  // none because its x side is shorter than the kernel.
  const struct {
    int nx, ny, nz, passes;
  } cases[] = {{9, 8, 7, 1}, {14, 11, 23, 3}, {5, 5, 5, 2}, {4, 9, 9, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nx << "x" << c.ny << "x" << c.nz << " passes " << c.passes);
    auto ours = RandomVolume(c.nx, c.ny, c.nz, 7u + unsigned(c.nz));
    vtkSmartPointer<vtkImageData> reference = vtkSmartPointer<vtkImageData>::New();
    // Smoothing works in place on ours, so the reference needs its own buffer, copied before the
    // first pass.
    reference->DeepCopy(ours);
    const std::vector<double> before(static_cast<double*>(ours->GetScalarPointer()),
                                     static_cast<double*>(ours->GetScalarPointer()) + ours->GetNumberOfPoints());
    SmoothImageAxial(ours, c.passes, xAxialKernel{6, 2, 1, 24});

    // VTK's pass over the whole image; its border handling differs, so after every pass the
    // voxels near the border get their old values back, as ours keep them.
    const bool small = c.nx < 5 || c.ny < 5 || c.nz < 5;
    std::vector<double> kernel = TrayKernel();
    for (int p = 0; p < c.passes && !small; ++p) {
      vtkNew<vtkImageConvolve> convolve;
      convolve->SetInputData(reference);
      // The kernel is symmetric along each axis, so it makes no difference whether the weights are
      // applied mirrored.
      convolve->SetKernel5x5x5(kernel.data());
      convolve->Update();
      auto next = vtkSmartPointer<vtkImageData>::New();
      // A separate copy lets the border be put back in next while reference still holds the
      // previous pass's values.
      next->DeepCopy(convolve->GetOutput());
      auto* n = static_cast<double*>(next->GetScalarPointer());
      const auto* r = static_cast<double*>(reference->GetScalarPointer());
      for (int z = 0; z < c.nz; ++z)
        for (int y = 0; y < c.ny; ++y)
          for (int x = 0; x < c.nx; ++x) {
            // Two steps to either side must stay inside the volume: for a side of 9 the inner
            // indices are 2 to 6.
            const bool inner = x >= 2 && x <= c.nx - 3 && y >= 2 && y <= c.ny - 3 && z >= 2 && z <= c.nz - 3;
            const vtkIdType i = (vtkIdType(z) * c.ny + y) * c.nx + x;
            if (!inner) n[i] = r[i];
          }
      // The next pass convolves this result, border included, so inner voxels near the border read
      // the original outer layers, as they do in ours.
      reference = next;
    }
    const auto* o = static_cast<double*>(ours->GetScalarPointer());
    const auto* r = static_cast<double*>(reference->GetScalarPointer());
    int compared = 0;
    for (int z = 0; z < c.nz; ++z)
      for (int y = 0; y < c.ny; ++y)
        for (int x = 0; x < c.nx; ++x) {
          const vtkIdType i = (vtkIdType(z) * c.ny + y) * c.nx + x;
          const bool inner = x >= 2 && x <= c.nx - 3 && y >= 2 && y <= c.ny - 3 && z >= 2 && z <= c.nz - 3;
          if (!inner || small) {
            // Border voxels are compared exactly, since they must not be written at all; inner
            // ones get a tolerance because the two sums may round differently.
            ASSERT_EQ(o[i], before[size_t(i)]) << "border voxel " << x << " " << y << " " << z;
          } else {
            ASSERT_NEAR(o[i], r[i], 1e-12) << x << " " << y << " " << z;
            ++compared;
          }
        }
    // Guards against a loop that never reached the inner comparison; for 5 x 5 x 5 the count is 1.
    if (!small) {
      EXPECT_GT(compared, 0);
    }
  }
}

// Each call switches off one thing: the first has two passes but divisor 0, the second a valid
// kernel but no passes. Both run on the same image, so one exact comparison at the end covers
// them.
TEST(AxialSmoothing, ZeroDivisorOrNoPassesLeaveTheVolume) {
  auto image = RandomVolume(7, 7, 7, 3u);
  const std::vector<double> before(static_cast<double*>(image->GetScalarPointer()),
                                   static_cast<double*>(image->GetScalarPointer()) + image->GetNumberOfPoints());
  SmoothImageAxial(image, 2, xAxialKernel{6, 2, 1, 0});
  SmoothImageAxial(image, 0, xAxialKernel{6, 2, 1, 24});
  const auto* v = static_cast<double*>(image->GetScalarPointer());
  EXPECT_EQ(std::vector<double>(v, v + image->GetNumberOfPoints()), before);
}

}  // namespace
