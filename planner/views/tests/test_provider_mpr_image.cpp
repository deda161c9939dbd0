// The plane provider's images and geometry: windowing and highlight of GetMPRImage, the image
// per filter mode, moving the origin, the pixel <-> model round trip, the CAPMIP slab and the
// missing slab renderer.

#include "CXml.h"
#include "PlannerGlobals.h"
#include "TestSupport.h"
#include "TGreyWindow.h"
#include "TMPRProvider.h"
#include "TMPRReslicer.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TViewServices.h"
#include "ViewTestVolume.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using vltest::ViewVolume;

// A 6 x 2 x 2 volume of unit voxels whose every row holds the given values: the axial slice at
// z = 0 shows them in pixels (0..5, 0).
class RowVolume {
 public:
  static constexpr int kDims[3] = {6, 2, 2};
  explicit RowVolume(const std::vector<short>& row) : voxels(24) {
    for (size_t i = 0; i < voxels.size(); ++i) voxels[i] = row[i % 6];
    const double spacing[3] = {1, 1, 1};
    positions.assign(6, 0.0);
    positions[4] = 0;
    positions[5] = 1;
    volume =
        std::make_unique<TRawData>(voxels.data(), kDims, spacing, orientation, positions.data(), 500, 1000);
  }
  TRawData* Get() const { return volume.get(); }

 private:
  std::vector<short> voxels;
  std::vector<double> positions;
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::unique_ptr<TRawData> volume;
};

TEST(TMPRProviderImage, WindowAndHighlightMapTheRawValues) {
  RowVolume row({500, -1, 1001, 600, 601, 400});
  TMPRProvider provider(row.Get(), AXIAL);
  const double origin[3] = {0, 0, 0}, n[3] = {0, 0, 1}, y[3] = {0, 1, 0}, x[3] = {1, 0, 0};
  provider.SetFrame(origin, n, y, x);
  provider.SetProvider();
  ASSERT_EQ(provider.GetWidth(), 6);
  provider.SetWindow(1000, 500);  // 0 .. 1000
  struct Case {
    const char* name;
    int highlightMode;
    int column;
    QRgb expected;
  } cases[] = {
      {"500 is mid grey", 0, 0, qRgb(127, 127, 127)},
      {"below the window", 0, 1, qRgb(0, 0, 0)},
      {"above the window", 0, 2, qRgb(255, 255, 255)},
      {"500 in range is tinted", 1, 0, qRgb(191, 63, 63)},
      {"600 is the inclusive top", 1, 3, qRgb(204, 76, 76)},
      {"601 is not", 1, 4, qRgb(153, 153, 153)},
      {"400 is the inclusive bottom", 1, 5, qRgb(178, 51, 51)},
      {"mode 3 without a 3D view tints nothing", 3, 0, qRgb(127, 127, 127)},
  };
  const int range[2] = {400, 600};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    provider.SetHighlight(c.highlightMode, range);
    const QImage* image = provider.GetImage();  // MPR: the windowed reslice
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->format(), QImage::Format_RGB32);
    EXPECT_EQ(image->pixel(c.column, 0), c.expected | 0xFF000000u);
  }
  // A zero-wide window is a threshold, not a division by zero.
  provider.SetHighlight(0, nullptr);
  provider.SetWindow(0, 500);
  ASSERT_EQ(provider.GetWindowWidth(), 0);
  const QImage* image = provider.GetMPRImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->pixel(0, 0), qRgb(0, 0, 0));        // 500: at the window
  EXPECT_EQ(image->pixel(4, 0), qRgb(255, 255, 255));  // 601: above
  EXPECT_EQ(image->pixel(1, 0), qRgb(0, 0, 0));        // -1: below
}

// The 3D view answers for highlight mode 3: a value is tinted when the view's volume opacity at it
// is above 0.001.
class OneRenderWindow : public TViewServices {
 public:
  explicit OneRenderWindow(TRenderWindow* window) : window(window) { SetViewServices(this); }
  ~OneRenderWindow() override { SetViewServices(nullptr); }
  OneRenderWindow(const OneRenderWindow&) = delete;
  OneRenderWindow& operator=(const OneRenderWindow&) = delete;
  TRenderWindow* GetRenderWindow() override { return window; }

 private:
  TRenderWindow* window;
};

// A slice of many rows is windowed in parallel pieces: every row, the last short piece too, shows
// the closed-form grey of its own raw values, and a new window reaches every row again.
TEST(TMPRProviderImage, EveryRowOfATallSliceIsWindowed) {
  const int dims[3] = {40, 301, 2};
  std::vector<short> voxels(static_cast<size_t>(dims[0]) * dims[1] * dims[2]);
  for (size_t i = 0; i < voxels.size(); ++i) voxels[i] = short(int(i * 37 % 2600) - 600);
  const double spacing[3] = {1, 1, 1};
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<double> positions = {0, 0, 0, 0, 0, 1};
  TRawData volume(voxels.data(), dims, spacing, orientation, positions.data(), 500, 1000);
  TMPRProvider provider(&volume, AXIAL);
  const double origin[3] = {0, 0, 0}, n[3] = {0, 0, 1}, y[3] = {0, 1, 0}, x[3] = {1, 0, 0};
  provider.SetFrame(origin, n, y, x);
  provider.SetProvider();
  ASSERT_EQ(provider.GetWidth(), dims[0]);
  ASSERT_EQ(provider.GetHeight(), dims[1]);
  for (const double level : {500.0, 1200.0}) {
    SCOPED_TRACE(level);
    provider.SetWindow(1500, level);
    const QImage* image = provider.GetImage();
    ASSERT_NE(image, nullptr);
    const short* values = provider.GetImageData();
    const TGreyWindow window(provider.GetWindowLow(), provider.GetWindowHigh());
    int wrong = 0;
    for (int row = 0; row < dims[1]; ++row)
      for (int column = 0; column < dims[0]; ++column) {
        const int g = window.Grey(values[size_t(row) * dims[0] + column]);
        wrong += image->pixel(column, row) != qRgb(g, g, g);
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(TMPRProviderImage, HighlightModeThreeFollowsThe3DViewsOpacity) {
  vltest::App();
  RowVolume row({500, -1, 1001, 600, 601, 400});
  TRenderWindow window;
  window.InitVolume();
  window.SetTransferFunction({{-1024, 0, 0, 0, 0}, {550, 0, 1, 1, 1}, {560, 1, 1, 1, 1}, {3071, 1, 1, 1, 1}});
  ASSERT_GT(window.GetOpacityAt(600), 0.001);
  ASSERT_LE(window.GetOpacityAt(500), 0.001);
  OneRenderWindow services(&window);
  TMPRProvider provider(row.Get(), AXIAL);
  const double origin[3] = {0, 0, 0}, n[3] = {0, 0, 1}, y[3] = {0, 1, 0}, x[3] = {1, 0, 0};
  provider.SetFrame(origin, n, y, x);
  provider.SetProvider();
  provider.SetWindow(1000, 500);
  provider.SetHighlight(3, nullptr);
  const QImage* image = provider.GetMPRImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->pixel(0, 0), qRgb(127, 127, 127));  // 500: transparent
  EXPECT_EQ(image->pixel(3, 0), qRgb(204, 76, 76));    // 600: visible, tinted
  EXPECT_EQ(image->pixel(2, 0), qRgb(255, 127, 127));  // 1001: white, tinted
}

TEST(TMPRProviderImage, PixelValueBoundsAndSentinel) {
  ViewVolume volume;
  TMPRProvider provider(nullptr, AXIAL);
  const int w = provider.GetWidth(), h = provider.GetHeight();
  ASSERT_EQ(w, 24);
  ASSERT_EQ(h, 20);
  const double sentinel = volume.Get()->GetScalarHigh() + 1;
  struct Case {
    double x, y;
    bool inside;
  } cases[] = {{0, 0, true},        {w - 1.0, h - 1.0, true}, {-0.1, 0, false},
               {w - 0.5, 0, false}, {0, h - 0.5, false},      {3.7, 4.2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    const double pos[2] = {c.x, c.y};
    const double value = provider.GetPixelValue(pos);
    if (c.inside) {
      const double pixel[2] = {std::floor(c.x), std::floor(c.y)};
      double model[3];
      provider.ImageToWorld(pixel, model);
      EXPECT_NEAR(value, -1000 + 37 * model[0] + 53 * model[1] + 101 * model[2] / 1.5, 0.5 + 1e-6);
    } else {
      EXPECT_EQ(value, sentinel);
    }
  }
}

TEST(TMPRProviderGeometry, SetOriginClampsAndKeepsEveryPointsImagePosition) {
  ViewVolume volume;
  TMPRProvider provider(nullptr, AXIAL);
  const double* o2d = provider.GetOrigin2D();
  const double before2D[2] = {o2d[0], o2d[1]};
  const double q[3] = {3, 4, 9};
  double imageBefore[2];
  provider.WorldToImage(q, imageBefore);

  const double outside[3] = {30, -5, 50};  // clamps to (24, 0, 18)
  provider.SetOrigin(outside);
  EXPECT_NEAR(provider.GetOrigin()[0], 24, 1e-9);
  EXPECT_EQ(provider.GetOrigin()[1], 0);
  EXPECT_NEAR(provider.GetOrigin()[2], 18, 1e-9);
  // The origin moved by (12, -10) in the plane (and 9 along the normal): origin2D takes the
  // in-plane part only.
  EXPECT_NEAR(o2d[0], before2D[0] - 12, 1e-9);
  EXPECT_NEAR(o2d[1], before2D[1] + 10, 1e-9);
  double imageAfter[2];
  provider.WorldToImage(q, imageAfter);
  EXPECT_NEAR(imageAfter[0], imageBefore[0], 1e-12);
  EXPECT_NEAR(imageAfter[1], imageBefore[1], 1e-12);
  // Reslicing at the new origin (clamped to the last voxel centres) keeps the mapping.
  provider.SetProvider();
  provider.WorldToImage(q, imageAfter);
  EXPECT_NEAR(imageAfter[0], imageBefore[0], 1e-9);
  EXPECT_NEAR(imageAfter[1], imageBefore[1], 1e-9);
  // A point that is not a number is refused.
  const double bad[3] = {NAN, 1, 1};
  provider.SetOrigin(bad);
  EXPECT_NEAR(provider.GetOrigin()[0], 24, 1e-9);
}

TEST(TMPRProviderGeometry, ImageAndWorldAreInverseOnObliquePlanes) {
  ViewVolume volume;
  TMPRProvider provider(nullptr, CROSS_SECTION);
  const double o[3] = {9, 11, 7};
  const double n[3] = {0.6, 0, 0.8}, x[3] = {0.8 * 0.28, 0.96, -0.6 * 0.28},
               y[3] = {-0.8 * 0.96, 0.28, 0.6 * 0.96};
  provider.SetFrame(o, n, y, x);
  provider.SetProvider();
  const double images[][2] = {{0, 0}, {3.25, 17.5}, {-4, 40}, {11, 2}};
  for (const auto& image : images) {
    double world[3], back[2];
    provider.ImageToWorld(image, world);
    provider.WorldToImage(world, back);
    EXPECT_NEAR(back[0], image[0], 1e-9);
    EXPECT_NEAR(back[1], image[1], 1e-9);
  }
  // A point off the plane maps to its projection.
  double world[3];
  const double image[2] = {5, 6};
  provider.ImageToWorld(image, world);
  const double off[3] = {world[0] + 2 * n[0], world[1] + 2 * n[1], world[2] + 2 * n[2]};
  double back[2];
  provider.WorldToImage(off, back);
  EXPECT_NEAR(back[0], 5, 1e-9);
  EXPECT_NEAR(back[1], 6, 1e-9);
}

TEST(TMPRProviderGeometry, UnusableFramesGiveNoImageAndLongAxesAreNormalised) {
  ViewVolume volume;
  vltest::MessageRecorder messages;
  TMPRProvider provider(nullptr, AXIAL);
  const double o[3] = {12, 10, 9}, zero[3] = {0, 0, 0}, nan[3] = {NAN, 0, 1};
  const double n[3] = {0, 0, 1}, y[3] = {0, 1, 0}, x[3] = {1, 0, 0};
  struct Case {
    const char* name;
    const double* normal;
    const double* yAxis;
    const double* xAxis;
  } cases[] = {{"zero normal", zero, y, x}, {"parallel axes", n, x, x}, {"not a number", n, y, nan}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    provider.SetFrame(o, c.normal, c.yAxis, c.xAxis);
    provider.SetProvider();
    EXPECT_EQ(provider.GetWidth(), 0);
    EXPECT_EQ(provider.GetHeight(), 0);
    EXPECT_EQ(provider.GetImage(), nullptr);
    const double pixel[2] = {1, 1};
    EXPECT_EQ(provider.GetPixelValue(pixel), volume.Get()->GetScalarHigh() + 1);
  }
  // Axes three units long would step three units per pixel; they are made unit vectors.
  const double n3[3] = {0, 0, 3}, y3[3] = {0, 3, 0}, x3[3] = {3, 0, 0};
  provider.SetFrame(o, n3, y3, x3);
  provider.SetProvider();
  EXPECT_EQ(provider.GetWidth(), 24);
  EXPECT_EQ(provider.GetHeight(), 20);
  EXPECT_DOUBLE_EQ(provider.GetXAxis()[0], 1);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST(TMPRProviderGeometry, RotateFrameTurnsAllThreeAxes) {
  ViewVolume volume;
  TMPRProvider provider(nullptr, AXIAL);
  const double zero[3] = {0, 0, 0};
  provider.RotateFrame(1.0, zero);  // no axis: unchanged
  EXPECT_EQ(provider.GetXAxis()[0], 1);
  const double z[3] = {0, 0, 1};
  provider.RotateFrame(std::acos(-1.0) / 2, z);
  EXPECT_NEAR(provider.GetXAxis()[1], -1, 1e-12);  // the rotation functions' sense
  EXPECT_NEAR(provider.GetYAxis()[0], 1, 1e-12);
  EXPECT_NEAR(provider.GetNormal()[2], 1, 1e-12);
}

TEST(TMPRProviderSlab, CapMipSlabAndMissingSlabRenderer) {
  ViewVolume volume;
  ASSERT_EQ(x3DEngineGlobal, nullptr);
  vltest::MessageRecorder messages;
  TMPRProvider provider(nullptr, AXIAL);
  EXPECT_TRUE(messages.Messages().empty());  // the plain reslice needs no slab renderer

  // A thick slab switches the plain slice to RAY, which needs the slab renderer.
  provider.SetThickness(7.9);
  EXPECT_EQ(provider.GetFilterMode(), FILTER_RAY);
  EXPECT_DOUBLE_EQ(provider.GetThickness(), 7.9);
  ASSERT_FALSE(messages.Messages().empty());
  EXPECT_EQ(messages.Messages().back().title, "Information");
  EXPECT_EQ(messages.Messages().back().text, "SetProvider::Error. x3DEngineGlobal not defined.");
  // Without it the slab image is black at the render size.
  provider.SetRenderSize(16, 8);
  const QImage* slab = provider.GetImage();
  ASSERT_NE(slab, nullptr);
  EXPECT_EQ(slab->size(), QSize(16, 8));
  EXPECT_EQ(slab->pixel(3, 3), qRgb(0, 0, 0));

  // CAPMIP: the reslicer's maximum over (int) 7.9 = 7 slices, shown as the windowed image.
  provider.StoreFilterMode(FILTER_CAPMIP);
  EXPECT_EQ(provider.GetReslicer()->GetSlabSliceCount(), 7);
  const QImage* image = provider.GetImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size(), QSize(24, 20));

  // CAP needs the 3D view.
  provider.StoreFilterMode(FILTER_CAP);
  EXPECT_EQ(provider.GetImage(), nullptr);

  // Reset: a fresh reslicer (one slice), the plain slice through the centre.
  messages.Clear();
  provider.Reset();
  EXPECT_EQ(provider.GetFilterMode(), FILTER_MPR);
  EXPECT_EQ(provider.GetReslicer()->GetSlabSliceCount(), 1);
  EXPECT_DOUBLE_EQ(provider.GetThickness(), 1.5);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST(TMPRProviderState, LoadStateReadsTheScoutFrame) {
  ViewVolume volume;
  TMPRProvider provider(nullptr, AXIAL);
  CXml store;
  provider.SaveState(store, "");
  const double n[3] = {0, 1, 0}, s[3] = {0, 0, -1}, t[3] = {1, 0, 0};
  store.SetDoubleArrayData(QString("SCOUT_N"), n, 3);
  store.SetDoubleArrayData(QString("SCOUT_S"), s, 3);
  store.SetDoubleArrayData(QString("SCOUT_T"), t, 3);
  TMPRProvider loaded(nullptr, SAGITTAL);
  loaded.LoadState(store, "");
  EXPECT_EQ(loaded.GetFrameNormal()[2], 1);  // the saved axial frame
  EXPECT_EQ(loaded.GetReferenceNormal()[1], 1);
  double refY[3];
  loaded.GetReferenceYAxis(refY);
  EXPECT_EQ(refY[2], -1);
  loaded.StoreFilterMode(FILTER_SCT);
  EXPECT_EQ(loaded.GetNormal()[1], 1);  // scout mode answers the reference frame
}

// A loaded image record brings another frame and image size than the last reslice: the image
// readers must never index the old buffer with the new size.  The provider slices again at the
// loaded frame, so its pixels are the saved view's; a size that no reslice gives (a damaged
// record) leaves the readers with the resliced image's own size.
TEST(TMPRProviderState, LoadedImageSizeNeverIndexesTheOldBuffer) {
  ViewVolume volume;
  TMPRProvider coronal(nullptr, CORONAL);
  ASSERT_GT(coronal.GetWidth() * coronal.GetHeight(), 0);
  CXml store;
  coronal.SaveState(store, "");
  CXml damaged;
  coronal.SaveState(damaged, "");
  const int huge[2] = {5000, 5000};
  damaged.SetIntArrayData(QString("IMAGE_DIMENSION"), huge, 2);

  for (CXml* record : {&store, &damaged}) {
    SCOPED_TRACE(record == &store ? "saved record" : "damaged size");
    TMPRProvider axial(nullptr, AXIAL);
    ASSERT_NE(axial.GetWidth() * axial.GetHeight(), coronal.GetWidth() * coronal.GetHeight());
    axial.LoadState(*record, "");
    ASSERT_NE(axial.GetImageData(), nullptr);
    int w = 0, h = 0;
    axial.GetReslicer()->GetOutputSize(w, h);
    EXPECT_EQ(axial.GetWidth(), w);
    EXPECT_EQ(axial.GetHeight(), h);
    EXPECT_EQ(w, coronal.GetWidth());
    EXPECT_EQ(h, coronal.GetHeight());
    // Every pixel is the saved coronal view's.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double p[2] = {double(x), double(y)};
        ASSERT_EQ(axial.GetPixelValue(p), coronal.GetPixelValue(p)) << x << ", " << y;
      }
    const double outside[2] = {4999, 4999};
    EXPECT_EQ(axial.GetPixelValue(outside), axial.GetVolumeMaximum() + 1.0);
    int lo = 0, hi = 0, clo = 0, chi = 0;
    axial.GetImageMinMax(lo, hi);
    coronal.GetImageMinMax(clo, chi);
    EXPECT_EQ(lo, clo);
    EXPECT_EQ(hi, chi);
    QImage* image = axial.GetMPRImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), QSize(w, h));
  }
}

TEST(TMPRProviderState, SliceGeometryAndRangeForTheSeriesExport) {
  ViewVolume volume;
  TMPRProvider provider(nullptr, CORONAL);
  int dims[3];
  double spacing[3], origin[3], directions[9];
  provider.GetSliceGeometry(dims, spacing, origin, directions);
  EXPECT_EQ(dims[0], 24);
  EXPECT_EQ(dims[1], 18);
  EXPECT_EQ(dims[2], 1);
  EXPECT_DOUBLE_EQ(spacing[0], 0.2);
  EXPECT_DOUBLE_EQ(spacing[2], 1.0);  // one voxel step along y, in model units
  // Image point (0, 0) is the top left corner: x 0, the coronal plane, z at the top slice.
  const double corner[2] = {0, 0};
  double model[3], world[3];
  provider.ImageToWorld(corner, model);
  volume.Get()->ModelToWorld(model, world);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(origin[k], world[k], 1e-12);
  EXPECT_NEAR(model[2], 16.5, 1e-9);
  const double rows[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(directions[k], rows[k]);

  // The slice's value range: the coronal plane y = 10 holds -1000 + 530 + 37 i + 101 k.
  int low = 0, high = 0;
  provider.GetImageMinMax(low, high);
  EXPECT_EQ(low, -470);
  EXPECT_EQ(high, -470 + 37 * 23 + 101 * 11);
}

}  // namespace
