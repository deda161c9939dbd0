// The plane reslicer against ITK's ResampleImageFilter (linear interpolator) on a generated CBCT
// series read by ITK: the same voxels, placed in the model frame the reslicer works in (one unit
// per smallest voxel spacing), resampled by ITK on the reslicer's own output grid.

#include "../../../../volume/tests/peer_itk/ItkSeriesReference.h"
#include "CbctSeriesWriter.h"

#include "TMPRReslicer.h"
#include "TRawData.h"

#include <gtest/gtest.h>

#include <itkImage.h>
#include <itkLinearInterpolateImageFunction.h>
#include <itkResampleImageFilter.h>

#include <QTemporaryDir>

#include <vtkImageData.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using ItkVolume = vltest::itkpeer::ItkVolume;
using FloatSlice = itk::Image<float, 3>;

// A series of 40 x 36 voxels, 20 slices of 1.5 mm at 0.75 mm pixels, read back by ITK; the
// reslicer's volume wraps ITK's voxels (identity orientation, ITK's slice order).
class ReslicerVersusItk : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    vl::dicomgen::CbctSeriesOptions options;
    options.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(40, 36, 20);
    options.geometry.columnSpacing = options.geometry.rowSpacing = 0.75;
    options.geometry.sliceSpacing = 1.5;
    vl::dicomgen::WrittenCbctSeries written;
    std::string error;
    ASSERT_TRUE(vl::dicomgen::WriteCbctSeries(options, dir.path().toStdString(), written, error)) << error;
    reading = vltest::itkpeer::ReadWithItk(written.files);
    ASSERT_TRUE(reading.ok);
    voxels = reading.voxels;
    const int dims[3] = {int(reading.size[0]), int(reading.size[1]), int(reading.size[2])};
    const double spacing[3] = {reading.spacing[0], reading.spacing[1], reading.spacing[2]};
    std::vector<double> positions(3 * dims[2], 0.0);
    for (int k = 0; k < dims[2]; ++k) positions[2 * dims[2] + k] = k * spacing[2];
    raw = std::make_unique<TRawData>(voxels.data(), dims, spacing, nullptr, positions.data(), 1000, 4000);
    low = *std::min_element(voxels.begin(), voxels.end());
    ASSERT_EQ(raw->GetScalarLow(), low);

    // ITK's copy of the same voxels in the model frame of the reslicer's input.
    vtkImageData* image = raw->GetImageData();
    ASSERT_NE(image, nullptr);
    model = ItkVolume::New();
    ItkVolume::RegionType region;
    ItkVolume::SizeType size;
    for (int i = 0; i < 3; ++i) size[i] = reading.size[i];
    region.SetSize(size);
    model->SetRegions(region);
    double o[3], s[3];
    image->GetOrigin(o);
    image->GetSpacing(s);
    ItkVolume::PointType origin;
    ItkVolume::SpacingType itkSpacing;
    for (int i = 0; i < 3; ++i) origin[i] = o[i], itkSpacing[i] = s[i];
    model->SetOrigin(origin);
    model->SetSpacing(itkSpacing);
    model->Allocate();
    std::copy(voxels.begin(), voxels.end(), model->GetBufferPointer());
    for (int i = 0; i < 3; ++i) centre[i] = o[i] + 0.5 * (dims[i] - 1) * s[i];
  }

  // ITK's linear resample of the plane through `origin` on a w x h grid of unit steps along x and
  // y, shifted by `along` units along the normal; outside points get the lower bound.
  std::vector<float> ItkPlane(const double origin[3], const double x[3], const double y[3], const double n[3],
                              int w, int h, double along) const {
    using Resample = itk::ResampleImageFilter<ItkVolume, FloatSlice, double>;
    auto resample = Resample::New();
    resample->SetInput(model);
    resample->SetInterpolator(itk::LinearInterpolateImageFunction<ItkVolume, double>::New());
    FloatSlice::SizeType size;
    size[0] = w, size[1] = h, size[2] = 1;
    resample->SetSize(size);
    FloatSlice::PointType start;
    for (int i = 0; i < 3; ++i) start[i] = origin[i] + along * n[i];
    resample->SetOutputOrigin(start);
    FloatSlice::SpacingType spacing;
    spacing.Fill(1.0);
    resample->SetOutputSpacing(spacing);
    FloatSlice::DirectionType direction;
    for (int i = 0; i < 3; ++i) direction(i, 0) = x[i], direction(i, 1) = y[i], direction(i, 2) = n[i];
    resample->SetOutputDirection(direction);
    resample->SetDefaultPixelValue(float(low));
    resample->Update();
    const float* values = resample->GetOutput()->GetBufferPointer();
    return std::vector<float>(values, values + size_t(w) * h);
  }

  // Whether the sample (u, v) of the grid at `start` lies within one voxel of the box of voxel
  // centres, inside or outside.
  bool NearTheEdge(const double start[3], const double x[3], const double y[3], int u, int v) const {
    vtkImageData* image = raw->GetImageData();
    double o[3], s[3];
    int dims[3];
    image->GetOrigin(o);
    image->GetSpacing(s);
    image->GetDimensions(dims);
    for (int i = 0; i < 3; ++i) {
      const double index = (start[i] + u * x[i] + v * y[i] - o[i]) / s[i];
      if (std::abs(index) < 1.0 || std::abs(index - (dims[i] - 1)) < 1.0) return true;
    }
    return false;
  }

  // Our slice through `origin` and ITK's on the same grid (the reslicer's output origin).
  void Compare(const double origin[3], const double x[3], const double y[3], const double n[3], int slab,
               double tolerance) {
    TMPRReslicer reslicer(raw.get());
    reslicer.SetSlabSliceCount(slab);
    reslicer.SetMaximumIntensitySlab();
    int dims[3];
    double outputOrigin[3];
    const short* ours = reslicer.Reslice(origin, x, y, n, dims, outputOrigin);
    ASSERT_NE(ours, nullptr);
    ASSERT_GT(dims[0] * dims[1], 100);
    double start[3];
    for (int i = 0; i < 3; ++i) start[i] = origin[i] + outputOrigin[0] * x[i] + outputOrigin[1] * y[i];
    // The slab: ITK's slices at the sample offsets along the normal, combined by their maximum.
    std::vector<float> expected(static_cast<size_t>(dims[0]) * dims[1], -1e30f);
    for (int s = 0; s < slab; ++s) {
      const std::vector<float> plane = ItkPlane(start, x, y, n, dims[0], dims[1], s - 0.5 * (slab - 1));
      for (size_t p = 0; p < expected.size(); ++p) expected[p] = std::max(expected[p], plane[p]);
    }
    size_t worse = 0;
    double worst = 0;
    for (size_t p = 0; p < expected.size(); ++p) {
      // The two libraries draw the volume's edge differently within a voxel of its outer
      // voxel centres (VTK's half-voxel border, ITK's continuous index range): such samples
      // are left out; points clearly inside or outside must agree.
      if (slab == 1 && NearTheEdge(start, x, y, int(p % dims[0]), int(p / dims[0]))) continue;
      const double d = std::abs(ours[p] - expected[p]);
      worst = std::max(worst, d);
      worse += d > tolerance;
    }
    EXPECT_EQ(worse, 0u) << "largest difference " << worst << " HU";
  }

  QTemporaryDir dir;
  vltest::itkpeer::ItkReading reading;
  std::vector<int16_t> voxels;
  std::unique_ptr<TRawData> raw;
  ItkVolume::Pointer model;
  double centre[3] = {0, 0, 0};
  short low = 0;
};

TEST_F(ReslicerVersusItk, IdentityAxesGiveTheRawAxialSlice) {
  const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, n[3] = {0, 0, 1};
  vtkImageData* image = raw->GetImageData();
  double o[3], s[3];
  image->GetOrigin(o);
  image->GetSpacing(s);
  // Through the centre of slice 7: every pixel on a voxel centre of that slice (the pixel
  // spacing is one model unit, the smallest spacing).
  const double origin[3] = {o[0], o[1], o[2] + 7 * s[2]};
  TMPRReslicer reslicer(raw.get());
  int dims[3];
  double outputOrigin[3];
  const short* ours = reslicer.Reslice(origin, x, y, n, dims, outputOrigin);
  ASSERT_NE(ours, nullptr);
  ASSERT_EQ(dims[0], int(reading.size[0]));
  ASSERT_EQ(dims[1], int(reading.size[1]));
  const int16_t* slice = voxels.data() + size_t(7) * dims[0] * dims[1];
  EXPECT_TRUE(std::equal(ours, ours + dims[0] * dims[1], slice));
  Compare(origin, x, y, n, 1, 0.0);
}

TEST_F(ReslicerVersusItk, AnObliquePlaneMatchesItkWithinOneUnit) {
  const double n[3] = {0.6, 0, 0.8};
  const double x[3] = {0.8 * 0.28, 0.96, -0.6 * 0.28};
  const double y[3] = {-0.8 * 0.96, 0.28, 0.6 * 0.96};
  Compare(centre, x, y, n, 1, 1.0);
}

TEST_F(ReslicerVersusItk, AFiveSliceSlabIsTheMaximumOfItksFiveSlices) {
  const double n[3] = {0, 0.6, 0.8};
  const double x[3] = {1, 0, 0};
  const double y[3] = {0, 0.8, -0.6};
  Compare(centre, x, y, n, 5, 1.0);
}

TEST_F(ReslicerVersusItk, PointsOutsideTheVolumeGetTheLowerBound) {
  // A plane through the centre, tilted: its corners leave the volume; the reslicer's output there
  // is the lower bound, as ITK's default value.
  const double n[3] = {0.6, 0, 0.8};
  const double x[3] = {0.8, 0, -0.6};
  const double y[3] = {0, 1, 0};
  TMPRReslicer reslicer(raw.get());
  int dims[3];
  double outputOrigin[3];
  const short* ours = reslicer.Reslice(centre, x, y, n, dims, outputOrigin);
  ASSERT_NE(ours, nullptr);
  const size_t atLow = std::count(ours, ours + dims[0] * dims[1], low);
  EXPECT_GT(atLow, size_t(dims[1]));
  Compare(centre, x, y, n, 1, 1.0);
}

TEST(ReslicerWithoutImage, ReslicesNothing) {
  TMPRReslicer reslicer(nullptr);
  const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, n[3] = {0, 0, 1};
  int dims[3] = {7, 7, 7};
  EXPECT_EQ(reslicer.Reslice(o, x, y, n, dims), nullptr);
  EXPECT_EQ(dims[0], 0);
  EXPECT_EQ(reslicer.GetSlicePixels(), nullptr);
}

}  // namespace
