// Zoom, view rectangles, coordinate chain, bookmarks and the older interface of the 2D presenter.

#include "CXml.h"
#include "GlobalSettings.h"
#include "T2DProvider.h"
#include "TMPRProvider.h"
#include "TPresenter2D.h"
#include "TWindowLevelMap.h"
#include "TestSupport.h"
#include "ViewTestVolume.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

using vltest::ViewVolume;

// A provider of a given image size whose image plane is the model plane z = 0 (image x = model
// x, image y = model y), with settable axes for the orientation letters.
class FakeProvider : public T2DProvider {
 public:
  // A QImage with a zero side is null, so the picture is at least 1 x 1 while width and height
  // keep the size asked for. That lets Make(0, 0) stand for a provider without an image.
  FakeProvider(int w, int h) : picture(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32) {
    width = w;
    height = h;
    picture.fill(Qt::gray);
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, n[3] = {0, 0, 1};
    SetAxesDirect(n, y, x);
  }
  // The order is normal, y, x, and all three have the same type, so swapped arguments compile
  // without a warning. The values go in as given, without normalising, which lets a test pass axes
  // that are not unit vectors.
  void SetAxesDirect(const double n[3], const double y[3], const double x[3]) {
    std::copy(n, n + 3, normal);
    std::copy(y, y + 3, yAxis);
    std::copy(x, x + 3, xAxis);
  }
  void SetReferenceAxes(const double y[3], const double x[3]) {
    std::copy(y, y + 3, referenceYAxis);
    std::copy(x, x + 3, referenceXAxis);
  }
  void SetProvider() override { ++refreshes; }
  // The provider keeps ownership of the picture; null is its answer for an image with an empty
  // side.
  QImage* GetImage() override { return width > 0 && height > 0 ? &picture : nullptr; }
  void WorldToImage(const double p[3], double out[2]) override {
    out[0] = p[0];
    out[1] = p[1];
  }
  // Model z comes back as 0, so a round trip from model to image and back holds only for points on
  // the plane z = 0.
  void ImageToWorld(const double in[2], double out[3]) override {
    out[0] = in[0];
    out[1] = in[1];
    out[2] = 0;
  }
  int refreshes = 0;

 private:
  QImage picture;
};

// The presenter owns the provider, and the raw pointer only borrows it: it is valid as long as the
// presenter lives. Moving a Fixture keeps it valid, because the provider itself stays where it is
// on the heap.
struct Fixture {
  FakeProvider* provider = nullptr;
  std::unique_ptr<TPresenter2D> presenter;
};

// The raw pointer has to be taken before the move, which leaves the unique_ptr empty. No Resize
// happens here, so each test picks its own first sizing, the one that fits the image.
Fixture Make(int imageW, int imageH, int type = 0) {
  auto provider = std::make_unique<FakeProvider>(imageW, imageH);
  provider->SetImageType(type);
  Fixture f;
  f.provider = provider.get();
  f.presenter = std::make_unique<TPresenter2D>(std::move(provider));
  return f;
}

// The invariants every zoom or pan keeps.
void ExpectInvariants(const TPresenter2D& p) {
  // Zoom counts image pixels per widget pixel, so a larger zoom shows a smaller picture: at zoom 2
  // a widget 400 wide shows 800 image pixels.
  const QRectF& s = p.GetSourceRect();
  EXPECT_NEAR(s.width(), p.GetZoom() * p.GetWidgetRect().width(), 1e-9);
  EXPECT_NEAR(s.height(), p.GetZoom() * p.GetWidgetRect().height(), 1e-9);
  double c[2];
  p.GetCentre(c);
  // The centre and the source rectangle describe the same view, so code that changes one has to
  // bring the other along.
  EXPECT_NEAR(c[0], s.x() + 0.5 * s.width(), 1e-9);
  EXPECT_NEAR(c[1], s.y() + 0.5 * s.height(), 1e-9);
  EXPECT_TRUE(std::isfinite(p.GetZoom()) && p.GetZoom() > 0);
}

// The fit zoom is the larger of image / widget over the two sides. For 400 x 400 in 800 x 600 that
// is max(0.5, 0.667) = 2/3; the source is then 533.3 wide and starts at 200 - 266.7 = -66.7.
TEST(TPresenter2D, FirstSizingFitsAndRecentresOnTheIntegerImageCentre) {
  struct Case {
    int imageW, imageH, widgetW, widgetH;
    double zoom, sourceX, sourceY, centreX, centreY;
  } cases[] = {
      {400, 400, 800, 600, 2.0 / 3.0, 200 - 800 / 3.0, 0, 200, 200},
      {401, 400, 800, 600, 2.0 / 3.0, 200 - 800 / 3.0, 0, 200, 200},  // odd width: 200, not 200.5
      {400, 200, 100, 100, 4.0, 0, -100, 200, 100},                   // the width decides
      {300, 300, 300, 300, 1.0, 0, 0, 150, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.imageW << "x" << c.imageH << " in " << c.widgetW << "x" << c.widgetH);
    Fixture f = Make(c.imageW, c.imageH);
    f.presenter->Resize(c.widgetW, c.widgetH);
    EXPECT_NEAR(f.presenter->GetZoom(), c.zoom, 1e-12);
    EXPECT_NEAR(f.presenter->GetSourceRect().x(), c.sourceX, 1e-9);
    EXPECT_NEAR(f.presenter->GetSourceRect().y(), c.sourceY, 1e-9);
    double centre[2];
    f.presenter->GetCentre(centre);
    // The comparison is exact on purpose: the centre is a whole number, and a tolerance is not
    // needed to tell 200 from 200.5.
    EXPECT_EQ(centre[0], c.centreX);
    EXPECT_EQ(centre[1], c.centreY);
    EXPECT_TRUE(f.presenter->HasImage());  // the first sizing renders
    EXPECT_EQ(f.presenter->GetImageRect(), QRectF(0, 0, c.imageW, c.imageH));
    ExpectInvariants(*f.presenter);
  }
}

// The source starts at x = -66.67, which floors to -67. Image x 0 therefore lands at 67 / (2/3) =
// 100.5 in the widget, where the unfloored origin would give 100. Drawing and mouse conversion
// must share the floored origin, or clicks miss the drawn pixel by part of a source pixel.
TEST(TPresenter2D, ImagePixelZeroLandsBehindTheFlooredSourceOrigin) {
  Fixture f = Make(400, 400);
  f.presenter->Resize(800, 600);
  EXPECT_EQ(f.presenter->GetSourcePixels().left(), -67);
  const double zero[2] = {0, 0};
  double s[2];
  f.presenter->ImageToScreen(zero, s);
  EXPECT_NEAR(s[0], 100.5, 1e-9);
  EXPECT_NEAR(s[1], 0, 1e-9);
  // The drawing agrees: the visible part is the whole image, drawn from widget x 100.5.
  EXPECT_NEAR(f.presenter->GetVisibleRect().x(), 0, 1e-12);
  EXPECT_NEAR(f.presenter->GetVisibleRect().width(), 400, 1e-9);
  EXPECT_NEAR(f.presenter->GetTargetRect().x(), 100.5, 1e-9);
  EXPECT_NEAR(f.presenter->GetTargetRect().width(), 600, 1e-9);
  QRect source, target;
  f.presenter->GetDrawRects(source, target);
  EXPECT_EQ(source, QRect(0, 0, 400, 400));
  EXPECT_EQ(target.width(), 600);
  // QRect takes two points as inclusive corners, so this is 799 x 600 pixels.
  EXPECT_EQ(f.presenter->GetTargetPixels(), QRect(QPoint(0, 0), QPoint(798, 599)));
}

// A later sizing divides the zoom by newHeight / oldHeight, limits that factor to 2 and then
// limits the result to the new fit zoom. From 800 x 300 the fitted zoom is max(0.5, 1.333); at
// height 900 it becomes 1.333 / 2 = 0.667, and the fit zoom max(0.5, 0.444) brings it down to 0.5.
// The centre stays put throughout.
TEST(TPresenter2D, LaterSizingsScaleTheZoomByTheHeight) {
  struct Case {
    int firstW, firstH;
    double zoomBefore;  // 0: the fitted zoom
    int nextW, nextH;
    double zoomAfter;
  } cases[] = {
      {100, 100, 1, 100, 300, 0.5},        // the factor is capped at 2: 1 / 2, not 1 / 3
      {800, 300, 0, 800, 900, 0.5},        // 1.333 / 2, clamped to the fit zoom 0.5
      {400, 300, 0, 400, 900, 1.0},        // it showed the whole width: it keeps doing so
      {400, 300, 3, 400, 900, 1.0},        // the same from a zoom beyond the fit
      {400, 400, 0, 400, 200, 2.0},        // shrinking doubles it: 1 / 0.5
      {400, 400, 0.5, 400, 400, 0.5},      // same size: unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.firstH << " -> " << c.nextH << " zoom " << c.zoomBefore);
    Fixture f = Make(400, 400);
    f.presenter->Resize(c.firstW, c.firstH);
    // This has to follow the first Resize, which fits the image and would replace a zoom set
    // earlier.
    if (c.zoomBefore > 0) f.presenter->SetZoom(c.zoomBefore);
    double before[2];
    f.presenter->GetCentre(before);
    f.presenter->Resize(c.nextW, c.nextH);
    EXPECT_NEAR(f.presenter->GetZoom(), c.zoomAfter, 1e-12);
    double after[2];
    f.presenter->GetCentre(after);
    EXPECT_NEAR(after[0], before[0], 1e-9);
    EXPECT_NEAR(after[1], before[1], 1e-9);
    ExpectInvariants(*f.presenter);
  }
}

// Sides of zero or less must not reach a division. While the widget is hidden the fit zoom reads
// as a neutral 1, and the kept zoom, here 400 / 100 = 4, still gives finite coordinates.
TEST(TPresenter2D, ZeroSizesNeverDivideByZero) {
  // A hidden widget (a side of 0) keeps the zoom; the next real size fits again.
  Fixture f = Make(400, 400);
  f.presenter->Resize(200, 100);
  const double zoom = f.presenter->GetZoom();
  for (auto size : {std::pair<int, int>{0, 100}, {200, 0}, {0, 0}, {-5, -5}}) {
    f.presenter->Resize(size.first, size.second);
    EXPECT_EQ(f.presenter->GetZoom(), zoom);
    EXPECT_EQ(f.presenter->GetFitZoom(), 1.0);
    const double w[2] = {10, 10};
    double img[2];
    f.presenter->ScreenToImage(w, img);
    EXPECT_TRUE(std::isfinite(img[0]) && std::isfinite(img[1]));
  }
  f.presenter->Resize(400, 400);
  EXPECT_NEAR(f.presenter->GetZoom(), 1.0, 1e-12);

  // An image of width 0 stops fitting, fitting in millimetres and the first sizing.
  Fixture empty = Make(0, 0);
  empty.presenter->Resize(300, 200);
  EXPECT_EQ(empty.presenter->GetZoom(), 1.0);
  EXPECT_EQ(empty.presenter->GetFitZoom(), 1.0);
  // SetZoom works without an image. The value 2 differs from the starting 1, so it would show if
  // either of the two fitting calls below changed the zoom.
  empty.presenter->SetZoom(2);
  empty.presenter->FitToWindow();
  empty.presenter->ZoomToMillimetres(10);
  EXPECT_EQ(empty.presenter->GetZoom(), 2.0);
  EXPECT_FALSE(empty.presenter->HasImage());

  // Zooms that are not positive numbers are refused everywhere.
  for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    f.presenter->SetZoom(bad);
    f.presenter->ZoomAroundCentre(bad);
    f.presenter->ZoomAt(bad, 5, 5);
    f.presenter->ZoomToMillimetres(bad);
    EXPECT_NEAR(f.presenter->GetZoom(), 1.0, 1e-12);
  }
}

// The lower limit 0.1 draws one image pixel as 10 widget pixels. The upper limit is the fit zoom,
// max(400 / 200, 400 / 100) = 4, so the wheel cannot shrink the image below a full fit. SetZoom
// does not apply that upper limit.
TEST(TPresenter2D, WheelZoomIsClampedBetweenTenPixelsAndTheFitZoom) {
  Fixture f = Make(400, 400);
  f.presenter->Resize(200, 100);  // fit zoom 4
  // A centre away from the image centre shows whether zooming quietly recentres the view.
  const double moved[2] = {150, 120};
  f.presenter->SetCentre(moved);
  struct Case {
    double asked, got;
  } cases[] = {{0.01, 0.1}, {0.1, 0.1}, {0.5, 0.5}, {3.99, 3.99}, {4.0, 4.0}, {10, 4.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    f.presenter->ZoomAroundCentre(c.asked);
    EXPECT_NEAR(f.presenter->GetZoom(), c.got, 1e-12);
    double centre[2];
    f.presenter->GetCentre(centre);
    EXPECT_EQ(centre[0], 150);
    EXPECT_EQ(centre[1], 120);
    ExpectInvariants(*f.presenter);
  }
}

// The preview is the zoom times 1 - percent / 100, with the factor held at 0.01 or more: 25 gives
// 2 * 0.75 = 1.5, and 250 would give -1.5 and so becomes 0.01. Each call starts from the real
// zoom, not from the preview before it, so repeated drag events do not add up.
TEST(TPresenter2D, PreviewZoomLeavesTheZoomAlone) {
  Fixture f = Make(400, 400);
  f.presenter->Resize(400, 400);
  f.presenter->SetZoom(2);
  struct Case {
    double percent, factor;
  } cases[] = {{-10, 1.1}, {25, 0.75}, {-100, 2.0}, {100, 0.01}, {250, 0.01}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    EXPECT_NEAR(f.presenter->SetPreviewZoom(c.percent), 2 * c.factor, 1e-6);  // single precision ratio
    EXPECT_GT(f.presenter->GetPreviewZoom(), 0);
    EXPECT_EQ(f.presenter->GetZoom(), 2);
  }
  // A change of 0 returns the real zoom but leaves the stored preview as it was, here 2 * 0.01
  // from the last row.
  const double last = f.presenter->GetPreviewZoom();
  EXPECT_EQ(f.presenter->SetPreviewZoom(0), 2);
  EXPECT_EQ(f.presenter->GetPreviewZoom(), last);
}

TEST(TPresenter2D, PanMovesTheContentWithTheMouse) {
  Fixture f = Make(400, 400);
  f.presenter->Resize(400, 400);
  f.presenter->SetZoom(2);
  // A copy is needed here; a reference could follow the presenter and already show the panned
  // rectangle.
  const QRectF before = f.presenter->GetSourceRect();
  const double p[2] = {100, 100};
  double s0[2], s1[2];
  f.presenter->ImageToScreen(p, s0);
  f.presenter->Pan(10, -4);
  // A drag is given in widget pixels and the source moves the other way, scaled by the zoom: 10 to
  // the right takes 10 * 2 = 20 image pixels off x. The origin goes from -200 to -220, both whole,
  // so flooring adds no jitter to the screen distances below.
  EXPECT_NEAR(f.presenter->GetSourceRect().x(), before.x() - 20, 1e-9);
  EXPECT_NEAR(f.presenter->GetSourceRect().y(), before.y() + 8, 1e-9);
  f.presenter->ImageToScreen(p, s1);
  EXPECT_NEAR(s1[0] - s0[0], 10, 1e-9);  // whole source pixels: exact
  EXPECT_NEAR(s1[1] - s0[1], -4, 1e-9);
  ExpectInvariants(*f.presenter);
}

// All conversions start from the floored source origin. With zoom 0.37 and centre x 12.3 the
// source starts at 12.3 - 46.25 = -33.95, which floors to -34, so widget x 17 is image x 6.29 - 34
// = -27.71. A cast to int would give -33 instead, because it cuts towards zero.
TEST(TPresenter2D, ChainFollowsTheFlooredSourceOrigin) {
  Fixture f = Make(400, 300);
  f.presenter->Resize(250, 170);
  struct Case {
    double zoom, cx, cy;
  } cases[] = {{1, 200, 150}, {0.37, 12.3, -7.9}, {2.5, 333.3, 10}, {0.1, 0, 0}};
  // The last point lies outside the 250 x 170 widget: conversions are not clamped, so they also
  // hold for a drag that leaves the window.
  const double widgetPoints[][2] = {{0, 0}, {17, 133}, {249.5, 0.25}, {-30, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom);
    f.presenter->SetZoom(c.zoom);
    const double centre[2] = {c.cx, c.cy};
    f.presenter->SetCentre(centre);
    const double x1 = std::floor(f.presenter->GetSourceRect().x());
    const double y1 = std::floor(f.presenter->GetSourceRect().y());
    EXPECT_EQ(f.presenter->GetSourcePixels().left(), static_cast<int>(x1));
    for (const auto& w : widgetPoints) {
      double image[2], world[3], back[2], again[2];
      f.presenter->ScreenToImage(w, image);
      EXPECT_NEAR(image[0], w[0] * c.zoom + x1, 1e-9);
      EXPECT_NEAR(image[1], w[1] * c.zoom + y1, 1e-9);
      f.presenter->ImageToWorld(image, world);
      f.presenter->WorldToImage(world, again);
      f.presenter->ImageToScreen(again, back);
      EXPECT_NEAR(back[0], w[0], 1e-9);
      EXPECT_NEAR(back[1], w[1], 1e-9);
    }
  }
}

// The flag forces the centring. Without it the view moves only when the followed point is outside
// the visible part, and the return value tells whether the view was centred.
TEST(TPresenter2D, CenterOnPointMovesOnlyForAPointOffScreen) {
  Fixture f = Make(400, 400);
  f.presenter->Resize(100, 100);
  f.presenter->SetZoom(1);  // shows image 150..250
  const double origin[3] = {220, 210, 0};
  f.provider->SetOrigin(origin);
  f.presenter->SetCurrentPoint(origin);
  EXPECT_FALSE(f.presenter->CenterOnPoint(false));
  double centre[2];
  f.presenter->GetCentre(centre);
  EXPECT_EQ(centre[0], 200);
  EXPECT_TRUE(f.presenter->CenterOnPoint(true));
  f.presenter->GetCentre(centre);
  EXPECT_EQ(centre[0], 220);
  EXPECT_EQ(centre[1], 210);
  // Off screen: the view centres on the provider's origin, whatever the followed point was.
  const double far[3] = {5, 5, 0};
  f.presenter->SetCurrentPoint(far);
  // The result is true although the centre was already at (220, 210): it reports that centring
  // took place, not that the centre changed.
  EXPECT_TRUE(f.presenter->CenterOnPoint(false));
  f.presenter->GetCentre(centre);
  EXPECT_EQ(centre[0], 220);
  EXPECT_EQ(f.presenter->GetCurrentPointImage()[0], 5);
}

TEST(TPresenter2D, OrientationLettersByFrame) {
  struct Case {
    int type;
    double x[3], y[3];
    const char* letters;
  } cases[] = {
      {0, {1, 0, 0}, {0, 1, 0}, "APRL"},      // axial
      {1, {1, 0, 0}, {0, 0, -1}, "SIRL"},     // coronal
      {2, {0, -1, 0}, {0, 0, -1}, "SIPA"},    // sagittal
      {5, {0, 1, 0}, {0, 0, 1}, "ISAP"},      // a cross section turned upside down
      {0, {-1, 0, 0}, {1, 0, 0}, "LRLR"},     // x reads in opposite senses for the two pairs
      {0, {0.7071, 0.7071, 0}, {0, 0.7071, 0.7071}, "    "},  // oblique beyond the tolerance
      {0, {0.9, 0.1, 0}, {0, 0.85, -0.1}, "APRL"},             // within it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letters);
    Fixture f = Make(10, 10, c.type);
    const double n[3] = {0, 0, 1};
    // The struct lists x before y, but the call wants the normal, then y, then x.
    f.provider->SetAxesDirect(n, c.y, c.x);
    EXPECT_EQ(f.presenter->GetOrientationLabels(), QString::fromLatin1(c.letters));
  }
  // The panoramic view reads its reference axes, the X axis negated.
  Fixture cpr = Make(10, 10, 4);
  const double refY[3] = {0, 0, 1}, refX[3] = {-1, 0, 0};
  // Negating (-1, 0, 0) gives (1, 0, 0) and so RL, while the y axis (0, 0, 1) gives IS. The direct
  // axes from the constructor would read APRL, so the result also proves which pair was used.
  cpr.provider->SetReferenceAxes(refY, refX);
  EXPECT_EQ(cpr.presenter->GetOrientationLabels(), QStringLiteral("ISRL"));
}

// The zooms and centres are exact binary fractions, so the values read back can be compared with
// EXPECT_EQ.
TEST(TPresenter2D, BookmarksRoundTripThroughTheStore) {
  Fixture f = Make(400, 400);
  f.presenter->Resize(200, 200);
  f.presenter->SetZoom(0.5);
  const double c1[2] = {120.5, 80.25};
  f.presenter->SetCentre(c1);
  f.presenter->AddBookmark(7);
  f.presenter->SetZoom(1.25);
  f.presenter->AddBookmark(9);
  EXPECT_EQ(f.presenter->GetBookmarkCount(), 2);
  // Adding a bookmark also adds one in the provider; the two lists have to grow together, as one
  // records the view and the other the provider's state.
  EXPECT_EQ(f.provider->GetBookmarkCount(), 2);

  CXml store;
  f.presenter->SaveState(&store, QStringLiteral("VIEW::"));
  int count = 0;
  EXPECT_EQ(store.GetIntData(QStringLiteral("VIEW::PRESENTER::BOOKMARKS_COUNT"), count), 0);
  EXPECT_EQ(count, 2);
  double zoom = 0, centre[2] = {0, 0};
  // The key spelling is part of the stored format. If it changed, zooms in existing stores would
  // no longer be found under it.
  store.GetDoubleData(QStringLiteral("VIEW::PRESENTER::BOOKMARK_0::SCALEFACOR"), zoom);
  store.GetDoubleArrayData(QStringLiteral("VIEW::PRESENTER::BOOKMARK_0::SRCORIGIN"), centre, 2);
  EXPECT_EQ(zoom, 0.5);
  EXPECT_EQ(centre[0], 120.5);
  EXPECT_EQ(centre[1], 80.25);
  EXPECT_TRUE(store.HasTag(QStringLiteral("VIEW::PRESENTER::PROVIDER::BOOKMARKS_COUNT")));

  // Loading twice appends: the first record with an id wins.
  Fixture g = Make(400, 400);
  g.presenter->Resize(200, 200);
  g.presenter->LoadState(&store, QStringLiteral("VIEW::"));
  g.presenter->LoadState(&store, QStringLiteral("VIEW::"));
  // The list now holds the ids 7, 9, 7, 9.
  ASSERT_EQ(g.presenter->GetBookmarkCount(), 4);
  EXPECT_EQ(g.presenter->FindBookmark(9), 1);
  // An id that is not found gives the bookmark count, one past the last index, and not -1; callers
  // must compare with the count before using the index.
  EXPECT_EQ(g.presenter->FindBookmark(3), 4);
  g.presenter->GoToBookmark(7);
  EXPECT_EQ(g.presenter->GetZoom(), 0.5);
  double got[2];
  g.presenter->GetCentre(got);
  EXPECT_EQ(got[0], 120.5);
  EXPECT_EQ(got[1], 80.25);
  ExpectInvariants(*g.presenter);
  g.presenter->GoToBookmark(3);  // unknown: nothing
  EXPECT_EQ(g.presenter->GetZoom(), 0.5);

  // Only the first match goes: 7, 9, 7, 9 becomes 7, 7, 9, which is why index 1 holds id 7
  // afterwards.
  g.presenter->DeleteBookmark(9);
  EXPECT_EQ(g.presenter->GetBookmarkCount(), 3);
  EXPECT_EQ(g.presenter->GetBookmark(1).id, 7);
  g.presenter->DeleteBookmark(42);
  EXPECT_EQ(g.presenter->GetBookmarkCount(), 3);
  EXPECT_EQ(g.presenter->GetBookmark(99).id, 0);  // out of range: a default record, no crash
}

// Loading has to end with the records that are present, so the stored count is only an upper
// limit. Fields that are absent or unusable fall back to the current view.
TEST(TPresenter2D, DamagedBookmarksLoadAsSaneRecords) {
  CXml store;
  // Record 0 has only its id, record 1 a zero zoom and a broken centre, and the count claims
  // far more records than the store holds.
  store.SetIntData("P::PRESENTER::BOOKMARKS_COUNT", 100000000);
  store.SetIntData("P::PRESENTER::BOOKMARK_0::STATEID", 4);
  store.SetIntData("P::PRESENTER::BOOKMARK_1::STATEID", 5);
  store.SetDoubleData("P::PRESENTER::BOOKMARK_1::SCALEFACOR", 0);
  // One number where the centre needs two: the whole centre falls back, and 12 is not kept as its
  // x.
  store.SetStringData("P::PRESENTER::BOOKMARK_1::SRCORIGIN", "12");
  Fixture f = Make(400, 400);
  f.presenter->Resize(200, 200);
  // 1.5 differs from the fitted zoom 400 / 200 = 2, so the records show that the fallback is the
  // zoom at load time.
  f.presenter->SetZoom(1.5);
  f.presenter->LoadState(&store, QStringLiteral("P::"));
  ASSERT_EQ(f.presenter->GetBookmarkCount(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TPresenterBookmark b = f.presenter->GetBookmark(i);
    EXPECT_EQ(b.id, 4 + i);
    EXPECT_EQ(b.zoom, 1.5);  // the current zoom, never 0
    EXPECT_EQ(b.centre[0], 200);
    EXPECT_EQ(b.centre[1], 200);
  }
  f.presenter->GoToBookmark(5);
  EXPECT_EQ(f.presenter->GetZoom(), 1.5);
  ExpectInvariants(*f.presenter);

  // No count at all: nothing.
  CXml empty;
  f.presenter->LoadState(&empty, QStringLiteral("P::"));
  // Loading appends, so a store without bookmarks leaves the two existing records in place.
  EXPECT_EQ(f.presenter->GetBookmarkCount(), 2);
}

// A window runs from level - width / 2 to level + width / 2: level 500 with width 50 gives 475 to
// 525. The settings must be open before the first contrast is applied, since the templates come
// from them.
TEST(TPresenter2D, TemporaryContrastComesFromTheSettingsAndTheCoronalView) {
  GlobalSettingsOpen();
  struct Case {
    int type, mode;
    int low, high;  // the provider's window afterwards
  } cases[] = {
      {0, 7, 475, 525},    // plane view TMP1: level 500, width 50
      {1, 8, -350, 550},   // plane view TMP2: level 100, width 900
      {2, 9, -160, 240},   // TMP3: the provider's own window (width 400, level 40)
      {4, 7, -160, 240},   // panoramic TMP1: the provider's own window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << "/" << c.mode);
    Fixture f = Make(10, 10, c.type);
    f.provider->SetWindow(400, 40);
    f.presenter->ApplyTemporaryContrast(c.mode);
    EXPECT_EQ(f.provider->GetWindowLow(), c.low);
    EXPECT_EQ(f.provider->GetWindowHigh(), c.high);
  }
  // A template window the user set is kept per mode and per kind of view.
  Fixture f = Make(10, 10, 0);
  // The filter mode comes first, because StoreTemporaryContrast takes no mode and files the window
  // under the provider's current one.
  f.provider->StoreFilterMode(10);
  f.provider->SetWindow(300, 20);
  f.presenter->StoreTemporaryContrast();
  // Moving the window away first makes sure that -130 to 170 (level 20, width 300) comes from the
  // stored template.
  f.provider->SetWindow(1000, 1000);
  f.presenter->ApplyTemporaryContrast(10);
  EXPECT_EQ(f.provider->GetWindowLow(), -130);
  EXPECT_EQ(f.provider->GetWindowHigh(), 170);
  Fixture cpr = Make(10, 10, 4);
  cpr.provider->SetWindow(1000, 1000);
  cpr.presenter->ApplyTemporaryContrast(10);
  // The window was stored for a plane view only, so the panoramic view keeps its own: 1000 - 500 =
  // 500.
  EXPECT_EQ(cpr.provider->GetWindowLow(), 500);

  // The other modes start from the coronal view's window, when one is known.
  f.presenter->ApplyTemporaryContrast(1);
  EXPECT_EQ(f.provider->GetWindowLow(), -130);
  // The callback returns true when it has filled in a window. Before it is set, mode 1 leaves the
  // provider's window alone; with it the window becomes 500 - 1000 = -500 to 1500.
  f.presenter->SetReferenceWindowQuery([](double& width, double& level) {
    width = 2000;
    level = 500;
    return true;
  });
  f.presenter->ApplyTemporaryContrast(1);
  EXPECT_EQ(f.provider->GetWindowLow(), -500);
  EXPECT_EQ(f.provider->GetWindowHigh(), 1500);
  CloseGlobalSettings();
}

// ---- the older interface ---------------------------------------------------------------------------

std::unique_ptr<TPresenter2D> MakePresenter(int type, int width, int height) {
  auto presenter = std::make_unique<TPresenter2D>(std::make_unique<TMPRProvider>(nullptr, type));
  presenter->Resize(width, height);
  return presenter;
}

TEST(TPresenter2DAdapters, PanZoomAndFieldOfViewMapOntoTheSourceRectangle) {
  ViewVolume volume;
  auto presenter = MakePresenter(CORONAL, 100, 40);
  // Image 24 x 18 in a 100 x 40 view: the height decides.
  presenter->FitToView();
  // The sides ask for 24 / 100 = 0.24 and 18 / 40 = 0.45, and the larger one wins.
  EXPECT_NEAR(presenter->GetZoom(), 18.0 / 40.0, 1e-12);
  double pan[2];
  // In this interface the pan is the image point at the middle of the view, and the screen offset
  // is half the widget size.
  presenter->GetPan(pan);
  EXPECT_EQ(pan[0], 12);
  EXPECT_EQ(pan[1], 9);
  EXPECT_TRUE(presenter->HasImage());
  double offset[2];
  presenter->GetScreenOffset(offset);
  EXPECT_EQ(offset[0], 50);
  EXPECT_EQ(offset[1], 20);

  presenter->SetFieldOfView(10.0);  // 10 mm = 50 model units on the smaller (40 pixel) side
  EXPECT_NEAR(presenter->GetZoom(), 50.0 / 40.0, 1e-12);
  presenter->SetFieldOfView(-3);  // refused
  EXPECT_NEAR(presenter->GetZoom(), 50.0 / 40.0, 1e-12);

  // The old CenterOnPoint follows the provider's origin.
  presenter->SetZoom(0.25);
  presenter->SetPan(-1000, -1000);
  double origin[3], originImage[2];
  std::copy(presenter->GetProvider()->GetOrigin(), presenter->GetProvider()->GetOrigin() + 3, origin);
  presenter->CenterOnPoint(0);  // out of view: centred
  presenter->WorldToImage(origin, originImage);
  presenter->GetPan(pan);
  EXPECT_EQ(pan[0], originImage[0]);
  EXPECT_EQ(pan[1], originImage[1]);
  // At zoom 0.25 the view is 25 image pixels wide, so a shift of 5 keeps the origin well inside
  // the 12.5 on either side of the centre.
  presenter->SetPan(pan[0] + 5, pan[1]);
  presenter->CenterOnPoint(0);  // in view: stays
  presenter->GetPan(pan);
  EXPECT_EQ(pan[0], originImage[0] + 5);

  // Zoom about the cursor: the image point under it stays within one source-pixel step.
  const double cursor[2] = {13, 31};
  double before[2], after[2];
  presenter->ScreenToImage(cursor, before);
  // The first argument is a factor on the current zoom, not a new zoom: 0.25 * 0.5 = 0.125.
  presenter->ZoomAt(0.5, cursor[0], cursor[1]);
  EXPECT_NEAR(presenter->GetZoom(), 0.125, 1e-12);
  presenter->ImageToScreen(before, after);
  // Flooring the source origin can shift the picture by up to one source pixel, which is 1 / 0.125
  // = 8 widget pixels here.
  EXPECT_LE(std::fabs(after[0] - cursor[0]), 1 / presenter->GetZoom());
  EXPECT_LE(std::fabs(after[1] - cursor[1]), 1 / presenter->GetZoom());
  ExpectInvariants(*presenter);
}

// The source origin is (12 - 25, 9 - 20) = (-13, -11), so voxel i sits at widget x (i + 13) * 4.
// One widget pixel is a quarter voxel: rounding finds i from -0.25 to 0.25, and with the extra 2
// pixels flooring finds it from 0.25 to 0.75.
TEST(TPresenter2DAdapters, ValueAtScreenIsTheVoxelUnderThePixel) {
  ViewVolume volume;
  auto presenter = MakePresenter(AXIAL, 200, 160);
  double model[3];
  ViewVolume::Model(0, 0, 7, model);
  presenter->GetProvider()->SetOrigin(model);
  presenter->UpdateProvider();
  presenter->SetZoom(0.25);  // 4 widget pixels per voxel
  presenter->SetPan(12, 9);
  for (int i : {0, 5, 12, 23})
    for (int j : {0, 9, 19}) {
      ViewVolume::Model(i, j, 7, model);
      double screen[2];
      presenter->WorldToScreen(model, screen);
      for (double d : {-1.0, 0.0, 1.0}) {
        SCOPED_TRACE(testing::Message() << i << "," << j << " offset " << d);
        // The rounding form (pixel centres) and the floor form (pixel corners) both find it.
        EXPECT_EQ(presenter->GetValueAtScreen(screen[0] + d, screen[1] + d), ViewVolume::Value(i, j, 7));
        const double corner[2] = {screen[0] + 2 + d, screen[1] + 2 + d};
        EXPECT_EQ(presenter->GetValueAt(corner), ViewVolume::Value(i, j, 7));
      }
    }
  // Outside the image the result is one above the volume's high scalar, so callers can tell it
  // from a voxel value; 0 would be ambiguous.
  EXPECT_EQ(presenter->GetValueAtScreen(-500, -500), volume.Get()->GetScalarHigh() + 1);
  const double off[2] = {-500, -500};
  EXPECT_EQ(presenter->GetValueAt(off), volume.Get()->GetScalarHigh() + 1);
}

TEST(TPresenter2DAdapters, ScreenImageIsTheWindowedSlice) {
  ViewVolume volume;
  auto presenter = MakePresenter(AXIAL, 64, 48);
  double model[3];
  ViewVolume::Model(0, 0, 3, model);
  presenter->GetProvider()->SetOrigin(model);
  presenter->SetZoom(0.5);
  presenter->SetPan(8, 6);  // source origin (-8, -6)
  presenter->Render();
  const QImage& image = presenter->GetScreenImage();
  ASSERT_EQ(image.size(), QSize(64, 48));
  for (int y = 0; y < 48; y += 3)
    for (int x = 0; x < 64; x += 5) {
      // Widget pixel x shows image pixel round(x * 0.5 - 8).
      const int i = static_cast<int>(std::floor(x * 0.5 - 8 + 0.5));
      const int j = static_cast<int>(std::floor(y * 0.5 - 6 + 0.5));
      const bool inside = i >= 0 && i < 24 && j >= 0 && j < 20;
      const int grey = inside ? ViewVolume::Grey(ViewVolume::Value(i, j, 3)) : 0;
      SCOPED_TRACE(testing::Message() << x << "," << y);
      EXPECT_EQ(image.pixel(x, y), qRgb(grey, grey, grey));
    }
  // This image ignores zoom and pan and has one pixel per voxel of the slice.
  const QImage whole = presenter->GetWindowedImage();
  ASSERT_EQ(whole.size(), QSize(24, 20));
  EXPECT_EQ(qRed(whole.pixel(7, 11)), ViewVolume::Grey(ViewVolume::Value(7, 11, 3)));
  // The provider's own windowed image is what Render hands out.
  ASSERT_NE(presenter->GetImage(), nullptr);
  EXPECT_EQ(presenter->GetImage()->size(), QSize(24, 20));

  // Low resolution fills blocks of 2 x 2 widget pixels with one value. At zoom 0.7 neighbouring
  // widget pixels are 0.7 image pixels apart, so equal neighbours across the whole picture come
  // from the blocks and not from the magnification.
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

// Grey is the distance from the lower window edge times 255 / width, rounded and held to 0..255.
// For width 2000 and level 500 the edge is -500, so 500 gives 1000 * 255 / 2000 = 127.5 and rounds
// to 128, while 499 gives 127.
TEST(TWindowLevelMap, TableFollowsTheClosedForm) {
  struct Case {
    int width, level;
  } cases[] = {{2000, 500}, {1, 0}, {0, 100}, {-5, 100}, {65535, 0}, {255, -1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "/" << c.level);
    TWindowLevelMap map(c.width, c.level);
    // A width below 1 counts as 1, which avoids a division by zero and leaves a hard step: at
    // level 100 the edge is 99.5, so 99 is 0, 100 is 128 and 101 is 255.
    const double w = c.width < 1 ? 1 : c.width;
    // The list has both ends of the signed 16-bit range and values right beside the window edges
    // and levels, where an index or rounding slip would show.
    for (int v : {-32768, -1001, -1000, -500, 0, 99, 100, 101, 499, 500, 1500, 32767}) {
      double g = std::round((v - (c.level - w / 2)) * 255 / w);
      g = g < 0 ? 0 : (g > 255 ? 255 : g);
      EXPECT_EQ(map.Grey(v), static_cast<int>(g)) << v;
      EXPECT_EQ(map.Argb(v), qRgb(static_cast<int>(g), static_cast<int>(g), static_cast<int>(g)));
    }
  }
}

}  // namespace
