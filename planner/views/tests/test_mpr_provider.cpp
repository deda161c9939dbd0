// The plane reformat on an anisotropic volume: image size, pixel <-> model mapping and values.

#include "TMPRProvider.h"
#include "TestSupport.h"
#include "ViewTestVolume.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using vltest::ViewVolume;

struct AxisCase {
  int type;
  int width;   // expected image size
  int height;
};

TEST(TMPRProvider, AxisAlignedSlicesShowTheVoxelsAtTheirModelPoints) {
  ViewVolume volume;
  const AxisCase cases[] = {
      {AXIAL, 24, 20},
      {CORONAL, 24, 17},   // z: (12 - 1) * 1.5 = 16.5 model units -> 17 pixel centres
      {SAGITTAL, 20, 17},
  };
  const int voxels[][3] = {{0, 0, 0}, {5, 7, 4}, {23, 19, 11}, {12, 3, 10}};
  for (const AxisCase& c : cases) {
    TMPRProvider provider(c.type);
    EXPECT_EQ(provider.GetVolume(), volume.Get());
    for (const auto& v : voxels) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << " voxel " << v[0] << "," << v[1] << "," << v[2]);
      double model[3];
      ViewVolume::Model(v[0], v[1], v[2], model);
      provider.SetOrigin(model);  // the slice through the voxel
      EXPECT_EQ(provider.GetImageWidth(), c.width);
      EXPECT_EQ(provider.GetImageHeight(), c.height);
      double image[2], back[3];
      provider.WorldToImage(model, image);
      EXPECT_EQ(provider.GetValueAt(image[0], image[1]), ViewVolume::Value(v[0], v[1], v[2]));
      provider.ImageToWorld(image, back);
      for (int a = 0; a < 3; ++a) EXPECT_NEAR(back[a], model[a], 1e-9);
      // Pixel centres run down from the top slice (z = 16.5) in whole model units, so odd slices
      // sit on whole pixels: the pixel centre is the voxel's model point exactly.
      if (c.type == AXIAL || v[2] % 2 == 1) {
        EXPECT_NEAR(image[0], std::round(image[0]), 1e-9);
        EXPECT_NEAR(image[1], std::round(image[1]), 1e-9);
      }
    }
  }
}

TEST(TMPRProvider, ImageAxesFollowThePlaneFrame) {
  ViewVolume volume;
  // Coronal and sagittal images put high z at the top; the axial image runs with x and y.
  TMPRProvider axial(AXIAL), coronal(CORONAL);
  const double top[2] = {0, 0};
  double w[3];
  axial.ImageToWorld(top, w);
  EXPECT_NEAR(w[0], 0, 1e-9);
  EXPECT_NEAR(w[1], 0, 1e-9);
  coronal.ImageToWorld(top, w);
  EXPECT_NEAR(w[0], 0, 1e-9);
  EXPECT_NEAR(w[2], 16.5, 1e-9);
  // Default planes pass through the volume centre.
  double origin[3];
  axial.GetOrigin(origin);
  EXPECT_NEAR(origin[0], 11.5, 1e-9);
  EXPECT_NEAR(origin[1], 9.5, 1e-9);
  EXPECT_NEAR(origin[2], 8.25, 1e-9);
  EXPECT_EQ(axial.SelectNearestSample(origin), -1);
}

TEST(TMPRProvider, ObliquePlaneCutsThroughTheVoxelsOnIt) {
  ViewVolume volume;
  TMPRProvider provider(CROSS_SECTION);
  double origin[3], onPlane[3];
  ViewVolume::Model(10, 10, 4, origin);
  ViewVolume::Model(13, 7, 4, onPlane);  // origin + 3 * (1, -1, 0)
  const double normal[3] = {1, 1, 0};    // normalised by the provider
  const double xAxis[3] = {1, -1, 0};
  const double yAxis[3] = {0, 0, 1};
  provider.SetPlane(origin, normal, xAxis, yAxis);
  double n[3];
  provider.GetNormal(n);
  EXPECT_NEAR(n[0], std::sqrt(0.5), 1e-12);

  double image[2], back[3];
  provider.WorldToImage(onPlane, image);
  provider.ImageToWorld(image, back);
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(back[a], onPlane[a], 1e-9);
  EXPECT_EQ(provider.GetValueAt(image[0], image[1]), ViewVolume::Value(13, 7, 4));
  // Pixels off the volume hold the background.
  EXPECT_EQ(provider.GetValueAt(-5, -5), volume.Get()->GetScalarLow());
  EXPECT_EQ(provider.GetValueAt(NAN, 0), volume.Get()->GetScalarLow());

  // A degenerate frame keeps the previous axis instead of poisoning the mapping.
  const double zero[3] = {0, 0, 0};
  provider.SetPlane(origin, zero, xAxis, yAxis);
  provider.GetNormal(n);
  EXPECT_NEAR(n[0], std::sqrt(0.5), 1e-12);
}

TEST(TMPRProvider, WithoutAVolumeTheImageIsEmpty) {
  ASSERT_EQ(xRawDataGlobal, nullptr);
  TMPRProvider provider(AXIAL);
  EXPECT_EQ(provider.GetImageWidth(), 0);
  EXPECT_EQ(provider.GetImageValues(), nullptr);
  EXPECT_EQ(provider.GetValueAt(0, 0), 0);
  // A volume that appears later is picked up, its centre becoming the plane origin.
  ViewVolume volume;
  EXPECT_EQ(provider.GetImageWidth(), 24);
  double origin[3];
  provider.GetOrigin(origin);
  EXPECT_NEAR(origin[2], 8.25, 1e-9);
}

TEST(TMPRProvider, EditedVoxelsShowAfterModified) {
  ViewVolume volume;
  TMPRProvider provider(AXIAL);
  double model[3];
  ViewVolume::Model(3, 4, 6, model);
  provider.SetOrigin(model);
  double image[2];
  provider.WorldToImage(model, image);
  EXPECT_EQ(provider.GetValueAt(image[0], image[1]), ViewVolume::Value(3, 4, 6));
  const int* dims = volume.Get()->GetDims();
  volume.Get()->GetVoxelBuffer()[3 + dims[0] * (4 + dims[1] * 6)] = 1234;
  EXPECT_EQ(provider.GetValueAt(image[0], image[1]), ViewVolume::Value(3, 4, 6));  // cached
  provider.Modified();
  EXPECT_EQ(provider.GetValueAt(image[0], image[1]), 1234);
}

}  // namespace
