// The export cross indicator: the stack it plans from the source view and its parameters, how it
// shows in the other views, and the images it renders into a report store, decoded by
// ImageMagick's identify.

#include "CXml.h"
#include "SceneTestSupport.h"
#include "TBitmap.h"
#include "TExportCrossIndicator.h"
#include "TImageType.h"
#include "TObjectType.h"
#include "TPresenter2D.h"
#include "TWidget2D.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The test volume is 20 x 15 x 10 mm: 40 x 30 x 20 model units of 0.5 mm.
constexpr double kModelPerMm = 2.0;

class ExportCrossIndicator : public ::testing::Test {
 protected:
  ExportCrossIndicator() {
    indicator.SetSourceView(axial.widget);
    // The report image as the main window stores it: the presenter's own picture.
    services.onReportImage = [](TPresenter2D* presenter, CXml* store, const QString& images, const QString&) {
      presenter->SaveImage(store, images);
      return true;
    };
  }
  QImage Drawn(scenetest::ViewPane& pane) {
    pane.widget->Draw(0);
    indicator.Draw(pane.widget);
    return pane.widget->GetBitmap()->toImage().convertToFormat(QImage::Format_ARGB32);
  }

  scenetest::WithApp app;
  scenetest::FakePlannerServices services;
  scenetest::TestVolume volume;
  scenetest::ViewPane axial{volume.Get(), AXIAL};
  scenetest::ViewPane coronal{volume.Get(), CORONAL};
  TExportCrossIndicator indicator;
};

TEST_F(ExportCrossIndicator, StartsDisabledBlueAndWithoutASourceView) {
  TExportCrossIndicator fresh;
  EXPECT_EQ(fresh.GetType(), _EXPORT_CROSS_SECTION_INDICATOR);
  EXPECT_EQ(fresh.IsEnabled(), 0);
  EXPECT_EQ(fresh.GetColor(), QColor(0, 0, 255));
  EXPECT_EQ(fresh.GetSourceView(), nullptr);
  EXPECT_EQ(fresh.GetImageCount(), 0);
}

TEST_F(ExportCrossIndicator, TheStackLengthAndImageCountFollowTheParameters) {
  const struct {
    const char* name;
    double spacingMm, percent;
    int whole;
    double lengthMm;
    int images;
  } cases[] = {
      {"whole depth at 3 mm", 3, 100, 1, 10, 4},
      {"whole depth ignores the share", 3, 20, 1, 10, 4},
      {"half the depth", 1, 50, 0, 5, 5},
      {"spacing of the whole depth", 10, 100, 1, 10, 1},
      {"no share", 1, 0, 0, 0, 0},
      // A spacing of 0 or less would never end the image loop: the stack is empty.
      {"spacing 0", 0, 100, 1, 10, 0},
      {"negative spacing", -2, 100, 1, 10, 0},
      {"spacing not a number", NAN, 100, 1, 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    indicator.SetStackParameters(c.spacingMm * kModelPerMm, c.percent, c.whole);
    EXPECT_EQ(indicator.GetImageCount(), c.images);
    EXPECT_NEAR(indicator.GetStackLength(), c.lengthMm * kModelPerMm, 1e-9);
  }
}

TEST_F(ExportCrossIndicator, TheStackIsCentredOnTheSourceSliceAndMayLeaveTheVolume) {
  indicator.SetStackParameters(2, 100, 1);
  indicator.GetImageCount();
  // The axial slice goes through z = 4: the 20 units of depth reach from -6 to 14.
  EXPECT_NEAR(indicator.GetStackStart()[2], -6, 1e-9);
  EXPECT_NEAR(indicator.GetStackEnd()[2], 14, 1e-9);
  EXPECT_NEAR(indicator.GetStackStart()[0], 10, 1e-9);
}

TEST_F(ExportCrossIndicator, ShowsInTheOtherViewsOnlyWhileEnabled) {
  indicator.SetStackParameters(3 * kModelPerMm, 100, 1);
  const QImage bareCoronal = Drawn(coronal);
  const QImage bareAxial = Drawn(axial);
  indicator.SetEnabled(1);
  EXPECT_EQ(Drawn(axial), bareAxial) << "the source view shows nothing of the stack";
  const QImage shown = Drawn(coronal);
  EXPECT_NE(shown, bareCoronal);
  // The image lines run across the whole coronal view in blue, 6 units (24 pixels) apart: at the
  // view's left edge each is a run of bluish rows.
  const auto blueRuns = [](const QImage& image) {
    int runs = 0;
    bool inRun = false;
    for (int y = 0; y < image.height(); ++y) {
      const QColor c = image.pixelColor(2, y);
      const bool blue = c.blue() > c.red() + 40 && c.blue() > c.green() + 40;
      if (blue && !inRun) ++runs;
      inRun = blue;
    }
    return runs;
  };
  EXPECT_EQ(blueRuns(shown), 4);
  // With a spacing of 0 only the axis remains: no image lines.
  indicator.SetStackParameters(0, 100, 1);
  EXPECT_EQ(blueRuns(Drawn(coronal)), 0);
  indicator.SetEnabled(0);
  EXPECT_EQ(Drawn(coronal), bareCoronal);
}

TEST_F(ExportCrossIndicator, TheDepthLabelsGiveZeroAndTheStackLength) {
  EXPECT_EQ(TExportCrossIndicator::DepthLabel(0), "   0.0 mm");
  EXPECT_EQ(TExportCrossIndicator::DepthLabel(10), "  10.0 mm");
  EXPECT_EQ(TExportCrossIndicator::DepthLabel(123.456), " 123.5 mm");
}

TEST_F(ExportCrossIndicator, ExportsOneDecodableImagePerPositionIntoTheStore) {
  // 10 mm of depth at 3 mm: images at 0, 3, 6 and 9 mm.
  indicator.SetStackParameters(3 * kModelPerMm, 100, 1);
  CXml store;
  const int written = indicator.ExportStack(&store, "IMAGES::", "OBJECTS::", nullptr, 5);
  EXPECT_EQ(written, 4);
  ASSERT_EQ(services.reportPresenters.size(), 4u);
  int count = 0;
  store.GetIntData("IMAGES::IMAGE_COUNT", count);
  ASSERT_EQ(count, 4);

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    const QString key = QString("IMAGES::IMAGE_%1::").arg(i);
    double distance = -1;
    store.GetDoubleData(key + "DISTANCE_FROM_START", distance);
    EXPECT_NEAR(distance, 3.0 * i, 1e-9);
    const char* bytes = nullptr;
    unsigned length = 0;
    ASSERT_NE(store.GetBinaryData(key + "QIMAGE", bytes, length), -1);
    ASSERT_GT(length, 0u);
    const QString path = dir.filePath(QString("image%1.bmp").arg(i));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes, length);
    file.close();
    QProcess identify;
    identify.start("identify", {"-format", "%m %w %h", path});
    ASSERT_TRUE(identify.waitForFinished(20000));
    ASSERT_EQ(identify.exitCode(), 0) << identify.readAllStandardError().toStdString();
    const QStringList answer = QString::fromUtf8(identify.readAllStandardOutput()).split(' ');
    ASSERT_EQ(answer.size(), 3);
    EXPECT_TRUE(answer[0].startsWith("BMP")) << answer[0].toStdString();
    EXPECT_GT(answer[1].toInt(), 0);
    EXPECT_LE(answer[1].toInt(), 100);
    EXPECT_GT(answer[2].toInt(), 0);
    EXPECT_LE(answer[2].toInt(), 100);
  }

  // Nothing to export for an empty stack, and nothing without a store.
  indicator.SetStackParameters(0, 100, 1);
  EXPECT_EQ(indicator.ExportStack(&store, "IMAGES::", "OBJECTS::", nullptr, 5), 0);
  indicator.SetStackParameters(6, 100, 1);
  EXPECT_EQ(indicator.ExportStack(nullptr, "IMAGES::", "OBJECTS::", nullptr, 5), 0);
  store.GetIntData("IMAGES::IMAGE_COUNT", count);
  EXPECT_EQ(count, 4);
}

}  // namespace
