// A mesh object's section drawn into a 2D view: the outline on the view, the alpha of its colour,
// and the byte mask of the section's outlines.

#include "../../tests/ViewTestVolume.h"
#include "SectionTestSupport.h"
#include "TBitmap.h"
#include "TCPRPresenter.h"
#include "TCPRProvider.h"
#include "TMPRProvider.h"
#include "TPresenter2D.h"
#include "TWidget2D.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <vtkAppendPolyData.h>

#include <cmath>

namespace {

using vltest::ViewVolume;

// A drawn pixel of the section (magenta, also where smoothing blends it into the grey slice).
bool IsSectionPixel(const QColor& c) { return c.red() - c.green() > 60 && c.blue() - c.green() > 60; }

}  // namespace

TEST(TPolyObjectVTKSectionDrawing, SphereCutThroughItsCentreIsACircleOfItsRadiusOnTheView) {
  ViewVolume volume;
  auto view = meshtest::PlaneView(6);
  auto sphere = meshtest::Object(meshtest::Sphere(6, 96), 12, 10, 6);
  QColor colour(255, 0, 255);
  ASSERT_EQ(sphere->DrawSection(view.get(), colour, 2, 1), 1);
  EXPECT_EQ(colour.alpha(), 255);
  const QImage shown = view->GetBitmap()->toImage();
  const double centre[3] = {12, 10, 6}, rim[3] = {18, 10, 6};
  double c[2], r[2];
  view->WorldToScreen(centre, c);
  view->WorldToScreen(rim, r);
  const double radius = std::hypot(r[0] - c[0], r[1] - c[1]);
  ASSERT_GT(radius, 20);  // 6 model units at 4 pixels each
  int drawn = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      if (!IsSectionPixel(shown.pixelColor(x, y))) continue;
      ++drawn;
      EXPECT_NEAR(std::hypot(x + 0.5 - c[0], y + 0.5 - c[1]), radius, 2.0) << x << "," << y;
    }
  // The whole circle is there: every direction meets a drawn pixel near the radius.
  for (int k = 0; k < 72; ++k) {
    const double a = k * 2 * M_PI / 72;
    bool hit = false;
    for (double d = radius - 2; d <= radius + 2 && !hit; d += 0.5) {
      const int x = static_cast<int>(std::floor(c[0] + d * std::cos(a)));
      const int y = static_cast<int>(std::floor(c[1] + d * std::sin(a)));
      hit = shown.valid(x, y) && IsSectionPixel(shown.pixelColor(x, y));
    }
    EXPECT_TRUE(hit) << "direction " << k;
  }
  EXPECT_GT(drawn, 2 * M_PI * radius * 0.8);
}

TEST(TPolyObjectVTKSectionDrawing, SectionAlphaFollowsOpacityAndViewsWithoutImageDrawNothing) {
  ViewVolume volume;
  auto view = meshtest::PlaneView(6);
  TWidget2D bare;
  auto sphere = meshtest::Object(meshtest::Sphere(6), 12, 10, 6);
  struct Case {
    int opacity, opaque;
    TWidget2D* widget;
    int result, alpha;
  };
  const Case cases[] = {{100, 0, view.get(), 1, 100}, {50, 0, view.get(), 1, 50}, {50, 1, view.get(), 1, 255},
                        {29, 0, view.get(), 1, 28},   {50, 0, &bare, 0, 50},      {80, 1, nullptr, 0, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "opacity " << c.opacity << " opaque " << c.opaque);
    sphere->SetOpacityPercent(c.opacity);
    QColor colour(255, 0, 255);
    EXPECT_EQ(sphere->DrawSection(c.widget, colour, 1, c.opaque), c.result);
    EXPECT_EQ(colour.alpha(), c.alpha);
  }
}

TEST(TPolyObjectVTKSectionDrawing, MaskLinesAreDigitalLinesInsideTheMask) {
  ViewVolume volume;
  auto view = meshtest::PlaneView(6);
  auto sphere = meshtest::Object(meshtest::Sphere(6), 12, 10, 6);
  // A thin plane's section is lines: the mask is made, sized to the target rectangle, and empty.
  ASSERT_EQ(sphere->BuildSliceMask(view.get(), 1), 1);
  QRect source, target;
  view->GetPresenter()->GetDrawRects(source, target);
  EXPECT_EQ(sphere->GetSliceMaskColumns(), target.right() + 1);
  EXPECT_EQ(sphere->GetSliceMaskRows(), target.bottom() + 1);
  auto count = [&] {
    int n = 0;
    for (int x = 0; x < sphere->GetSliceMaskColumns(); ++x)
      for (int y = 0; y < sphere->GetSliceMaskRows(); ++y) n += sphere->GetSliceMaskValue(x, y) != 0;
    return n;
  };
  EXPECT_EQ(count(), 0);

  struct Case {
    double a[2], b[2];
    int pixels;
    int checkX, checkY;  // one pixel that must be set
  };
  const Case cases[] = {
      {{3.9, 2.2}, {3.1, 2.8}, 1, 3, 2},   // same pixel after truncation
      {{0, 0}, {4, 0}, 5, 4, 0},           // horizontal, both ends
      {{10, 10}, {6, 12}, 5, 6, 12},       // shallow, leftwards: rows 10, 11, 11, 12, 12
      {{20, 5}, {22, 1}, 5, 22, 1},        // steep, upwards
      {{-5, -5}, {2, 2}, 3, 2, 2},         // parts outside the mask are dropped, not written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a[0] << "," << c.a[1] << " -> " << c.b[0] << "," << c.b[1]);
    sphere->BuildSliceMask(view.get(), 1);
    sphere->MaskLine(c.a, c.b, 7);
    EXPECT_EQ(count(), c.pixels);
    EXPECT_EQ(sphere->GetSliceMaskValue(c.checkX, c.checkY), 7);
  }

  // A marked pixel is stamped opaquely into the overlay at the image pixel under it.
  sphere->BuildSliceMask(view.get(), 1);
  const double centre[3] = {12, 10, 6};
  double s[2];
  view->WorldToScreen(centre, s);
  const double a[2] = {s[0], s[1]};
  sphere->MaskLine(a, a, 1);
  view->PrepareOverlayImage();
  ASSERT_EQ(sphere->ApplySliceMask(view.get(), QColor(1, 2, 3, 10)), 1);
  EXPECT_EQ(view->GetOverlayImage()->pixel(12, 10), qRgba(1, 2, 3, 255));
  EXPECT_EQ(view->GetOverlayImage()->pixel(5, 5), 0u);
}

TEST(TPolyObjectVTKSectionDrawing, SlabViewMasksTheOutlinesOfTheSlabPartInsideTheTarget) {
  ViewVolume volume;
  auto view = meshtest::PlaneView(6);
  // A slab (the provider's thickness, one slice) about z = 6.  Without the slab renderer the
  // view keeps its plane image, so the target rectangle is that image's 24 x 20 pixels at the
  // widget's top left.
  view->GetProvider()->StoreFilterMode(1);
  ASSERT_NEAR(view->GetProvider()->GetSliceStep(), 1.5, 1e-9);
  QRect source, target;
  view->GetPresenter()->GetDrawRects(source, target);
  ASSERT_EQ(target, QRect(0, 0, 24, 20));
  // A sphere through the slab centred under widget pixel (12, 10): a band of radius 1.5 model
  // units, 6 pixels.  A second one beyond the target leaves no mark.
  double centre[3];
  view->ScreenToWorld(12, 10, centre);
  centre[2] = 6;
  vtkNew<vtkAppendPolyData> both;
  both->AddInputData(meshtest::Sphere(1.5));
  auto far = meshtest::Sphere(1.5);
  for (vtkIdType i = 0; i < far->GetNumberOfPoints(); ++i) {
    double p[3];
    far->GetPoint(i, p);
    p[0] += 12;
    far->GetPoints()->SetPoint(i, p);
  }
  both->AddInputData(far);
  both->Update();
  auto spheres = meshtest::Object(both->GetOutput(), centre[0], centre[1], centre[2]);
  ASSERT_NE(spheres->GetViewSection(view.get()), nullptr);
  EXPECT_GT(spheres->GetViewSection(view.get())->GetNumberOfPolys(), 0);
  ASSERT_EQ(spheres->BuildSliceMask(view.get(), 1), 1);
  double c[2];
  view->WorldToScreen(centre, c);
  int marked = 0;
  for (int x = 0; x < spheres->GetSliceMaskColumns(); ++x)
    for (int y = 0; y < spheres->GetSliceMaskRows(); ++y) {
      if (!spheres->GetSliceMaskValue(x, y)) continue;
      ++marked;
      EXPECT_NEAR(std::hypot(x + 0.5 - c[0], y + 0.5 - c[1]), 6, 1.5) << x << "," << y;
    }
  EXPECT_GT(marked, 2 * M_PI * 6 * 0.8);
}

TEST(TPolyObjectVTKSectionDrawing, PanoramicViewProjectsTheCutIntoTheImage) {
  ViewVolume volume;
  vltest::App();
  // A straight curve along y at x = 12, z = 9: the panoramic surface is the plane x = 12, and a
  // sphere of radius 5 centred on it shows as a circle of radius 5 in the image.
  auto curve = meshtest::Curve({12, 0, 9, 12, 5, 9, 12, 10, 9, 12, 15, 9, 12, 20, 9});
  auto presenter = std::make_unique<TCPRPresenter>(CPR, volume.Get());
  presenter->GetCPRProvider()->SetCurveSource(curve.get());
  presenter->GetCPRProvider()->SetProvider();
  TWidget2D view;
  view.resize(200, 160);
  view.SetPresenter(std::move(presenter));
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.Draw(0);
  ASSERT_TRUE(view.HasImage());
  ASSERT_EQ(view.GetImageType(), CPR);

  auto sphere = meshtest::Object(meshtest::Sphere(5), 12, 10, 9);
  QColor colour(255, 0, 255);
  ASSERT_EQ(sphere->DrawSection(&view, colour, 2, 1), 1);
  EXPECT_FALSE(sphere->AreCPRSegmentsPolylines());
  ASSERT_GT(sphere->GetCPRSegmentCount(), 40);
  const double centre[3] = {12, 10, 9};
  double c[2];
  auto* provider = dynamic_cast<TCPRProvider*>(view.GetProvider());
  ASSERT_NE(provider, nullptr);
  provider->WorldToImageNearest(centre, c);
  for (const QPointF& p : sphere->GetCPRSegments()) EXPECT_NEAR(std::hypot(p.x() - c[0], p.y() - c[1]), 5, 0.6);
  // Point pairs are drawn but leave the mask empty.
  ASSERT_EQ(sphere->BuildSliceMask(&view, 1), 1);
  int marked = 0;
  for (int x = 0; x < sphere->GetSliceMaskColumns(); ++x)
    for (int y = 0; y < sphere->GetSliceMaskRows(); ++y) marked += sphere->GetSliceMaskValue(x, y) != 0;
  EXPECT_EQ(marked, 0);
  // Moving the sphere gives a new cut, projected again.
  const double moved[3] = {12, 12, 9};
  sphere->SetPosition(moved);
  ASSERT_EQ(sphere->DrawSection(&view, colour, 2, 1), 1);
  const double newCentre[3] = {12, 12, 9};
  provider->WorldToImageNearest(newCentre, c);
  for (const QPointF& p : sphere->GetCPRSegments()) EXPECT_NEAR(std::hypot(p.x() - c[0], p.y() - c[1]), 5, 0.6);
}
