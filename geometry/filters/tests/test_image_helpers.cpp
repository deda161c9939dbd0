// Image helpers: voxel index and world point mapping, sampling, allocation, copies, swaps and
// element-wise arithmetic.

#include "xImageHelpers.h"

#include <gtest/gtest.h>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>

#include <cmath>
#include <vector>

namespace {

// The grid is 4 x 3 x 2 = 24 points with x running fastest, so point i holds i - 5: -5 at point 0
// and 18 at point 23. Origin and spacing differ on each axis, so a helper that mixed up axes would
// give a wrong number. The tests below rely on these values.
void FillRamp(vtkImageData* image) {
  image->SetOrigin(1.0, -2.0, 0.5);
  image->SetSpacing(0.5, 1.0, 2.0);
  image->SetDimensions(4, 3, 2);
  image->AllocateScalars(VTK_DOUBLE, 1);
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i)
    image->GetPointData()->GetScalars()->SetTuple1(i, static_cast<double>(i) - 5.0);
}

}  // namespace

TEST(xImageHelpersTest, IndexAndWorldMapping) {
  vtkNew<vtkImageData> image;
  FillRamp(image);
  struct Case {
    int index[3];
    bool inside;
    double point[3];
  };
  // World = origin + index * spacing, so {3, 2, 1} gives 1 + 3 * 0.5 = 2.5, -2 + 2 = 0 and 0.5 + 2
  // = 2.5. With four voxels along x, index 4 is the first one outside, yet it still maps to 3.0.
  const Case cases[] = {{{0, 0, 0}, true, {1.0, -2.0, 0.5}},
                        {{3, 2, 1}, true, {2.5, 0.0, 2.5}},
                        {{4, 0, 0}, false, {3.0, -2.0, 0.5}},
                        {{0, -1, 0}, false, {1.0, -3.0, 0.5}}};
  for (const Case& c : cases) {
    // The filler values match no expected coordinate, so an output left unwritten for an outside
    // index shows up as a failure.
    double p[3] = {-9, -9, -9};
    EXPECT_EQ(VoxelIndexToWorld(image, c.index, p), c.inside);
    for (int a = 0; a < 3; ++a) EXPECT_DOUBLE_EQ(p[a], c.point[a]);  // written in any case
    int back[3] = {-7, -7, -7};
    EXPECT_EQ(WorldToVoxelIndex(image, c.point, back), c.inside);
    for (int a = 0; a < 3; ++a) EXPECT_EQ(back[a], c.index[a]);  // written in any case
  }
  // A point within half a voxel of a centre belongs to it.
  const double near[3] = {1.24, -1.51, 1.4};
  int index[3];
  // The offsets in voxels are 0.24 / 0.5 = 0.48, 0.49 / 1 = 0.49 and 0.9 / 2 = 0.45, each just
  // short of the half that would round up to 1.
  ASSERT_TRUE(WorldToVoxelIndex(image, near, index));
  EXPECT_EQ(index[0], 0);
  EXPECT_EQ(index[1], 0);
  EXPECT_EQ(index[2], 0);
  // Half a voxel below the first rounds away from zero, to -1 (outside); 0.49 voxel to 0.
  const double below[3] = {1.0 - 0.25, -2.0 + 0.49, 0.5};
  EXPECT_FALSE(WorldToVoxelIndex(image, below, index));
  EXPECT_EQ(index[0], -1);
  EXPECT_EQ(index[1], 0);
  vtkNew<vtkImageData> empty;
  EXPECT_FALSE(WorldToVoxelIndex(empty, near, index));
}

TEST(xImageHelpersTest, AllocateCopyAndNegate) {
  vtkNew<vtkImageData> source;
  FillRamp(source);
  vtkNew<vtkImageData> bytes;
  // Dimensions and spacing come from the source, while scalar type and component count come from
  // the arguments: 24 points of three bytes each.
  AllocateImageLike(source, bytes, VTK_UNSIGNED_CHAR, 3);
  EXPECT_EQ(bytes->GetNumberOfPoints(), 24);
  EXPECT_EQ(bytes->GetScalarType(), VTK_UNSIGNED_CHAR);
  EXPECT_EQ(bytes->GetNumberOfScalarComponents(), 3);
  EXPECT_DOUBLE_EQ(bytes->GetSpacing()[2], 2.0);

  vtkNew<vtkImageData> copy;
  // With false as the last argument the target is set up from the source, geometry included, so an
  // empty image will do.
  CopyImageData(source, copy, false);
  ASSERT_EQ(copy->GetNumberOfPoints(), 24);
  EXPECT_DOUBLE_EQ(copy->GetOrigin()[1], -2.0);
  EXPECT_DOUBLE_EQ(copy->GetPointData()->GetScalars()->GetTuple1(23), 18.0);

  // Negating the copy must leave the source at 18, which shows that the two images do not share
  // one scalar array.
  NegateImageScalars(copy);
  EXPECT_DOUBLE_EQ(copy->GetPointData()->GetScalars()->GetTuple1(23), -18.0);
  EXPECT_DOUBLE_EQ(source->GetPointData()->GetScalars()->GetTuple1(23), 18.0);

  // Swapping exchanges the values of equal images; an image of another size or type is
  // refused and neither image changes.
  EXPECT_TRUE(CopyImageData(source, copy, true));
  // Before the swap the copy held -18 and the source 18 at point 23; both sides are read because a
  // one-way copy would pass the first check alone.
  EXPECT_DOUBLE_EQ(copy->GetPointData()->GetScalars()->GetTuple1(23), 18.0);
  EXPECT_DOUBLE_EQ(source->GetPointData()->GetScalars()->GetTuple1(23), -18.0);
  // This image has as many points as the source but another type and component count, so the
  // refusal cannot come from size. The 7 marks its values as untouched.
  bytes->GetPointData()->GetScalars()->Fill(7.0);
  EXPECT_FALSE(CopyImageData(source, bytes, true));
  EXPECT_EQ(bytes->GetPointData()->GetScalars()->GetComponent(0, 0), 7.0);
  // Here the type matches and only the size differs, 8 points against 24.
  vtkNew<vtkImageData> smaller;
  smaller->SetDimensions(2, 2, 2);
  smaller->AllocateScalars(VTK_DOUBLE, 1);
  smaller->GetPointData()->GetScalars()->Fill(3.0);
  EXPECT_FALSE(CopyImageData(source, smaller, true));
  EXPECT_FALSE(CopyDoubleScalars(source, smaller, true));
  EXPECT_FALSE(CopyDoubleScalars(source, smaller, false));
  EXPECT_DOUBLE_EQ(smaller->GetPointData()->GetScalars()->GetTuple1(7), 3.0);
  EXPECT_DOUBLE_EQ(source->GetPointData()->GetScalars()->GetTuple1(23), -18.0);
  // The first argument is read and the second written: the copy's 18 replaces the source's -18.
  EXPECT_TRUE(CopyDoubleScalars(copy, source, false));
  EXPECT_DOUBLE_EQ(source->GetPointData()->GetScalars()->GetTuple1(23), 18.0);

  // An image without scalars must pass through without a fault.
  vtkNew<vtkImageData> empty;
  NegateImageScalars(empty);
  EXPECT_EQ(empty->GetNumberOfPoints(), 0);
}

TEST(xImageHelpersTest, ArithmeticAndMinMaxPerVoxel) {
  vtkNew<vtkImageData> image;
  FillRamp(image);  // values i - 5
  // Adding 5 turns i - 5 into i, so from here each value equals its point id.
  AddToImage(image, 5.0);
  // This pointer is read after the later calls too, so they have to write into the existing array
  // and not replace it.
  vtkDataArray* a = image->GetPointData()->GetScalars();
  EXPECT_DOUBLE_EQ(a->GetTuple1(10), 10.0);
  vtkNew<vtkImageData> other;
  FillRamp(other);
  other->GetPointData()->GetScalars()->Fill(12.0);
  other->GetPointData()->GetScalars()->SetTuple1(3, std::nan(""));
  // True keeps the larger value: point 10 becomes max(10, 12) = 12 and point 20 stays at 20.
  CombineImagesMinMax(image, other, true);
  EXPECT_DOUBLE_EQ(a->GetTuple1(10), 12.0);
  EXPECT_DOUBLE_EQ(a->GetTuple1(20), 20.0);
  EXPECT_DOUBLE_EQ(a->GetTuple1(3), 3.0) << "a NaN keeps the image's value";
  // False keeps the smaller value, so point 20 drops from 20 to 12.
  CombineImagesMinMax(image, other, false);
  EXPECT_DOUBLE_EQ(a->GetTuple1(20), 12.0);
  EXPECT_DOUBLE_EQ(a->GetTuple1(3), 3.0);
  vtkNew<vtkImageData> smaller;
  smaller->SetDimensions(2, 2, 2);
  smaller->AllocateScalars(VTK_DOUBLE, 1);
  // A value of -100 would win every minimum, so a combination that went ahead despite the size
  // mismatch could not go unnoticed.
  smaller->GetPointData()->GetScalars()->Fill(-100.0);
  CombineImagesMinMax(image, smaller, false);
  EXPECT_DOUBLE_EQ(a->GetTuple1(0), 12.0) << "images of different sizes change nothing";
  EXPECT_DOUBLE_EQ(GetMaxSpacing(image), 2.0);
  EXPECT_DOUBLE_EQ(GetMinSpacing(image), 0.5);
}

TEST(xImageHelpersTest, TrilinearSamplingTreatsTheLastLayerAsOutside) {
  // f(x, y, z) = x + 10 y + 100 z on a 3 x 3 x 3 grid of spacing 2: trilinear reproduces it.
  const int dims[3] = {3, 3, 3};
  const double spacing[3] = {2.0, 2.0, 2.0};
  // Samples lie x first, then y, then z, at x + 3y + 9z. None is negative, so the fallback of -1
  // cannot be mistaken for an interpolated value.
  std::vector<double> v(27);
  for (int z = 0; z < 3; ++z)
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) v[static_cast<size_t>(x + 3 * y + 9 * z)] = x + 10.0 * y + 100.0 * z;
  struct Case {
    double p[3];
    double expected;
  };
  // Points are divided by the spacing first: {1, 2, 3} becomes {0.5, 1, 1.5} and gives 0.5 + 10 +
  // 150 = 160.5. At x = 3.9 the voxel coordinate is 1.95, still between samples 1 and 2; at 4.0 it
  // is 2, where no further sample follows.
  const Case cases[] = {{{1.0, 2.0, 3.0}, 0.5 + 10.0 + 150.0},
                        {{0.0, 0.0, 0.0}, 0.0},
                        {{3.9, 0.0, 0.0}, 1.95},
                        {{4.0, 0.0, 0.0}, -1.0},   // last layer of x
                        {{-0.1, 0.0, 0.0}, -1.0},  // below the first
                        {{0.0, 0.0, 4.5}, -1.0}};
  for (const Case& c : cases) {
    // Sampling overwrites the point it is given, so each constant case is copied first.
    double p[3] = {c.p[0], c.p[1], c.p[2]};
    EXPECT_NEAR(SampleTrilinear(p, v.data(), spacing, dims, -1.0), c.expected, 1e-12)
        << c.p[0] << " " << c.p[1] << " " << c.p[2];
  }
  double p[3] = {1.0, 2.0, 3.0};
  SampleTrilinear(p, v.data(), spacing, dims, -1.0);
  EXPECT_DOUBLE_EQ(p[2], 1.5) << "the point comes back in voxel units";
}
