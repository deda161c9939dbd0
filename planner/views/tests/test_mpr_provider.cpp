// The plane reformat on an anisotropic volume: image size, pixel <-> model mapping and values.
// The test volume is linear in the voxel index, so trilinear sampling gives the closed form
// (rounded to 16 bits) at every point inside it.

#include "TMPRProvider.h"
#include "TMPRReslicer.h"
#include "TestSupport.h"
#include "ViewTestVolume.h"

#include <vtkImageData.h>
#include <vtkImageReslice.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using vltest::ViewVolume;

// The volume's value at a model point (continuous: steps 1, 1, 1.5 model units per voxel).
double LinearValue(const double model[3]) {
  return -1000 + 37 * model[0] + 53 * model[1] + 101 * model[2] / 1.5;
}

// The pixel nearest to an image position and its expected value.
void ExpectPixelNear(TMPRProvider& provider, const double image[2]) {
  const double pixel[2] = {std::round(image[0]), std::round(image[1])};
  double model[3];
  provider.ImageToWorld(pixel, model);
  EXPECT_NEAR(provider.GetPixelValue(pixel), LinearValue(model), 0.5 + 1e-6);
}

struct AxisCase {
  int type;
  int width;  // expected image size
  int height;
};

TEST(TMPRProvider, AxisAlignedSlicesShowTheVoxelsAtTheirModelPoints) {
  ViewVolume volume;
  const AxisCase cases[] = {
      {AXIAL, 24, 20},
      {CORONAL, 24, 18},  // z: (12 - 1) * 1.5 = 16.5 model units, rounded to 17 -> 18 rows
      {SAGITTAL, 20, 18},
  };
  const int voxels[][3] = {{0, 0, 0}, {5, 7, 4}, {23, 19, 11}, {12, 3, 10}};
  for (const AxisCase& c : cases) {
    TMPRProvider provider(nullptr, c.type);
    EXPECT_EQ(provider.GetVolume(), volume.Get());
    for (const auto& v : voxels) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << " voxel " << v[0] << "," << v[1] << "," << v[2]);
      double model[3];
      ViewVolume::Model(v[0], v[1], v[2], model);
      provider.SetOrigin(model);  // the slice through the voxel
      provider.SetProvider();
      EXPECT_EQ(provider.GetWidth(), c.width);
      EXPECT_EQ(provider.GetHeight(), c.height);
      double image[2], back[3];
      provider.WorldToImage(model, image);
      provider.ImageToWorld(image, back);
      for (int a = 0; a < 3; ++a) EXPECT_NEAR(back[a], model[a], 1e-9);
      // Pixel centres run down from the top slice (z = 16.5) in whole model units, so odd slices
      // sit on whole pixels: the pixel centre is the voxel's model point exactly.
      if (c.type == AXIAL || v[2] % 2 == 1) {
        EXPECT_NEAR(image[0], std::round(image[0]), 1e-9);
        EXPECT_NEAR(image[1], std::round(image[1]), 1e-9);
        EXPECT_EQ(provider.GetPixelValue(image), ViewVolume::Value(v[0], v[1], v[2]));
      }
      ExpectPixelNear(provider, image);
    }
  }
}

TEST(TMPRProvider, ImageAxesFollowThePlaneFrame) {
  ViewVolume volume;
  // Coronal and sagittal images put high z at the top; the axial image runs with x and y.
  TMPRProvider axial(nullptr, AXIAL), coronal(nullptr, CORONAL);
  const double top[2] = {0, 0};
  double w[3];
  axial.ImageToWorld(top, w);
  EXPECT_NEAR(w[0], 0, 1e-9);
  EXPECT_NEAR(w[1], 0, 1e-9);
  coronal.ImageToWorld(top, w);
  EXPECT_NEAR(w[0], 0, 1e-9);
  EXPECT_NEAR(w[2], 16.5, 1e-9);
  // Default planes pass through the volume centre: half the model extent 24 x 20 x 18.
  const double* origin = axial.GetOrigin();
  EXPECT_NEAR(origin[0], 12, 1e-9);
  EXPECT_NEAR(origin[1], 10, 1e-9);
  EXPECT_NEAR(origin[2], 9, 1e-9);
  EXPECT_EQ(axial.SnapToCurve(origin), -1);
}

TEST(TMPRProvider, ObliquePlaneCutsThroughTheVoxelsOnIt) {
  ViewVolume volume;
  TMPRProvider provider(nullptr, CROSS_SECTION);
  double origin[3], onPlane[3];
  ViewVolume::Model(10, 10, 4, origin);
  ViewVolume::Model(13, 7, 4, onPlane);  // origin + 3 * (1, -1, 0)
  const double h = std::sqrt(0.5);
  const double normal[3] = {h, h, 0};
  const double xAxis[3] = {h, -h, 0};
  const double yAxis[3] = {0, 0, 1};
  provider.SetFrame(origin, normal, yAxis, xAxis);
  provider.SetProvider();
  EXPECT_NEAR(provider.GetNormal()[0], h, 1e-12);

  double image[2], back[3];
  provider.WorldToImage(onPlane, image);
  provider.ImageToWorld(image, back);
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(back[a], onPlane[a], 1e-9);
  ExpectPixelNear(provider, image);
  // Positions off the image answer the sentinel volume maximum + 1.
  const double off[2] = {-5, -5};
  const double notANumber[2] = {NAN, 0};
  EXPECT_EQ(provider.GetPixelValue(off), volume.Get()->GetScalarHigh() + 1);
  EXPECT_EQ(provider.GetPixelValue(notANumber), volume.Get()->GetScalarHigh() + 1);
}

TEST(TMPRProvider, WithoutAVolumeTheImageIsEmpty) {
  ASSERT_EQ(xRawDataGlobal, nullptr);
  TMPRProvider provider(nullptr, AXIAL);
  EXPECT_EQ(provider.GetWidth(), 0);
  EXPECT_EQ(provider.GetImageData(), nullptr);
  EXPECT_EQ(provider.GetImage(), nullptr);
  const double zero[2] = {0, 0};
  EXPECT_EQ(provider.GetPixelValue(zero), 1);  // maximum 0 + 1
  // A volume that appears later is picked up; ResetPlane puts the plane through its centre.
  ViewVolume volume;
  provider.ResetPlane();
  provider.SetProvider();
  EXPECT_EQ(provider.GetWidth(), 24);
  EXPECT_NEAR(provider.GetOrigin()[2], 9, 1e-9);
}

TEST(TMPRProvider, EditedVoxelsShowOnceTheVolumeImageIsModified) {
  ViewVolume volume;
  TMPRProvider provider(nullptr, AXIAL);
  double model[3];
  ViewVolume::Model(3, 4, 6, model);
  provider.SetOrigin(model);
  provider.SetProvider();
  double image[2];
  provider.WorldToImage(model, image);
  EXPECT_EQ(provider.GetPixelValue(image), ViewVolume::Value(3, 4, 6));
  // An unchanged plane is not resliced again (panning and redraws cost nothing).
  const vtkMTimeType computed = provider.GetReslicer()->GetReslice()->GetOutput()->GetMTime();
  provider.SetProvider();
  EXPECT_EQ(provider.GetReslicer()->GetReslice()->GetOutput()->GetMTime(), computed);
  const int* dims = volume.Get()->GetDims();
  volume.Get()->GetVoxelBuffer()[3 + dims[0] * (4 + dims[1] * 6)] = 1234;
  provider.SetProvider();
  EXPECT_EQ(provider.GetPixelValue(image), ViewVolume::Value(3, 4, 6));  // nothing told VTK
  volume.Get()->GetImageData()->Modified();
  provider.SetProvider();
  EXPECT_EQ(provider.GetPixelValue(image), 1234);
}

}  // namespace
