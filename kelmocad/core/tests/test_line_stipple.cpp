// The dashed-line texture of CAD curves and the texture coordinates of a line mesh.
#include "xLineStipple.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTexture.h>

namespace {

TEST(LineStipple, PatternBitsFromBitZeroRepeated) {
  vtkNew<vtkActor> actor;
  // Each of the 16 bits fills two texels, which makes the 32 wide image. The low four bits of
  // 0xF0F0 are clear, so texels 0 to 7 are transparent, and bits 4 to 7 make texels 8 to 15
  // opaque.
  SetActorLineStipple(actor, 0xF0F0, 2);
  vtkTexture* texture = actor->GetTexture();
  ASSERT_NE(texture, nullptr);
  // Interpolation would blur the dash ends; repeating carries the pattern on past coordinate 1.
  EXPECT_FALSE(texture->GetInterpolate());
  EXPECT_TRUE(texture->GetRepeat());
  auto* image = vtkImageData::SafeDownCast(texture->GetInputDataObject(0, 0));
  ASSERT_NE(image, nullptr);
  int dims[3];
  image->GetDimensions(dims);
  EXPECT_EQ(dims[0], 32);
  EXPECT_EQ(dims[1], 1);
  EXPECT_EQ(image->GetNumberOfScalarComponents(), 4);
  const auto* pixels = static_cast<const unsigned char*>(image->GetScalarPointer());
  for (int i = 0; i < 32; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pixels[4 * i], 255);
    EXPECT_EQ(pixels[4 * i + 3], (i / 8) % 2 ? 255 : 0) << "8 clear, 8 set, ...";
  }
}

TEST(LineStipple, TextureCoordinatesInQuarters) {
  vtkNew<vtkPoints> points;
  for (int i = 0; i < 5; ++i) points->InsertNextPoint(i, 0, 0);
  vtkNew<vtkPolyData> mesh;
  mesh->SetPoints(points);
  SetLineStippleTexCoords(mesh);
  vtkDataArray* tc = mesh->GetPointData()->GetTCoords();
  ASSERT_NE(tc, nullptr);
  ASSERT_EQ(tc->GetNumberOfTuples(), 5);
  // Point 4 reaches 1.0, so one pattern spans four segments. The points lie one unit apart, so
  // index and length give equal numbers here.
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(float(tc->GetTuple1(i)), 0.25f * i);
}

}  // namespace
