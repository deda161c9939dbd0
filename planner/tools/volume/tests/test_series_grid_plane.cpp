// Series planes on voxel centres are read from the voxels: every plane of a series, plain and as
// a maximum slab, along each image axis with flipped axes, equals vtkImageReslice's on the same
// plane, including planes between voxel centres and slabs that reach out of the volume (which
// stay with the filter).

#include "TRawData.h"
#include "TSeriesExport.h"
#include "TSeriesGridPlane.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkSmartPointer.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// 23 x 19 x 17 voxels of 0.3 mm: one model unit a voxel on every axis, a distinct value each.
class IsotropicVolume {
 public:
  static constexpr int kDims[3] = {23, 19, 17};
  IsotropicVolume() : voxels(static_cast<size_t>(kDims[0]) * kDims[1] * kDims[2]) {
    for (int k = 0; k < kDims[2]; ++k)
      for (int j = 0; j < kDims[1]; ++j)
        for (int i = 0; i < kDims[0]; ++i)
          voxels[i + kDims[0] * (j + kDims[1] * static_cast<size_t>(k))] =
              static_cast<short>(-900 + (i * 37 + j * 101 + k * 211) % 2500);
    positions.assign(3 * kDims[2], 0.0);
    for (int k = 0; k < kDims[2]; ++k) positions[2 * kDims[2] + k] = 0.3 * k;
    const double spacing[3] = {0.3, 0.3, 0.3};
    volume = std::make_unique<TRawData>(voxels.data(), kDims, spacing, orientation, positions.data(), 500, 2000);
  }
  TRawData* Get() const { return volume.get(); }

 private:
  std::vector<short> voxels;
  std::vector<double> positions;
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::unique_ptr<TRawData> volume;
};

struct PlaneCase {
  const char* name;
  double x[3], y[3], n[3];
  double start[3];  // first plane; the series steps one unit along n
  int slab;
  int fromVoxels;  // how many of planes 1 to 16 are read from the voxels
};

// The filter on the plane, cropped as the series' first plane is, then the same extent.
std::vector<short> Filtered(TRawData* volume, const PlaneCase& c, const double position[3], int extent[6],
                            double origin[3], bool first) {
  auto reslice = vtkSmartPointer<vtkImageReslice>::New();
  reslice->SetInputData(volume->GetImageData());
  reslice->SetResliceAxesDirectionCosines(c.x, c.y, c.n);
  reslice->SetResliceAxesOrigin(position[0], position[1], position[2]);
  reslice->SetInterpolationModeToLinear();
  reslice->SetOutputDimensionality(2);
  reslice->SetOutputSpacing(1, 1, 1);
  reslice->SetBackgroundLevel(volume->GetScalarLow());
  reslice->SetSlabModeToMax();
  reslice->SetSlabNumberOfSlices(c.slab);
  if (first) {
    reslice->AutoCropOutputOn();
  } else {
    reslice->SetOutputExtent(extent);
    reslice->SetOutputOrigin(origin);
  }
  reslice->Update();
  vtkImageData* out = reslice->GetOutput();
  if (first) {
    out->GetExtent(extent);
    out->GetOrigin(origin);
  }
  const auto* p = static_cast<const short*>(out->GetScalarPointer());
  return std::vector<short>(p, p + out->GetNumberOfPoints());
}

TEST(SeriesGridPlane, EveryPlaneEqualsTheResliceFilter) {
  vltest::App();
  IsotropicVolume volume;
  const PlaneCase cases[] = {
      {"axial", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {11, 9, 0}, 1, 16},
      {"axial slab 3", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {11, 9, 0}, 3, 15},
      {"axial slab 5, flipped", {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {11.5, 9.5, 0}, 5, 13},
      {"coronal slab 3", {1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {3, 0, 8}, 3, 16},
      {"sagittal", {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 4, 4.5}, 1, 16},
      {"sagittal, reversed normal", {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}, {22, 4, 4}, 1, 16},
      {"sagittal slab 3, reversed normal (kept with the filter)", {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}, {22, 4, 4}, 3, 0},
      {"axial between voxel centres", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {11, 9, 0.5}, 3, 0},
      {"axial slab 4 (samples between centres)", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {11, 9, 0}, 4, 0},
      {"oblique", {0.8, 0.6, 0}, {-0.6, 0.8, 0}, {0, 0, 1}, {11, 9, 0}, 1, 0},
  };
  for (const PlaneCase& c : cases) {
    SCOPED_TRACE(c.name);
    TSeriesReslicer reslicer(volume.Get(), c.x, c.y, c.n);
    reslicer.SetSlabSlices(c.slab);
    int extent[6] = {0, 0, 0, 0, 0, 0};
    double origin[3] = {0, 0, 0};
    int read = 0;
    // Along the whole volume: the first and last planes' slabs reach outside it.
    for (int i = 0; i < 17; ++i) {
      SCOPED_TRACE("plane " + std::to_string(i));
      double position[3];
      for (int k = 0; k < 3; ++k) position[k] = c.start[k] + c.n[k] * i;
      const std::vector<short> expected = Filtered(volume.Get(), c, position, extent, origin, i == 0);
      TSeriesSlice slice;
      ASSERT_TRUE(reslicer.Slice(position, slice));
      ASSERT_EQ(size_t(slice.width) * size_t(slice.height), expected.size());
      ASSERT_EQ(slice.width, extent[1] - extent[0] + 1);
      int mismatches = 0;
      for (size_t p = 0; p < expected.size(); ++p) mismatches += slice.pixels[p] != expected[p];
      EXPECT_EQ(mismatches, 0);
      TSeriesGridPlane grid;
      const double axes[9] = {c.x[0], c.x[1], c.x[2], c.y[0], c.y[1], c.y[2], c.n[0], c.n[1], c.n[2]};
      read += i > 0 && FindSeriesGridPlane(volume.Get()->GetImageData(), position, axes, extent, origin, c.slab, grid);
    }
    // Planes on the grid are read from the voxels; a slab reaching outside the volume is not.
    EXPECT_EQ(read, c.fromVoxels);
  }
}

}  // namespace
