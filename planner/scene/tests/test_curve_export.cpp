// What the panoramic curve and the nerve leave behind outside the project: the coordinate file
// (byte for byte), the report images along the curve and of its views, and the report records
// of both objects.

#include "Item2DTestSupport.h"
#include "T2DProvider.h"
#include "TCPRCurve.h"
#include "TCurveSource.h"
#include "TNerve.h"
#include "TPanoramicSink.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProgressBar>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using scenetest::MeasurePane;
using scenetest::SpacedVolume;
using scenetest::WithApp;

using Vec = std::array<double, 3>;

// A panoramic provider stand-in whose resampled curve the test sets.
class FixedSink : public TPanoramicSink {
 public:
  void DetachInput() override {}
  void SetInputCurve(const TCurveSource*) override {}
  void UpdateImage(int) override {}
  const TCurveSource* GetResampledCurve() const override { return &curve; }
  double GetImageHeightMm() const override { return 50; }
  void SetImageHeightMm(double) override {}

  void Set(const std::vector<Vec>& samples) {
    std::vector<double> flat;
    for (const Vec& s : samples) flat.insert(flat.end(), s.begin(), s.end());
    curve.SetSimpleSpline(static_cast<int>(samples.size()), flat.empty() ? nullptr : flat.data(),
                          nullptr);
  }
  TCurveSource curve;
};

class TestCPRCurve : public TCPRCurve {
 public:
  void Put(int index, const Vec& p) {
    while (pointCount <= index) AllocatePoint();
    points[static_cast<size_t>(index)] = p;
  }
};

class TestNerve : public TNerve {
 public:
  void Put(int index, const Vec& p) {
    while (pointCount <= index) AllocatePoint();
    points[static_cast<size_t>(index)] = p;
  }
};

// What the report writer saw of a presenter when it was asked for a picture.
struct Picture {
  TPresenter2D* presenter;
  int imageType;
  Vec origin, normal, xAxis, yAxis;
  double positionMm;
  double zoom;
  int viewWidth;
  QString imagesPrefix;
  QString objectsPrefix;
};

QString ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
  return QString::fromUtf8(file.readAll());
}

class CurveExportTest : public ::testing::Test {
 protected:
  CurveExportTest() {
    services.onReportImage = [this](TPresenter2D* presenter, CXml* store, const QString& images,
                                    const QString& objects) {
      Picture p{presenter, presenter->GetImageType(), {}, {}, {}, {}, 0, 0, 0, images, objects};
      T2DProvider* provider = presenter->GetProvider();
      std::copy(provider->GetOrigin(), provider->GetOrigin() + 3, p.origin.data());
      std::copy(provider->GetNormal(), provider->GetNormal() + 3, p.normal.data());
      std::copy(provider->GetXAxis(), provider->GetXAxis() + 3, p.xAxis.data());
      std::copy(provider->GetYAxis(), provider->GetYAxis() + 3, p.yAxis.data());
      p.positionMm = provider->GetDistanceFromStart();
      p.zoom = presenter->GetZoom();
      p.viewWidth = presenter->GetViewWidth();
      pictures.push_back(p);
      int count = 0;
      store->GetIntData(images + "IMAGE_COUNT", count);
      store->SetIntData(images + "IMAGE_COUNT", count + 1);
      return true;
    };
    curve.SetName("Mandible_CPR");
  }

  // Model coordinates of a patient point of the volume (0.5 mm, offset (10, -20, 30)).
  static Vec FromWorld(const Vec& world) {
    return {(world[0] - 10) / 0.5, (world[1] + 20) / 0.5, (world[2] - 30) / 0.5};
  }
  void UseVolume(double spacing, const Vec& offset) {
    volume = std::make_unique<SpacedVolume>(std::array<double, 3>{spacing, spacing, spacing});
    volume->Get()->SetOffset(offset.data());
  }

  WithApp app;
  scenetest::FakePlannerServices services;
  std::unique_ptr<SpacedVolume> volume;
  FixedSink sink;
  TestCPRCurve curve;
  std::vector<Picture> pictures;
  vltest::MessageRecorder messages;
};

// ---- coordinate file ---------------------------------------------------------------------------

TEST_F(CurveExportTest, CoordinateFileIsWrittenByteForByte) {
  UseVolume(0.5, {10, -20, 30});
  sink.Set({FromWorld({12.34, -5, 101.27}), FromWorld({1234.56, -1234.56, 0.04}),
            FromWorld({-7.5, 99.94, 3})});
  curve.SetPanoramicSink(&sink);
  const QString path = vltest::DataFolder() + "/curve.txt";
  // A user locale with decimal commas changes nothing in the file.
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const bool written = curve.ExportCPRCoordinates(path);
  QLocale::setDefault(previous);
  ASSERT_TRUE(written);
  EXPECT_EQ(ReadAll(path),
            "Number of Points 3\r\n"
            "  12.3   -5.0  101.3\r\n"
            "1234.6 -1234.6    0.0\r\n"  // wider than 6: written in full
            "  -7.5   99.9    3.0\r\n");

  // Written again over it: the file is replaced, not appended to.
  sink.Set({FromWorld({1, 2, 3})});
  curve.SetPanoramicSink(&sink);
  ASSERT_TRUE(curve.ExportCPRCoordinates(path));
  EXPECT_EQ(ReadAll(path), "Number of Points 1\r\n   1.0    2.0    3.0\r\n");
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(CurveExportTest, CurveWithoutSamplesWritesOnlyTheHeader) {
  UseVolume(0.5, {0, 0, 0});
  const QString path = vltest::DataFolder() + "/empty.txt";
  ASSERT_TRUE(curve.ExportCPRCoordinates(path));  // no panoramic provider: no resampled curve
  EXPECT_EQ(ReadAll(path), "Number of Points 0\r\n");
  sink.Set({});
  curve.SetPanoramicSink(&sink);
  ASSERT_TRUE(curve.ExportCPRCoordinates(path));
  EXPECT_EQ(ReadAll(path), "Number of Points 0\r\n");
}

TEST_F(CurveExportTest, UnwritableFileIsReportedWithItsNameAndFails) {
  UseVolume(0.5, {0, 0, 0});
  sink.Set({{1, 2, 3}, {4, 5, 6}});
  curve.SetPanoramicSink(&sink);
  // A folder that is a file: nothing can be created below it.
  const QString blocker = vltest::DataFolder() + "/not-a-folder";
  {
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep");
  }
  const QString path = blocker + "/curve.txt";
  EXPECT_FALSE(curve.ExportCPRCoordinates(path));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].title, "Error");
  EXPECT_TRUE(messages.Messages()[0].text.contains(QDir::toNativeSeparators(path)))
      << messages.Messages()[0].text.toStdString();
  EXPECT_EQ(ReadAll(blocker), "keep");

  messages.Clear();
  EXPECT_FALSE(curve.ExportCPRCoordinates(""));
  EXPECT_EQ(messages.Messages().size(), 1u);
}

// ---- report images -----------------------------------------------------------------------------

TEST_F(CurveExportTest, CrossSectionSeriesTakesOnePictureAcrossTheCurvePerPosition) {
  UseVolume(0.25, {0, 0, 0});
  std::vector<Vec> samples;
  for (int i = 0; i < 20; ++i) samples.push_back({16, 4.0 + i, 8});
  sink.Set(samples);
  curve.SetPanoramicSink(&sink);
  QProgressBar bar;
  bar.setRange(0, 100);
  bar.setValue(0);
  const double fieldOfView = 20;  // mm: 80 model units over 100 pixels
  CXml store;
  EXPECT_EQ(curve.ExportCrossSectionImages(&store, "IMAGES::", "OBJECTS::", 2, 8, 2.5, &fieldOfView,
                                           &bar, 5),
            3);
  ASSERT_EQ(pictures.size(), 3u);
  const double positions[3] = {2, 4.5, 7};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Picture& p = pictures[i];
    const Vec& sample = samples[static_cast<size_t>(std::floor(positions[i]))];
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(p.origin[size_t(c)], sample[size_t(c)], 1e-9);
    EXPECT_EQ(p.imageType, CROSS_SECTION);
    EXPECT_EQ(p.viewWidth, 100);
    // Across the curve (the curve runs along y), its image x along the curve normal, y downwards.
    EXPECT_NEAR(std::fabs(p.normal[1]), 1, 1e-9);
    EXPECT_NEAR(std::fabs(p.xAxis[0]), 1, 1e-9);
    EXPECT_NEAR(p.yAxis[2], -1, 1e-9);
    EXPECT_DOUBLE_EQ(p.positionMm, positions[i] * 0.25);
    EXPECT_NEAR(p.zoom, 0.8, 1e-12);
    EXPECT_EQ(p.imagesPrefix, "IMAGES::");
    EXPECT_EQ(p.objectsPrefix, "OBJECTS::");
  }
  // All pictures come from one temporary presenter, gone afterwards.
  EXPECT_EQ(pictures[0].presenter, pictures[2].presenter);
  EXPECT_EQ(bar.value(), 15);
  int count = 0;
  store.GetIntData("IMAGES::IMAGE_COUNT", count);
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(CurveExportTest, CrossSectionSeriesOutsideTheCurveOrWithoutRangeWritesNothing) {
  UseVolume(0.25, {0, 0, 0});
  std::vector<Vec> samples;
  for (int i = 0; i < 4; ++i) samples.push_back({16, 4.0 + i, 8});
  sink.Set(samples);
  curve.SetPanoramicSink(&sink);
  CXml store;
  QProgressBar bar;
  bar.setRange(0, 100);
  bar.setValue(0);
  struct Case {
    const char* name;
    double start, end, step;
    int images;
    int progress;
    size_t messages;
  };
  const Case cases[] = {
      {"start at end", 3, 3, 1, 0, 0, 0},
      {"start past end", 5, 1, 1, 0, 0, 0},
      {"partly before the curve", -3, 2, 1, 2, 5, 0},
      {"past the last sample", 2, 9, 1, 2, 7, 0},
      {"no step", 0, 3, 0, 0, 0, 1},
      {"backwards step", 0, 3, -1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pictures.clear();
    messages.Clear();
    bar.setValue(0);
    EXPECT_EQ(curve.ExportCrossSectionImages(&store, "I::", "O::", c.start, c.end, c.step, nullptr,
                                             &bar, 1),
              c.images);
    EXPECT_EQ(static_cast<int>(pictures.size()), c.images);
    EXPECT_EQ(bar.value(), c.progress);
    EXPECT_EQ(messages.Messages().size(), c.messages);
  }
}

TEST_F(CurveExportTest, OwnerViewPictureComesFromTheViewTheCurveWasDrawnIn) {
  UseVolume(0.25, {0, 0, 0});
  MeasurePane axial(volume->Get(), AXIAL, volume->Model({16, 14, 8}));
  services.windows[AXIAL] = axial.window.get();
  CXml store;
  curve.SetSubType(TCPRCurve::kSubTypeDental);
  EXPECT_TRUE(curve.SaveOwnerViewImage(&store, "IMAGES::", "OBJECTS::"));
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].presenter, axial.widget->GetPresenter());

  // An airway curve without a sagittal view, and a custom curve: no owner.
  for (const int subType : {TCPRCurve::kSubTypeAirway, TCPRCurve::kSubTypeCustom}) {
    SCOPED_TRACE(subType);
    messages.Clear();
    curve.SetSubType(subType);
    EXPECT_FALSE(curve.SaveOwnerViewImage(&store, "IMAGES::", "OBJECTS::"));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Curve owner was not defined for this dental curve.");
  }
  EXPECT_EQ(pictures.size(), 1u);
}

TEST_F(CurveExportTest, PanoramicPictureCarriesTheOffsetInMillimetres) {
  UseVolume(0.25, {0, 0, 0});
  CXml store;
  EXPECT_FALSE(curve.SavePanoramicImage(&store, "IMAGES::", "OBJECTS::"));  // no own view
  EXPECT_TRUE(pictures.empty());

  MeasurePane own(volume->Get(), AXIAL, volume->Model({16, 14, 8}));
  curve.SetOwnView(own.widget);
  for (int i = 0; i < 4; ++i) curve.Put(i, {10.0 + 4 * i, 14, 8});
  curve.RebuildCurve(0);
  curve.UpdateReferenceCurves();
  ASSERT_EQ(curve.ShiftOffset(4), 1);
  EXPECT_TRUE(curve.SavePanoramicImage(&store, "IMAGES::", "OBJECTS::"));
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].presenter, own.widget->GetPresenter());
  EXPECT_DOUBLE_EQ(pictures[0].positionMm, 1.0);
}

// ---- report records ----------------------------------------------------------------------------

TEST_F(CurveExportTest, CurveRecordsAreNumberedAndCarryTheResampledCurve) {
  UseVolume(0.25, {0, 0, 0});
  sink.Set({{1, 2, 3}, {4, 6, 3}, {8, 7, 3}});
  curve.SetPanoramicSink(&sink);
  CXml store;
  curve.SaveReportRecord(&store, "OBJECTS::", 4);
  curve.SaveReportRecord(&store, "OBJECTS::", 7);
  int value = -1;
  ASSERT_EQ(store.GetIntData("OBJECTS::OBJECTS_COUNT", value), 0);
  EXPECT_EQ(value, 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const QString record = "OBJECTS::OBJECT_" + QString::number(i) + "::";
    store.GetIntData(record + "OBJECTS_TYPE", value);
    EXPECT_EQ(value, _CPR_CURVE);
    QString name;
    store.GetStringData(record + "OBJECTS_NAME", name);
    EXPECT_EQ(name, "Mandible_CPR");
    store.GetIntData(record + "OBJECT_OWNER_INDEX", value);
    EXPECT_EQ(value, i == 0 ? 4 : 7);
    store.GetIntData(record + "SPLINE_POINT_COUNT", value);
    EXPECT_EQ(value, 3);
    double point[3];
    ASSERT_EQ(store.GetDoubleArrayData(record + "SPLINE_POINT2", point, 3), 0);
    EXPECT_EQ(std::vector<double>(point, point + 3), (std::vector<double>{8, 7, 3}));
    for (const char* key : {"NORMAL2", "TANGENT2", "BINORMAL2"}) {
      EXPECT_TRUE(store.HasTag(record + key)) << key;
    }
  }

  // Without a panoramic provider: a record of no samples; a damaged count starts over.
  TestCPRCurve bare;
  CXml other;
  other.SetIntData("R::OBJECTS_COUNT", -3);
  bare.SaveReportRecord(&other, "R::", 0);
  other.GetIntData("R::OBJECTS_COUNT", value);
  EXPECT_EQ(value, 1);
  other.GetIntData("R::OBJECT_0::SPLINE_POINT_COUNT", value);
  EXPECT_EQ(value, 0);
}

TEST_F(CurveExportTest, NerveRecordHoldsTheTubeOutlineInTheImagePlane) {
  UseVolume(0.25, {0, 0, 0});
  TestNerve nerve;
  nerve.SetName("Nerve 1");
  for (int i = 0; i < 3; ++i) nerve.Put(i, {6.0 + 8 * i, 14, 8});
  nerve.SetRadius(2);
  nerve.RebuildTubes();

  auto presenterAt = [this](int imageType, double z) {
    auto provider = std::make_unique<TMPRProvider>(volume->Get(), imageType);
    const Vec origin{16, 14, z};
    provider->SetOrigin(origin.data());
    return std::make_unique<TPresenter2D>(std::move(provider));
  };
  const auto through = presenterAt(AXIAL, 8);
  const auto above = presenterAt(AXIAL, 12);
  const auto panoramic = presenterAt(CPR, 8);

  CXml store;
  nerve.SaveReportRecord(&store, "OBJECTS::", through.get(), 0);
  nerve.SaveReportRecord(&store, "OBJECTS::", above.get(), 1);
  nerve.SaveReportRecord(&store, "OBJECTS::", panoramic.get(), 2);
  int value = 0;
  store.GetIntData("OBJECTS::OBJECTS_COUNT", value);
  EXPECT_EQ(value, 3);
  store.GetIntData("OBJECTS::OBJECT_0::OBJECTS_TYPE", value);
  EXPECT_EQ(value, _NERVE);
  QString name;
  store.GetStringData("OBJECTS::OBJECT_2::OBJECTS_NAME", name);
  EXPECT_EQ(name, "Nerve 1");
  store.GetIntData("OBJECTS::OBJECT_2::OBJECT_OWNER_INDEX", value);
  EXPECT_EQ(value, 2);

  // Through the axis: the outline lies on the tube's two sides, in image coordinates.
  int edges = 0;
  ASSERT_EQ(store.GetIntData("OBJECTS::OBJECT_0::EDGE_COUNT", edges), 0);
  EXPECT_GT(edges, 2);
  double axisImage[2];
  const Vec onAxis{16, 14, 8};
  through->WorldToImage(onAxis.data(), axisImage);
  for (int e = 0; e < edges; ++e) {
    for (const char* end : {"::P1", "::P2"}) {
      double p[2];
      ASSERT_EQ(store.GetDoubleArrayData("OBJECTS::OBJECT_0::EDGE_" + QString::number(e) + end, p, 2), 0);
      EXPECT_LE(std::fabs(p[1] - axisImage[1]), 2 + 1e-6) << e;
      EXPECT_GE(p[0], axisImage[0] - 10 - 2 - 1e-6);
      EXPECT_LE(p[0], axisImage[0] + 6 + 2 + 1e-6);
    }
  }
  // A plane that misses the tube, and the panoramic image: records without edges.
  EXPECT_FALSE(store.HasTag("OBJECTS::OBJECT_1::EDGE_COUNT"));
  EXPECT_FALSE(store.HasTag("OBJECTS::OBJECT_2::EDGE_COUNT"));
}

}  // namespace
