// Image helpers: voxel index and world point mapping, allocation, copies and negation.

#include "xImageHelpers.h"

#include <gtest/gtest.h>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>

namespace {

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
  const Case cases[] = {{{0, 0, 0}, true, {1.0, -2.0, 0.5}},
                        {{3, 2, 1}, true, {2.5, 0.0, 2.5}},
                        {{4, 0, 0}, false, {3.0, -2.0, 0.5}},
                        {{0, -1, 0}, false, {1.0, -3.0, 0.5}}};
  for (const Case& c : cases) {
    double p[3] = {-9, -9, -9};
    EXPECT_EQ(VoxelIndexToCenter(image, c.index, p), c.inside);
    for (int a = 0; a < 3; ++a) EXPECT_DOUBLE_EQ(p[a], c.point[a]);  // written in any case
    int back[3] = {-7, -7, -7};
    EXPECT_EQ(WorldToVoxelIndex(image, c.point, back), c.inside);
    if (c.inside)
      for (int a = 0; a < 3; ++a) EXPECT_EQ(back[a], c.index[a]);
    else
      EXPECT_EQ(back[0], -7);
  }
  // A point within half a voxel of a centre belongs to it.
  const double near[3] = {1.24, -1.51, 1.4};
  int index[3];
  ASSERT_TRUE(WorldToVoxelIndex(image, near, index));
  EXPECT_EQ(index[0], 0);
  EXPECT_EQ(index[1], 0);
  EXPECT_EQ(index[2], 0);
  vtkNew<vtkImageData> empty;
  EXPECT_FALSE(WorldToVoxelIndex(empty, near, index));
}

TEST(xImageHelpersTest, AllocateCopyAndNegate) {
  vtkNew<vtkImageData> source;
  FillRamp(source);
  vtkNew<vtkImageData> bytes;
  AllocateImageLike(source, bytes, VTK_UNSIGNED_CHAR, 3);
  EXPECT_EQ(bytes->GetNumberOfPoints(), 24);
  EXPECT_EQ(bytes->GetScalarType(), VTK_UNSIGNED_CHAR);
  EXPECT_EQ(bytes->GetNumberOfScalarComponents(), 3);
  EXPECT_DOUBLE_EQ(bytes->GetSpacing()[2], 2.0);

  vtkNew<vtkImageData> copy;
  CopyImageData(source, copy, false);
  ASSERT_EQ(copy->GetNumberOfPoints(), 24);
  EXPECT_DOUBLE_EQ(copy->GetOrigin()[1], -2.0);
  EXPECT_DOUBLE_EQ(copy->GetPointData()->GetScalars()->GetTuple1(23), 18.0);

  NegateImageScalars(copy);
  EXPECT_DOUBLE_EQ(copy->GetPointData()->GetScalars()->GetTuple1(23), -18.0);
  EXPECT_DOUBLE_EQ(source->GetPointData()->GetScalars()->GetTuple1(23), 18.0);

  // Scalars only into a prepared target; into a mismatched one nothing happens.
  CopyImageData(source, copy, true);
  EXPECT_DOUBLE_EQ(copy->GetPointData()->GetScalars()->GetTuple1(23), 18.0);
  bytes->GetPointData()->GetScalars()->Fill(7.0);
  CopyImageData(source, bytes, true);
  EXPECT_EQ(bytes->GetPointData()->GetScalars()->GetComponent(0, 0), 7.0);

  vtkNew<vtkImageData> empty;
  NegateImageScalars(empty);
  EXPECT_EQ(empty->GetNumberOfPoints(), 0);
}
