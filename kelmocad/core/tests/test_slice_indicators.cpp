// The slice indicators without a view: line colours by view kind, the hotspot hit test's radii,
// nearest-wins and ties, the pictures placed 50 pixels inside the line ends, the highlight, the
// tinted picture's colour and alpha cap, and the pictures switched off.
#include "x2DSliceIndicators.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkImageData.h>
#include <vtkProperty.h>

#include <array>

namespace {

struct Indicators : x2DSliceIndicators {
  explicit Indicators(int kind) : x2DSliceIndicators(kind) {}
  void OnHotspotDrag(int, const double*, const double*) override {}
  void UpdateIndicators() override {}
  // Line 0 from (100, 100) to (300, 100), line 1 from (200, 20) to (200, 180).
  void Place() {
    const double ends[4][3] = {{100, 100, 0}, {300, 100, 0}, {200, 20, 0}, {200, 180, 0}};
    for (int j = 0; j < 4; ++j) SetLineEnd(j, ends[j]);
    PlaceLine(0);
    PlaceLine(1);
  }
};

}  // namespace

TEST(SliceIndicators, ColoursByKind) {
  vltest::App();
  const std::array<std::array<int, 2>, 6> axes = {{{0, 0}, {0, 2}, {1, 0}, {2, 1}, {0, 0}, {0, 2}}};
  for (int kind = 1; kind <= 5; ++kind) {
    Indicators indicators(kind);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(indicators.GetLineAxis(i), axes[size_t(kind)][size_t(i)]) << kind;
      double rgb[3];
      indicators.GetLineColor(i, rgb);
      EXPECT_EQ(rgb[axes[size_t(kind)][size_t(i)]], 1.0);
      EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 1.0);
      const double* sphere = indicators.GetSphereActor(2 * i)->GetProperty()->GetColor();
      EXPECT_EQ(sphere[0], rgb[0]);
      EXPECT_EQ(sphere[2], rgb[2]);
    }
  }
  EXPECT_EQ(Indicators(1).GetProps().size(), 14u);
}

TEST(SliceIndicators, HitTestHighlightAndPictures) {
  vltest::App();
  Indicators indicators(1);
  indicators.Place();
  int hotspot = 99;
  // Sphere radius is half the 20 pixel size: 10 pixels away misses, 9.99 hits.
  EXPECT_FALSE(indicators.HitTest(90, 100, hotspot));
  EXPECT_TRUE(indicators.HitTest(90.01, 100, hotspot));
  EXPECT_EQ(hotspot, 0);
  EXPECT_TRUE(indicators.HitTest(200, 185, hotspot));
  EXPECT_EQ(hotspot, 3);
  EXPECT_FALSE(indicators.HitTest(10, 10, hotspot));
  EXPECT_EQ(hotspot, -1);

  // Pictures 50 pixels inside each end, centred on their hotspots.
  const double* p0 = indicators.GetPicturePosition(0);
  const double* p3 = indicators.GetPicturePosition(3);
  EXPECT_EQ(p0[0], 150.0);
  EXPECT_EQ(p0[1], 100.0);
  EXPECT_EQ(p3[0], 200.0);
  EXPECT_EQ(p3[1], 130.0);
  const double half = indicators.GetPictureHalfSize();
  ASSERT_GT(half, 0.0) << "the hotspot picture is shipped";
  const double* at = indicators.GetTintedActor(0)->GetPosition();
  EXPECT_EQ(at[0], 150 - half);
  EXPECT_TRUE(indicators.HitTest(150 + half - 0.5, 100, hotspot));
  EXPECT_EQ(hotspot, 4);

  // Equal distance: the lower index wins.
  Indicators close(1);
  const double ends[4][3] = {{100, 100, 0}, {400, 100, 0}, {108, 100, 0}, {108, 400, 0}};
  for (int j = 0; j < 4; ++j) close.SetLineEnd(j, ends[j]);
  close.PlaceLine(0);
  close.PlaceLine(1);
  EXPECT_TRUE(close.HitTest(104, 100, hotspot));
  EXPECT_EQ(hotspot, 0);
  EXPECT_TRUE(close.HitTest(105, 100, hotspot));
  EXPECT_EQ(hotspot, 2) << "the nearer wins";

  // A short line puts its pictures past each other, still placed.
  Indicators shortLine(1);
  const double a[3] = {100, 100, 0}, b[3] = {160, 100, 0};
  shortLine.SetLineEnd(0, a);
  shortLine.SetLineEnd(1, b);
  shortLine.PlaceLine(0);
  EXPECT_EQ(shortLine.GetPicturePosition(0)[0], 150.0);
  EXPECT_EQ(shortLine.GetPicturePosition(1)[0], 110.0);

  // Highlight: spheres turn white, pictures show their white copy; reset restores.
  indicators.Highlight(1);
  EXPECT_EQ(indicators.GetSphereActor(1)->GetProperty()->GetColor()[1], 1.0);
  indicators.Highlight(6);
  EXPECT_FALSE(indicators.GetTintedActor(2)->GetVisibility());
  indicators.ResetHighlight();
  EXPECT_EQ(indicators.GetSphereActor(1)->GetProperty()->GetColor()[1], 0.0);
  EXPECT_TRUE(indicators.GetTintedActor(2)->GetVisibility());

  // Tinted pictures: the line colour, alpha capped at 64, transparent pixels kept.
  vtkImageData* tinted = indicators.GetTintedPicture(1);
  int dims[3];
  tinted->GetDimensions(dims);
  int transparent = 0, shown = 0;
  for (int y = 0; y < dims[1]; ++y)
    for (int x = 0; x < dims[0]; ++x) {
      const auto* px = static_cast<unsigned char*>(tinted->GetScalarPointer(x, y, 0));
      if (px[3] == 0) {
        ++transparent;
        continue;
      }
      ++shown;
      EXPECT_EQ(px[0], 0);
      EXPECT_EQ(px[2], 255);
      EXPECT_LE(px[3], 64);
    }
  EXPECT_GT(transparent, 0);
  EXPECT_GT(shown, 0);

  // Without pictures only the spheres can be hit, and picture highlights do nothing.
  indicators.DisablePictures();
  EXPECT_FALSE(indicators.HitTest(150, 100, hotspot));
  indicators.Highlight(4);
  EXPECT_FALSE(indicators.GetPictureActor(0)->GetVisibility());
  indicators.ResetHighlight();
  EXPECT_FALSE(indicators.GetTintedActor(0)->GetVisibility());
}
