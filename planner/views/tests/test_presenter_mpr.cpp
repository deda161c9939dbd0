// The plane and panoramic presenters on the test volume: view set-up by image type, the
// coordinate chain through the real plane provider, image records and the slab camera.

#include "CXml.h"
#include "TCPRPresenter.h"
#include "TCPRProvider.h"
#include "TMPRPresenter.h"
#include "TMPRProvider.h"
#include "TestSupport.h"
#include "ViewTestVolume.h"

#include <QPixmap>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using vltest::ViewVolume;

std::unique_ptr<TMPRPresenter> MakeView(int type, int w, int h) {
  auto p = std::make_unique<TMPRPresenter>(type, nullptr);
  p->SetImageType(type);
  p->Resize(w, h);
  return p;
}

void ExpectAxes(const T2DProvider& p, const double n[3], const double y[3], const double x[3]) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(p.GetFrameNormal()[i], n[i], 1e-12) << i;
    EXPECT_NEAR(p.GetFrameYAxis()[i], y[i], 1e-12) << i;
    EXPECT_NEAR(p.GetFrameXAxis()[i], x[i], 1e-12) << i;
  }
}

TEST(TMPRPresenter, ImageTypesSetPlaneColourAndLetters) {
  ViewVolume volume;
  vltest::MessageRecorder messages;  // the 3D picture has no 3D view here
  struct Case {
    int type;
    double n[3], y[3], x[3];
    QColor colour;
    const char* letters;
    int filterMode;
  } cases[] = {
      {AXIAL, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, QColor(255, 0, 0), "APRL", FILTER_MPR},
      {CORONAL, {0, 1, 0}, {0, 0, -1}, {1, 0, 0}, QColor(0, 255, 0), "SIRL", FILTER_MPR},
      {SAGITTAL, {1, 0, 0}, {0, 0, -1}, {0, -1, 0}, QColor(0, 0, 255), "SIPA", FILTER_MPR},
      {IMAGE_3D, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, QColor(255, 0, 0), "APRL", FILTER_CAP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Start from another plane so that the set-up visibly changes it.
    TMPRPresenter p(c.type == SAGITTAL ? AXIAL : SAGITTAL, nullptr);
    const double origin[3] = {7, 6, 4.5};
    p.GetProvider()->SetOrigin(origin);
    p.SetImageType(c.type);
    EXPECT_EQ(p.GetImageType(), c.type);
    EXPECT_EQ(p.GetProvider()->GetImageType(), c.type);
    ExpectAxes(*p.GetProvider(), c.n, c.y, c.x);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(p.GetProvider()->GetReferenceNormal()[i], c.n[i], 1e-12);
      EXPECT_NEAR(p.GetProvider()->GetOrigin()[i], origin[i], 1e-12);  // through the current origin
      EXPECT_NEAR(p.GetCurrentPoint()[i], origin[i], 1e-12);
    }
    EXPECT_EQ(p.GetColour(), c.colour);
    EXPECT_EQ(p.GetProvider()->GetFilterMode(), c.filterMode);
    EXPECT_EQ(p.GetOrientationLabels(), QString::fromLatin1(c.letters));
  }
}

TEST(TMPRPresenter, CrossSectionTypeKeepsThePlaneSetFromOutside) {
  ViewVolume volume;
  TMPRPresenter p(AXIAL, nullptr);
  const double origin[3] = {10, 10, 6}, n[3] = {0.6, 0.8, 0}, y[3] = {0, 0, -1}, x[3] = {0.8, -0.6, 0};
  p.GetProvider()->SetFrame(origin, n, y, x);
  p.SetColour(QColor(1, 2, 3));
  p.SetImageType(CROSS_SECTION);
  EXPECT_EQ(p.GetImageType(), CROSS_SECTION);
  ExpectAxes(*p.GetProvider(), n, y, x);
  EXPECT_EQ(p.GetColour(), QColor(1, 2, 3));
  // No panoramic curve known: the cross-section letters are empty.
  EXPECT_TRUE(p.GetCrossSectionLabels().isEmpty());
  // With one, the side of the arch ends decides between "BL" and "LB".
  p.SetPanoramicCurveQuery([](double first[3], double last[3]) {
    const double a[3] = {30, 0, 6}, b[3] = {30, 20, 6};
    std::copy(a, a + 3, first);
    std::copy(b, b + 3, last);
    return true;
  });
  EXPECT_EQ(p.GetCrossSectionLabels(), QStringLiteral("  BL"));  // ends at +x of the origin, X axis +x
  p.SetPanoramicCurveQuery([](double*, double*) { return false; });  // not a dental curve
  EXPECT_TRUE(p.GetCrossSectionLabels().isEmpty());
}

TEST(TMPRPresenter, ChainRoundTripsThroughTheModel) {
  ViewVolume volume;
  struct Case {
    int type;
    double zoom, cx, cy;
  } cases[] = {{AXIAL, 0.25, 12, 9}, {AXIAL, 1.7, -3.2, 40}, {CORONAL, 0.4, 5.5, 2.25}, {SAGITTAL, 0.9, 30, -7}};
  const double widgetPoints[][2] = {{0, 0}, {17, 133}, {199.5, 0.25}, {-30, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " zoom " << c.zoom);
    auto p = MakeView(c.type, 200, 150);
    p->SetZoom(c.zoom);
    const double centre[2] = {c.cx, c.cy};
    p->SetCentre(centre);
    for (const auto& w : widgetPoints) {
      // widget -> image -> world -> image -> widget
      double image[2], world[3], image2[2], w2[2];
      p->ScreenToImage(w, image);
      p->ImageToWorld(image, world);
      p->WorldToImage(world, image2);
      EXPECT_NEAR(image2[0], image[0], 1e-9);
      EXPECT_NEAR(image2[1], image[1], 1e-9);
      p->ImageToScreen(image2, w2);
      EXPECT_NEAR(w2[0], w[0], 1e-9);
      EXPECT_NEAR(w2[1], w[1], 1e-9);
      // world -> widget -> world stays on the plane point
      double world2[3];
      p->WorldToScreen(world, w2);
      p->ScreenToWorld(w2, world2);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(world2[i], world[i], 1e-9);
    }
  }
}

TEST(TMPRPresenter, FollowingThePointKeepsItStillWhenThePlaneTurns) {
  ViewVolume volume;
  auto p = MakeView(AXIAL, 120, 100);
  p->SetZoom(0.5);
  double origin[3];
  ViewVolume::Model(10, 8, 4, origin);
  p->SetOrigin(origin);
  p->UpdateProvider();
  p->SetCurrentPoint(origin);
  double before[2];
  p->WorldToScreen(origin, before);
  // The same plane with its in-plane axes swapped: the point's image position changes.
  const double n[3] = {0, 0, -1}, y[3] = {1, 0, 0}, x[3] = {0, 1, 0};
  p->GetProvider()->SetFrame(origin, n, y, x);
  p->UpdateProvider();
  double moved[2];
  p->WorldToScreen(origin, moved);
  EXPECT_GT(std::hypot(moved[0] - before[0], moved[1] - before[1]), 1);
  p->FollowCurrentPoint();
  double after[2];
  p->WorldToScreen(origin, after);
  EXPECT_NEAR(after[0], before[0], 1e-9);
  EXPECT_NEAR(after[1], before[1], 1e-9);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(p->GetCurrentPoint()[i], p->GetProvider()->GetOrigin()[i], 1e-12);

  // A pan moves the content and makes the provider's origin the followed point again.
  p->Pan(8, -6);
  p->WorldToScreen(origin, moved);
  EXPECT_NEAR(moved[0], after[0] + 8, 1e-9);
  EXPECT_NEAR(moved[1], after[1] - 6, 1e-9);
  double image[2];
  p->WorldToImage(p->GetCurrentPoint(), image);
  EXPECT_NEAR(p->GetCurrentPointImage()[0], image[0], 1e-12);
  EXPECT_FALSE(p->Update());  // a plain slice needs no slab update
}

TEST(TMPRPresenter, FitPixelsPerMmAndDrawRects) {
  ViewVolume volume;
  auto p = MakeView(CORONAL, 100, 40);  // image 24 x 18: the height decides
  EXPECT_NEAR(p->GetZoom(), 18.0 / 40.0, 1e-12);
  EXPECT_NEAR(p->GetPixelsPerMm(), (40.0 / 18.0) / 0.2, 1e-9);
  p->ZoomToMillimetres(10);  // 50 model units across the 40 pixel side
  EXPECT_NEAR(p->GetZoom(), 50.0 / 40.0, 1e-12);
  double size[2];
  p->GetSourceSize(size);
  EXPECT_NEAR(size[0], 125, 1e-9);
  EXPECT_NEAR(size[1], 50, 1e-9);
  QRect source, target;
  p->GetDrawRects(source, target);
  EXPECT_EQ(source, p->GetVisibleRect().toRect());
  EXPECT_EQ(target, p->GetTargetRect().toRect());
  EXPECT_EQ(source, QRect(0, 0, 24, 18));
  EXPECT_TRUE(QRectF(p->GetWidgetRect()).contains(QRectF(target)));
}

TEST(TMPRPresenter, SlabCameraOnlyInSlabModes) {
  ViewVolume volume;
  vltest::MessageRecorder messages;  // no slab renderer here
  auto p = MakeView(AXIAL, 120, 80);
  auto* provider = p->GetMPRProvider();
  p->PrepareProvider();
  EXPECT_EQ(provider->GetRenderScale(), 0);  // plain slice: untouched

  provider->StoreFilterMode(FILTER_MIP);
  p->SetZoom(0.5);
  p->PrepareProvider();
  // The height of the view in model units plus one slice, and the model point under the widget
  // centre half a slice down.
  const double top[2] = {0, 0}, bottom[2] = {0, 79}, middle[2] = {60, 40};
  double p0[3], p1[3], c[3];
  p->ScreenToWorld(top, p0);
  p->ScreenToWorld(bottom, p1);
  p->ScreenToWorld(middle, c);
  p1[2] += 1.5;
  const double length = std::sqrt((p1[0] - p0[0]) * (p1[0] - p0[0]) + (p1[1] - p0[1]) * (p1[1] - p0[1]) +
                                  (p1[2] - p0[2]) * (p1[2] - p0[2]));
  EXPECT_NEAR(provider->GetRenderScale(), length, 1e-9);
  EXPECT_NEAR(provider->GetRenderCentre()[0], c[0], 1e-9);
  EXPECT_NEAR(provider->GetRenderCentre()[2], c[2] - 0.75, 1e-9);
  // A slab image already matches the widget: both draw rectangles are the whole image.
  QRect source, target;
  p->Render();
  if (p->GetImage()) {
    p->GetDrawRects(source, target);
    EXPECT_EQ(source, QRect(0, 0, p->GetImage()->width(), p->GetImage()->height()));
    EXPECT_EQ(target, source);
  }
}

TEST(TMPRPresenter, InitReplacesTheProvider) {
  ViewVolume volume;
  auto p = MakeView(AXIAL, 100, 100);
  p->SetZoom(0.3);
  p->SetExtraValue(0.7);
  const T2DProvider* before = p->GetProvider();
  p->Init();
  EXPECT_NE(p->GetProvider(), nullptr);
  EXPECT_NE(p->GetProvider(), before);
  EXPECT_EQ(p->GetZoom(), 1.0);
  EXPECT_EQ(p->GetExtraValue(), 0.0);
  EXPECT_EQ(p->GetImage(), nullptr);  // the old provider's image went with it
}

TEST(TPresenterImageRecord, RecordsAreNumberedOnAndCarryTypeLabelsAndPixels) {
  ViewVolume volume;
  vltest::App();
  auto p = MakeView(AXIAL, 100, 100);
  CXml store;
  p->SaveImage(&store, QStringLiteral("R::"));
  p->SaveImage(&store, QStringLiteral("R::"));
  int count = 0;
  store.GetIntData(QStringLiteral("R::IMAGE_COUNT"), count);
  EXPECT_EQ(count, 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const QString key = QStringLiteral("R::IMAGE_%1::").arg(i);
    QString text;
    store.GetStringData(key + "IMAGE_TYPE", text);
    EXPECT_EQ(text, QStringLiteral("AXIAL"));
    int refs = -1;
    store.GetIntData(key + "IMAGE_REFERENCES::REFERENCE_COUNT", refs);
    EXPECT_EQ(refs, 0);
    const char* labels[] = {"TOP_LABEL", "BOTTOM_LABEL", "LEFT_LABEL", "RIGHT_LABEL"};
    const char* expected[] = {"A", "P", "R", "L"};
    for (int k = 0; k < 4; ++k) {
      store.GetStringData(key + "AXIS_LABELS::" + labels[k], text);
      EXPECT_EQ(text, QString::fromLatin1(expected[k]));
    }
    const char* raw = nullptr;
    unsigned length = 0;
    ASSERT_EQ(store.GetBinaryData(key + "RAW_DATA", raw, length), 0);
    EXPECT_EQ(length, 2u * 24u * 20u);
    EXPECT_TRUE(store.HasTag(key + "FILTER_TYPE"));  // the provider's keys
  }

  // A damaged count starts over at 0 instead of writing IMAGE_-1.
  CXml damaged;
  damaged.SetIntData("R::IMAGE_COUNT", -4);
  p->SaveImage(&damaged, QStringLiteral("R::"));
  EXPECT_TRUE(damaged.HasTag(QStringLiteral("R::IMAGE_0::IMAGE_TYPE")));

  // A cross section stores its visible pixels and their size.
  TMPRPresenter cross(AXIAL, nullptr);
  cross.SetImageType(CROSS_SECTION);
  cross.Resize(40, 40);
  cross.SetZoom(0.25);  // shows 10 x 10 image pixels
  CXml crossStore;
  cross.SaveImage(&crossStore, QString());
  QString type;
  crossStore.GetStringData(QStringLiteral("IMAGE_0::IMAGE_TYPE"), type);
  EXPECT_EQ(type, QStringLiteral("CROSS_SECTION"));
  QString top;
  crossStore.GetStringData(QStringLiteral("IMAGE_0::AXIS_LABELS::TOP_LABEL"), top);
  EXPECT_EQ(top, QStringLiteral("A"));  // no panoramic curve: the orientation letters
  double dimension[2] = {0, 0};
  ASSERT_EQ(crossStore.GetDoubleArrayData(QStringLiteral("IMAGE_0::IMAGE_DIMENSION"), dimension, 2), 0);
  EXPECT_NEAR(dimension[0], 10, 1e-9);
  EXPECT_NEAR(dimension[1], 10, 1e-9);
  QPixmap pixels;
  ASSERT_EQ(crossStore.GetPixmapData(QStringLiteral("IMAGE_0::QIMAGE"), pixels), 0);
  EXPECT_EQ(pixels.size(), QSize(10, 10));
  // Panned off the image: no pixels rather than the whole image.
  cross.SetPan(-500, -500);
  CXml offStore;
  cross.SaveImage(&offStore, QString());
  EXPECT_FALSE(offStore.HasTag(QStringLiteral("IMAGE_0::QIMAGE")));
  ASSERT_EQ(offStore.GetDoubleArrayData(QStringLiteral("IMAGE_0::IMAGE_DIMENSION"), dimension, 2), 0);
  EXPECT_EQ(dimension[0], 0);

  // The image record reads back into the provider.
  TMPRPresenter reader(CORONAL, nullptr);
  reader.LoadImage(&store, QStringLiteral("R::IMAGE_0::"));
  const double n[3] = {0, 0, 1}, y[3] = {0, 1, 0}, x[3] = {1, 0, 0};
  ExpectAxes(*reader.GetProvider(), n, y, x);
}

TEST(TCPRPresenter, GreenOnlyForThePanoramicType) {
  ViewVolume volume;
  vltest::MessageRecorder messages;
  for (int type : {CPR, CROSS_SECTION, AXIAL}) {
    SCOPED_TRACE(type);
    TCPRPresenter p(type, nullptr);
    ASSERT_NE(p.GetCPRProvider(), nullptr);
    p.SetImageType(type);
    EXPECT_EQ(p.GetImageType(), type);
    EXPECT_EQ(p.GetColour(), type == CPR ? QColor(0, 255, 0) : QColor(255, 0, 0));
    // Without a curve there is no image, and sizing or fitting change nothing.
    p.Resize(200, 100);
    p.FitToWindow();
    EXPECT_EQ(p.GetZoom(), 1.0);
    EXPECT_FALSE(p.HasImage());
    const T2DProvider* before = p.GetProvider();
    p.Init();
    EXPECT_NE(p.GetProvider(), before);
  }
}

}  // namespace
