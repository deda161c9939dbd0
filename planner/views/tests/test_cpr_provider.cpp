// The panoramic provider on a generated volume: image size, the pixel <-> model mapping on the
// sampled surface, the current column, filter modes, project state and degenerate input.
// The volume is linear in the voxel index, so every trilinear sample has a closed form.

#include "CXml.h"
#include "PlannerGlobals.h"
#include "TCPRProvider.h"
#include "TRawData.h"
#include "TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// 16 x 24 x 40 mm at 0.25 mm: model coordinates are voxel indices, the depth is 40 mm.
class PanoramicVolume {
 public:
  static constexpr int kDims[3] = {64, 96, 160};
  static constexpr double kSpacing[3] = {0.25, 0.25, 0.25};

  static int Value(int i, int j, int k) { return -1000 + 3 * i + 5 * j + 7 * k; }
  // The continuous field at a model point (model = voxel index here).
  static double Field(const double p[3]) { return -1000 + 3 * p[0] + 5 * p[1] + 7 * p[2]; }

  PanoramicVolume() : voxels(static_cast<size_t>(kDims[0]) * kDims[1] * kDims[2]) {
    for (int k = 0; k < kDims[2]; ++k)
      for (int j = 0; j < kDims[1]; ++j)
        for (int i = 0; i < kDims[0]; ++i)
          voxels[i + kDims[0] * (j + kDims[1] * static_cast<size_t>(k))] = static_cast<short>(Value(i, j, k));
    volume = std::make_unique<TRawData>(voxels.data(), kDims, kSpacing, orientation, nullptr, 0, 2000);
  }
  TRawData* Get() const { return volume.get(); }

 private:
  std::vector<short> voxels;
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::unique_ptr<TRawData> volume;
};

// A curve through points given as model coordinates, one sample per point, up = +z.
std::unique_ptr<TCurveSource> MakeCurve(const std::vector<double>& xyz) {
  auto curve = std::make_unique<TCurveSource>();
  const double up[3] = {0, 0, 1};
  curve->SetSimpleSpline(static_cast<int>(xyz.size() / 3), xyz.empty() ? nullptr : xyz.data(), up);
  return curve;
}

// 20 mm along +y through the middle of the volume.
std::vector<double> StraightLine() { return {12, 8, 80, 12, 88, 80}; }

// A quarter circle of radius 30 model units in the plane z = 80, one point per 3 degrees.
std::vector<double> Arc() {
  std::vector<double> xyz;
  for (int a = 0; a <= 30; ++a) {
    const double t = a * 3.0 * 3.14159265358979 / 180.0;
    xyz.insert(xyz.end(), {2 + 30 * std::sin(t), 38 - 30 * std::cos(t), 80.0});
  }
  return xyz;
}

class CPRProviderTest : public ::testing::Test {
 protected:
  void Build(const std::vector<double>& xyz) {
    curve = MakeCurve(xyz);
    provider.SetCurveSource(curve.get());
    provider.SetProvider();
  }
  PanoramicVolume volume;
  TCPRProvider provider{volume.Get()};
  std::unique_ptr<TCurveSource> curve;
};

void ExpectNear3(const double* a, std::initializer_list<double> b, double tolerance) {
  const double* e = b.begin();
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], e[k], tolerance) << "component " << k;
}

TEST_F(CPRProviderTest, TwoPointCurveOf20mmGivesAPanoramaOf81By161) {
  // The 40 mm deep volume clamps the default height of 50 mm to 40 mm.
  EXPECT_DOUBLE_EQ(provider.GetImageHeightMm(), 40.0);
  Build(StraightLine());
  ASSERT_NE(provider.GetImageData(), nullptr);
  EXPECT_EQ(provider.GetWidth(), 81);
  EXPECT_EQ(provider.GetHeight(), 161);
  EXPECT_NEAR(provider.GetColumnStepMm(), 0.25, 1e-9);
  ASSERT_NE(provider.GetResampledCurve(), nullptr);
  EXPECT_EQ(provider.GetResampledCurve()->GetSampleCount(), 81);

  // The middle column is current: its curve point, tangent towards the start, up in the image.
  EXPECT_EQ(provider.GetCurrentColumn(), 40);
  ExpectNear3(provider.GetCursorPoint(), {12, 48, 80}, 1e-6);
  ExpectNear3(provider.GetOrigin(), {12, 48, 80}, 1e-6);
  ExpectNear3(provider.GetXAxis(), {0, -1, 0}, 1e-9);
  ExpectNear3(provider.GetYAxis(), {0, 0, 1}, 1e-9);
  ExpectNear3(provider.GetNormal(), {1, 0, 0}, 1e-9);
  double image[2];
  provider.WorldToImage(provider.GetCursorPoint(), image);
  EXPECT_NEAR(image[0], 40, 1e-9);
  EXPECT_NEAR(image[1], 80, 1e-9);

  // Row 0 is 20 mm above the curve, the first column at the curve's start; every pixel holds the
  // volume at its model point.
  const double corner[2] = {0, 0};
  double p[3];
  provider.ImageToWorld(corner, p);
  ExpectNear3(p, {12, 8, 160}, 1e-6);
  const int pixels[][2] = {{0, 2}, {40, 80}, {80, 100}, {17, 3}, {63, 158}};
  for (const auto& px : pixels) {
    SCOPED_TRACE(testing::Message() << "pixel " << px[0] << "," << px[1]);
    const double pos[2] = {double(px[0]), double(px[1])};
    provider.ImageToWorld(pos, p);
    EXPECT_NEAR(provider.GetPixelValue(pos), PanoramicVolume::Field(p), 1.0);
  }
  // Beyond the volume's top (row 0 lies on z = 160, past the last voxel centre) is background.
  EXPECT_EQ(provider.GetPixelValue(corner), provider.GetVolumeMinimum());
}

TEST_F(CPRProviderTest, ImageToWorldAndBackIsTheIdentityOnThePanoramicSurface) {
  struct Case {
    const char* name;
    std::vector<double> points;
  } cases[] = {{"straight", StraightLine()}, {"arc", Arc()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.points);
    const int w = provider.GetWidth(), h = provider.GetHeight();
    ASSERT_GT(w, 10);
    const int current = provider.GetCurrentColumn();
    // In the current column's plane the mapping is exact, also between pixels.
    for (double row : {0.0, 7.25, h / 2.0, h - 1.0}) {
      const double in[2] = {double(current), row};
      double p[3], back[2];
      provider.ImageToWorld(in, p);
      provider.WorldToImage(p, back);
      EXPECT_NEAR(back[0], in[0], 1e-6);
      EXPECT_NEAR(back[1], in[1], 1e-6);
    }
    // Every whole pixel maps back through the frame of its own column.
    for (int col : {0, 1, w / 3, w - 2, w - 1})
      for (int row : {0, 5, h / 2, h - 1}) {
        const double in[2] = {double(col), double(row)};
        double p[3], back[2];
        provider.ImageToWorld(in, p);
        provider.WorldToImageNearest(p, back);
        EXPECT_NEAR(back[0], col, 1e-6) << col << "," << row;
        EXPECT_NEAR(back[1], row, 1e-6) << col << "," << row;
      }
    // Positions past the last column or row clamp; there the fraction adds nothing.
    const double last[2] = {w - 1.0, h - 1.0}, past[2] = {w + 3.5, h - 0.5};
    double a[3], b[3];
    provider.ImageToWorld(last, a);
    provider.ImageToWorld(past, b);
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(a[k], b[k]);
  }
  // On a straight curve the columns are one model unit apart: the identity holds everywhere.
  Build(StraightLine());
  for (const auto& in : std::vector<std::array<double, 2>>{{0, 0}, {3.5, 9.25}, {79.75, 150}, {12, 160}}) {
    double p[3], back[2];
    provider.ImageToWorld(in.data(), p);
    provider.WorldToImage(p, back);
    EXPECT_NEAR(back[0], in[0], 1e-6);
    EXPECT_NEAR(back[1], in[1], 1e-6);
  }
}

TEST_F(CPRProviderTest, SnappingMovesTheCurrentColumnAndItsFrame) {
  Build(Arc());
  const int n = provider.GetWidth();
  const TCurveSource* columns = provider.GetResampledCurve();
  ASSERT_NE(columns, nullptr);
  const double* column20 = columns->GetSamplePoints()[20].data();
  // A point off the surface, beside column 20.
  const double* n20 = columns->GetNormals()[20].data();
  const double beside[3] = {column20[0] + 2 * n20[0], column20[1] + 2 * n20[1], column20[2] + 3};
  const double originBefore[3] = {provider.GetOrigin()[0], provider.GetOrigin()[1], provider.GetOrigin()[2]};
  EXPECT_EQ(provider.SnapToCurve(beside), 20);
  EXPECT_EQ(provider.GetCurrentColumn(), 20);
  ExpectNear3(provider.GetCursorPoint(), {column20[0], column20[1], column20[2]}, 0);
  ExpectNear3(provider.GetNormal(), {n20[0], n20[1], n20[2]}, 0);
  ExpectNear3(provider.GetOrigin(), {originBefore[0], originBefore[1], originBefore[2]}, 0);
  double image[2];
  provider.WorldToImage(beside, image);
  EXPECT_NEAR(image[0], 20, 1e-6);
  EXPECT_NEAR(image[1], provider.GetHeight() / 2 - 3 * provider.GetYAxis()[2], 1e-6);

  EXPECT_EQ(provider.SnapToCurve(nullptr), 0);
  EXPECT_EQ(provider.GetCurrentColumn(), 0);
  for (int outside : {-1, n}) {
    provider.SetCurrentColumn(outside);
    EXPECT_EQ(provider.GetCurrentColumn(), n / 2) << outside;
  }
  const double click[2] = {12.7, 3};
  provider.SetCurrentColumnFromImage(click);
  EXPECT_EQ(provider.GetCurrentColumn(), 12);
  const double pastEnd[2] = {double(n) + 0.2, 3};
  provider.SetCurrentColumnFromImage(pastEnd);
  EXPECT_EQ(provider.GetCurrentColumn(), 12);

  // SetOrigin keeps the point and takes the nearest column; the offset is the origin's height
  // above the curve along the Y axis, pointing back to the curve.
  provider.SetOrigin(beside);
  EXPECT_EQ(provider.GetCurrentColumn(), 20);
  ExpectNear3(provider.GetOrigin(), {beside[0], beside[1], beside[2]}, 0);
  double offset[3];
  provider.GetOriginOffset(offset);
  const double* y = provider.GetYAxis();
  ExpectNear3(offset, {-3 * y[2] * y[0], -3 * y[2] * y[1], -3 * y[2] * y[2]}, 1e-9);
  double frameNormal[3], framePoint[3];
  provider.GetFrameAt(beside, frameNormal, framePoint);
  ExpectNear3(framePoint, {column20[0], column20[1], column20[2]}, 0);
  provider.SetCurrentColumn(3);
  provider.SnapAndWorldToImage(beside, image);
  EXPECT_EQ(provider.GetCurrentColumn(), 20);
  EXPECT_NEAR(image[0], 20, 1e-6);
}

TEST_F(CPRProviderTest, ReferenceAxesAreTheMeanAxesOfCurvesOfThreeSamplesOrMore) {
  double x[3], y[3];
  Build(StraightLine());  // two samples: the reference frame stays as it was
  provider.GetReferenceXAxis(x);
  provider.GetReferenceYAxis(y);
  ExpectNear3(x, {0, 0, 0}, 0);
  ExpectNear3(y, {0, 0, 0}, 0);
  Build(Arc());
  const TCurveSource::Vec3 tangent = TCurveSource::MeanDirection(curve->GetTangents(), curve->GetSampleCount());
  provider.GetReferenceXAxis(x);
  provider.GetReferenceYAxis(y);
  ExpectNear3(x, {tangent[0], tangent[1], tangent[2]}, 1e-12);
  ExpectNear3(y, {0, 0, -1}, 1e-9);  // the arc's binormals all point up
}

TEST_F(CPRProviderTest, StateRoundTripKeepsTheFrameAndTheRawImage) {
  Build(StraightLine());
  provider.SetFilterMode(FILTER_MIP, 8);
  ASSERT_EQ(provider.GetFilterMode(), FILTER_MIP);
  provider.SnapToCurve(nullptr);
  provider.SetCurrentColumn(25);
  CXml store;
  const QString prefix = QStringLiteral("IMAGE_0::");
  provider.SaveState(store, prefix);

  QString filter;
  ASSERT_EQ(store.GetStringData(prefix + "FILTER_TYPE", filter), 0);
  EXPECT_EQ(filter, QStringLiteral("MIP"));
  double thicknessValue = 0;
  store.GetDoubleData(prefix + "MIP_THICKENSS", thicknessValue);
  EXPECT_DOUBLE_EQ(thicknessValue, 8);
  int dims[2] = {0, 0};
  store.GetIntArrayData(prefix + "IMAGE_DIMENSION", dims, 2);
  EXPECT_EQ(dims[0], 81);
  EXPECT_EQ(dims[1], 161);
  const char* raw = nullptr;
  unsigned length = 0;
  ASSERT_EQ(store.GetBinaryData(prefix + "RAW_DATA", raw, length), 0);
  ASSERT_EQ(length, 81u * 161u * 2u);
  EXPECT_EQ(std::memcmp(raw, provider.GetImageData(), length), 0);

  TCPRProvider loaded(volume.Get());
  loaded.LoadState(store, prefix);
  EXPECT_EQ(loaded.GetWidth(), 81);
  EXPECT_EQ(loaded.GetHeight(), 161);
  for (int k = 0; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(loaded.GetFrameXAxis()[k], provider.GetFrameXAxis()[k]);
    EXPECT_DOUBLE_EQ(loaded.GetFrameYAxis()[k], provider.GetFrameYAxis()[k]);
    EXPECT_DOUBLE_EQ(loaded.GetFrameNormal()[k], provider.GetFrameNormal()[k]);
    EXPECT_DOUBLE_EQ(loaded.GetOrigin()[k], provider.GetOrigin()[k]);
  }
  // A record's size without an image never reads pixels.
  const double inside[2] = {40, 80};
  EXPECT_EQ(loaded.GetPixelValue(inside), loaded.GetVolumeMaximum() + 1);

  // Without an image the record has no raw values.
  CXml empty;
  TCPRProvider(volume.Get()).SaveState(empty, prefix);
  EXPECT_NE(empty.GetBinaryData(prefix + "RAW_DATA", raw, length), 0);
}

TEST_F(CPRProviderTest, DegenerateCurvesGiveAnEmptyImage) {
  vltest::MessageRecorder messages;
  struct Case {
    const char* name;
    std::vector<double> points;
  } cases[] = {{"no points", {}}, {"one point", {12, 40, 80}}, {"two equal points", {12, 40, 80, 12, 40, 80}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(StraightLine());  // a panorama first: a degenerate curve must not keep it
    ASSERT_NE(provider.GetImageData(), nullptr);
    Build(c.points);
    EXPECT_EQ(provider.GetImageData(), nullptr);
    EXPECT_EQ(provider.GetImage(), nullptr);
    EXPECT_EQ(provider.GetResampledCurve(), nullptr);
    const double p[3] = {12, 40, 80};
    double image[2] = {-7, -7};
    provider.WorldToImage(p, image);
    EXPECT_EQ(image[0], 0);
    EXPECT_EQ(image[1], 0);
    double world[3] = {-7, -7, -7};
    const double pos[2] = {1, 1};
    provider.ImageToWorld(pos, world);
    EXPECT_EQ(world[0], -7);
    EXPECT_EQ(provider.SnapToCurve(p), 0);
    EXPECT_EQ(provider.GetPixelValue(pos), provider.GetVolumeMaximum() + 1);
  }
  provider.SetCurveSource(nullptr);
  provider.SetProvider();
  EXPECT_EQ(provider.GetImage(), nullptr);
  for (const auto& m : messages.Messages()) EXPECT_FALSE(m.text.contains(QStringLiteral("SetProvider")));
}

TEST(CPRProvider, WithoutAVolumeSetProviderReportsAndMakesNoImage) {
  ASSERT_EQ(xRawDataGlobal, nullptr);
  vltest::MessageRecorder messages;
  TCPRProvider provider;
  auto curve = MakeCurve(StraightLine());
  provider.SetCurveSource(curve.get());
  provider.SetProvider();
  EXPECT_EQ(provider.GetImage(), nullptr);
  EXPECT_EQ(provider.GetResampledCurve(), nullptr);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_TRUE(messages.Messages()[0].text.contains(QStringLiteral("SetProvider::Error. tRawData not defined.")));
}

TEST_F(CPRProviderTest, SlabModesAggregateAcrossTheSurface) {
  Build(StraightLine());
  EXPECT_EQ(provider.GetSliceStep(), 1.0);
  double stepRange[2];
  provider.GetStepAndRange(stepRange);
  EXPECT_DOUBLE_EQ(stepRange[0], 0.25);
  EXPECT_DOUBLE_EQ(stepRange[1], 64 * 0.25 / 3);

  // The field grows by 3 per voxel across the surface (+x); a 2 mm slab reaches 4 voxels out.
  const double pixel[2] = {40, 80};
  const double plain = provider.GetPixelValue(pixel);
  struct Case {
    int mode;
    double low, high;  // expected difference from the plain value
  } cases[] = {{FILTER_MIP, 11, 13}, {FILTER_MIN, -13, -11}, {FILTER_RAY, -1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    provider.SetFilterMode(c.mode, 8);
    ASSERT_EQ(provider.GetFilterMode(), c.mode);
    EXPECT_EQ(provider.GetSliceStep(), 8);
    const double d = provider.GetPixelValue(pixel) - plain;
    EXPECT_GE(d, c.low);
    EXPECT_LE(d, c.high);
  }
  // A slab thinner than two rows is the plain image again.
  provider.SetThickness(1);
  provider.SetProvider();
  EXPECT_EQ(provider.GetFilterMode(), FILTER_MPR);
  EXPECT_EQ(provider.GetPixelValue(pixel), plain);

  // A template mode without its template file is reported; every weight is 0, so the image is
  // the background.
  vltest::MessageRecorder messages;
  provider.SetFilterMode(FILTER_TMP2, 8);
  ASSERT_EQ(provider.GetFilterMode(), FILTER_TMP2);
  ASSERT_FALSE(messages.Messages().empty());
  EXPECT_TRUE(messages.Messages()[0].text.contains(QStringLiteral("CPR_Template_1.3dv")));
  EXPECT_EQ(provider.GetPixelValue(pixel), provider.GetVolumeMinimum());
}

TEST_F(CPRProviderTest, HeightStaysWithinTheVolumeDepth) {
  struct Case {
    double set, expected;
  } cases[] = {{20, 20}, {100, 40}, {5, 10}, {-3, 10}, {std::nan(""), 10}};
  for (const Case& c : cases) {
    provider.SetImageHeightMm(c.set);
    EXPECT_DOUBLE_EQ(provider.GetImageHeightMm(), c.expected) << c.set;
  }
  provider.SetImageHeightMm(20);
  Build(StraightLine());
  EXPECT_EQ(provider.GetHeight(), 81);
  EXPECT_EQ(provider.GetWidth(), 81);
}

TEST_F(CPRProviderTest, GreyImageWindowsTheRawValues) {
  Build(StraightLine());
  provider.SetWindow(400, -700);  // low -900, high -500
  const QImage* grey = provider.GetImage();
  ASSERT_NE(grey, nullptr);
  ASSERT_EQ(grey->width(), 81);
  ASSERT_EQ(grey->height(), 161);
  for (int y = 0; y < 161; y += 8)
    for (int x = 0; x < 81; x += 8) {
      const double pos[2] = {double(x), double(y)};
      const int v = static_cast<int>(provider.GetPixelValue(pos));
      const int expected = v < -900 ? 0 : v > -500 ? 255 : static_cast<int>((v + 900) * (255.0 / 400));
      const QRgb pixel = grey->pixel(x, y);
      ASSERT_EQ(qRed(pixel), expected) << x << "," << y << " value " << v;
      ASSERT_EQ(qGreen(pixel), expected);
      ASSERT_EQ(qAlpha(pixel), 255);
    }
}

TEST_F(CPRProviderTest, ActsAsThePanoramicSinkOfTheCurve) {
  T2DProvider* base = &provider;
  auto* sink = dynamic_cast<TPanoramicSink*>(base);
  ASSERT_NE(sink, nullptr);
  std::vector<int> fits;
  provider.SetImageUpdateHandler([&fits](int fit) { fits.push_back(fit); });
  curve = MakeCurve(StraightLine());
  sink->SetInputCurve(curve.get());
  EXPECT_EQ(sink->GetResampledCurve(), nullptr);
  sink->UpdateImage(1);
  const TCurveSource* columns = sink->GetResampledCurve();
  ASSERT_NE(columns, nullptr);
  EXPECT_EQ(columns->GetSampleCount(), 81);
  ExpectNear3(columns->GetTangents()[0].data(), {0, -1, 0}, 1e-9);
  ExpectNear3(columns->GetSamplePoints()[80].data(), {12, 88, 80}, 1e-6);
  sink->UpdateImage(0);
  EXPECT_EQ(sink->GetResampledCurve(), columns);  // the curve keeps its pointer across updates
  EXPECT_EQ(fits, (std::vector<int>{1, 0}));
  sink->DetachInput();
  EXPECT_EQ(sink->GetResampledCurve(), nullptr);
  EXPECT_EQ(provider.GetImageData(), nullptr);
}

}  // namespace
