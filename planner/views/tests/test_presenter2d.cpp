// Zoom, pan, coordinate chain and windowing of the 2D presenter.

#include "TMPRProvider.h"
#include "TPresenter2D.h"
#include "TWindowLevelMap.h"
#include "TestSupport.h"
#include "ViewTestVolume.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using vltest::ViewVolume;

std::unique_ptr<TPresenter2D> MakePresenter(int type, int width, int height) {
  auto presenter = std::make_unique<TPresenter2D>(std::make_unique<TMPRProvider>(nullptr, type));
  presenter->Resize(width, height);
  return presenter;
}

TEST(TPresenter2D, ScreenWorldRoundTripsUnderZoomAndPan) {
  ViewVolume volume;
  struct Case {
    int type;
    double zoom, panX, panY;
  } cases[] = {
      {AXIAL, 1, 0, 0}, {AXIAL, 0.25, 12, 9}, {AXIAL, 3.7, -40, 100},
      {CORONAL, 0.4, 5.5, 2.25}, {SAGITTAL, 1.9, 30, -7},
  };
  const double screens[][2] = {{0, 0}, {17, 133}, {199.5, 0.25}, {-30, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " zoom " << c.zoom);
    auto presenter = MakePresenter(c.type, 200, 150);
    presenter->SetZoom(c.zoom);
    presenter->SetPan(c.panX, c.panY);
    for (const auto& s : screens) {
      double world[3], back[2];
      presenter->ScreenToWorld(s, world);
      presenter->WorldToScreen(world, back);
      EXPECT_NEAR(back[0], s[0], 1e-9);
      EXPECT_NEAR(back[1], s[1], 1e-9);
    }
    // The closed form: screen = (image - pan) / zoom + view centre.
    const double image[2] = {10, 4};
    double screen[2];
    presenter->ImageToScreen(image, screen);
    EXPECT_NEAR(screen[0], (10 - c.panX) / c.zoom + 100, 1e-9);
    EXPECT_NEAR(screen[1], (4 - c.panY) / c.zoom + 75, 1e-9);
  }
}

TEST(TPresenter2D, ValueAtScreenIsTheVoxelUnderThePixel) {
  ViewVolume volume;
  auto presenter = MakePresenter(AXIAL, 200, 160);
  double model[3];
  ViewVolume::Model(0, 0, 7, model);
  presenter->GetProvider()->SetOrigin(model);
  presenter->UpdateProvider();  // a moved origin is resliced when the owner asks
  presenter->SetZoom(0.25);  // 4 screen pixels per voxel
  presenter->SetPan(12, 9);
  for (int i : {0, 5, 12, 23})
    for (int j : {0, 9, 19}) {
      ViewVolume::Model(i, j, 7, model);
      double screen[2];
      presenter->WorldToScreen(model, screen);
      // Anywhere inside the voxel's 4 x 4 pixel block.
      for (double d : {-1.0, 0.0, 1.0}) {
        SCOPED_TRACE(testing::Message() << i << "," << j << " offset " << d);
        EXPECT_EQ(presenter->GetValueAtScreen(screen[0] + d, screen[1] + d), ViewVolume::Value(i, j, 7));
      }
    }
  // Off the image: the provider's sentinel, the volume maximum + 1.
  EXPECT_EQ(presenter->GetValueAtScreen(-500, -500), volume.Get()->GetScalarHigh() + 1);
}

TEST(TPresenter2D, FitFieldOfViewAndCentre) {
  ViewVolume volume;
  auto presenter = MakePresenter(CORONAL, 100, 40);
  // Image 24 x 18 (the reslicer rounds the 16.5 units of z up to 17 steps) in a 100 x 40 view:
  // the height decides.
  presenter->FitToView();
  EXPECT_NEAR(presenter->GetZoom(), 18.0 / 40.0, 1e-12);
  double pan[2];
  presenter->GetPan(pan);
  EXPECT_NEAR(pan[0], 11.5, 1e-12);
  EXPECT_NEAR(pan[1], 8.5, 1e-12);
  EXPECT_TRUE(presenter->HasImage());

  presenter->SetFieldOfView(10.0);  // 10 mm = 50 model units on the smaller (40 pixel) side
  EXPECT_NEAR(presenter->GetZoom(), 50.0 / 40.0, 1e-12);
  presenter->SetFieldOfView(-3);  // refused
  EXPECT_NEAR(presenter->GetZoom(), 50.0 / 40.0, 1e-12);

  double origin[3], screen[2];
  presenter->SetPan(-1000, -1000);
  presenter->CenterOnPoint(0);  // out of view: centred
  std::copy(presenter->GetProvider()->GetOrigin(), presenter->GetProvider()->GetOrigin() + 3, origin);
  presenter->WorldToScreen(origin, screen);
  EXPECT_NEAR(screen[0], 50, 1e-9);
  EXPECT_NEAR(screen[1], 20, 1e-9);
  double originImage[2];
  presenter->WorldToImage(origin, originImage);
  presenter->SetPan(pan[0] + 5, pan[1]);
  presenter->CenterOnPoint(0);  // in view: stays
  presenter->WorldToScreen(origin, screen);
  EXPECT_NEAR(screen[0], 50 + (originImage[0] - pan[0] - 5) / presenter->GetZoom(), 1e-9);

  presenter->ZoomAt(0.5, 13, 31);  // the point under the cursor stays put
  const double cursor[2] = {13, 31};
  double before[3], after[2];
  presenter->ScreenToWorld(cursor, before);
  presenter->ZoomAt(0.5, 13, 31);
  presenter->WorldToScreen(before, after);
  EXPECT_NEAR(after[0], 13, 1e-9);
  EXPECT_NEAR(after[1], 31, 1e-9);
  const double zoom = presenter->GetZoom();
  presenter->SetZoom(0);
  presenter->SetZoom(NAN);
  EXPECT_EQ(presenter->GetZoom(), zoom);
}

TEST(TPresenter2D, ScreenImageIsTheWindowedSlice) {
  ViewVolume volume;
  auto presenter = MakePresenter(AXIAL, 64, 48);
  double model[3];
  ViewVolume::Model(0, 0, 3, model);
  presenter->GetProvider()->SetOrigin(model);
  presenter->SetZoom(0.5);
  presenter->SetPan(8, 6);
  presenter->Render();
  const QImage& image = presenter->GetScreenImage();
  ASSERT_EQ(image.size(), QSize(64, 48));
  for (int y = 0; y < 48; y += 3)
    for (int x = 0; x < 64; x += 5) {
      // Screen pixel x shows image pixel round((x - 32) * 0.5 + 8).
      const int i = static_cast<int>(std::floor((x - 32) * 0.5 + 8 + 0.5));
      const int j = static_cast<int>(std::floor((y - 24) * 0.5 + 6 + 0.5));
      const bool inside = i >= 0 && i < 24 && j >= 0 && j < 20;
      const int grey = inside ? ViewVolume::Grey(ViewVolume::Value(i, j, 3)) : 0;
      SCOPED_TRACE(testing::Message() << x << "," << y);
      EXPECT_EQ(image.pixel(x, y), qRgb(grey, grey, grey));
    }
  // The windowed provider image, pixel for pixel.
  const QImage whole = presenter->GetWindowedImage();
  ASSERT_EQ(whole.size(), QSize(24, 20));
  EXPECT_EQ(qRed(whole.pixel(7, 11)), ViewVolume::Grey(ViewVolume::Value(7, 11, 3)));

  // Low resolution: 2 x 2 blocks share their top-left pixel.
  presenter->SetLowResolution(true);
  presenter->SetZoom(0.7);
  presenter->Render();
  const QImage& low = presenter->GetScreenImage();
  for (int y = 0; y < 48; y += 2)
    for (int x = 0; x < 64; x += 2) {
      ASSERT_EQ(low.pixel(x + 1, y), low.pixel(x, y));
      ASSERT_EQ(low.pixel(x, y + 1), low.pixel(x, y));
    }
}

TEST(TWindowLevelMap, TableFollowsTheClosedForm) {
  struct Case {
    int width, level;
  } cases[] = {{2000, 500}, {1, 0}, {0, 100}, {-5, 100}, {65535, 0}, {255, -1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "/" << c.level);
    TWindowLevelMap map(c.width, c.level);
    const double w = c.width < 1 ? 1 : c.width;
    for (int v : {-32768, -1001, -1000, -500, 0, 99, 100, 101, 499, 500, 1500, 32767}) {
      double g = std::round((v - (c.level - w / 2)) * 255 / w);
      g = g < 0 ? 0 : (g > 255 ? 255 : g);
      EXPECT_EQ(map.Grey(v), static_cast<int>(g)) << v;
      EXPECT_EQ(map.Argb(v), qRgb(static_cast<int>(g), static_cast<int>(g), static_cast<int>(g)));
    }
  }
}

}  // namespace
