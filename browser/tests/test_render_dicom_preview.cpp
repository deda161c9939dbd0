// RenderDicomPreview: the grey rule on chosen values, whole records of each bit depth, and a real
// CT slice against DCMTK's own rendering of it.

#include "DicomFile.h"
#include "DicomPeerSupport.h"
#include "GeneratedSeries.h"
#include "ImageDicomData.h"
#include "RenderDicomPreview.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace vltest::dialogs;

struct GreyCase {
  const char* name;
  double value;
  double center;
  double width;
  int grey;
};

TEST(RenderDicomPreview, GreyRuleAtTheWindowEdges) {
  const GreyCase cases[] = {
      // The defaults a file without a window gets: 1000 and 4000.
      {"below low", -1001, 1000, 4000, 0},
      {"at low", -1000, 1000, 4000, 0},
      {"centre", 1000, 1000, 4000, 127},
      {"just under high", 2999, 1000, 4000, 254},
      {"at high", 3000, 1000, 4000, 255},
      {"above high", 3001, 1000, 4000, 255},
      {"soft tissue window", 40, 40, 400, 127},
      // low = int(0.8) = 0, high = int(2.0) = 2 > 0.8 + 1.2: unlimited this would be 425.
      {"fractional window overshoot", 2, 1.4, 1.2, 255},
  };
  for (const GreyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DicomPreviewGrey(c.value, c.center, c.width), c.grey);
  }
}

ImageDicomData Record(uint16_t bits, uint16_t columns, uint16_t rows, void* pixels) {
  ImageDicomData data{};
  data.bitsAllocated = bits;
  data.columns = columns;
  data.rows = rows;
  data.pixelData = static_cast<uint16_t*>(pixels);
  return data;
}

TEST(RenderDicomPreview, RecordsOfEachDepth) {
  // 16 bits are signed: 0xFC18 is -1000.  A file without a window uses 1000 and 4000.
  std::vector<int16_t> words{-1000, 1000, 3000, -32768, 32767, 0};
  ImageDicomData sixteen = Record(16, 3, 2, words.data());
  QImage image;
  RenderDicomPreview(sixteen, image);
  ASSERT_EQ(image.size(), QSize(3, 2));
  EXPECT_EQ(image.format(), QImage::Format_RGB32);
  const int expected16[6] = {0, 127, 255, 0, 255, 63};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(image.pixel(i % 3, i / 3), qRgba(expected16[i], expected16[i], expected16[i], 255));
  }

  // 8 bits are unsigned bytes, rows packed one after another.
  std::vector<uint8_t> bytes{0, 128, 255, 200};
  ImageDicomData eight = Record(8, 2, 2, bytes.data());
  eight.windowCenter = 128;
  eight.windowWidth = 256;
  RenderDicomPreview(eight, image);
  ASSERT_EQ(image.size(), QSize(2, 2));
  const int expected8[4] = {0, 127, 254, 199};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(qGray(image.pixel(i % 2, i / 2)), expected8[i]) << i;

  // Without pixel data the picture has the size and is black; another depth leaves it alone.
  ImageDicomData empty = Record(16, 4, 5, nullptr);
  RenderDicomPreview(empty, image);
  ASSERT_EQ(image.size(), QSize(4, 5));
  EXPECT_EQ(image.pixel(3, 4), qRgb(0, 0, 0));
  ImageDicomData twelve = Record(12, 9, 9, words.data());
  RenderDicomPreview(twelve, image);
  EXPECT_EQ(image.size(), QSize(4, 5));
}

TEST(RenderDicomPreview, RealCtSliceMatchesDcmtk) {
  if (CtSmallPath().isEmpty()) GTEST_SKIP() << "python3-pydicom is not installed";
  if (!HaveTool("dcmj2pnm")) GTEST_SKIP() << "dcmtk is not installed";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());

  auto record = std::make_unique<ImageDicomData>();
  ClearImageDicomData(*record);
  char error[kDicomErrorTextSize] = {};
  ASSERT_EQ(OpenDicomFile(QFile::encodeName(CtSmallPath()).constData(), *record, error), 1) << error;
  // The file has no window: the preview's defaults apply, and DCMTK is given the same.
  ASSERT_EQ(record->windowWidth, 0);
  QImage ours;
  RenderDicomPreview(*record, ours);
  CloseDicomFile();

  const QImage dcmtk = RenderWithDcmtk(CtSmallPath(), 1000, 4000, dir.path());
  ASSERT_FALSE(dcmtk.isNull());
  ASSERT_EQ(ours.size(), QSize(128, 128));
  EXPECT_LE(MaxGreyDifference(ours, dcmtk), 1);
  // Not a flat picture: the slice spans many grey levels.
  int darkest = 255, brightest = 0;
  for (int y = 0; y < ours.height(); ++y) {
    for (int x = 0; x < ours.width(); ++x) {
      darkest = std::min(darkest, qRed(ours.pixel(x, y)));
      brightest = std::max(brightest, qRed(ours.pixel(x, y)));
    }
  }
  EXPECT_GT(brightest - darkest, 40);
}

TEST(LoadDicomPreview, FilesAndFrames) {
  if (CtSmallPath().isEmpty()) GTEST_SKIP() << "python3-pydicom is not installed";
  // A generated multi-frame series with a window of its own (1200 / 3000).
  vl::dicomgen::CbctSeriesOptions options = vltest::browser::SmallSeries();
  options.multiFrame = true;
  const vltest::browser::GeneratedSeries series(options);
  ASSERT_TRUE(series.ok) << series.error;
  const QString multiFrame = series.Files().value(0);

  struct Case {
    const char* name;
    QString path;
    int frame;
    bool ok;
    QSize size;
  };
  const Case cases[] = {
      {"single frame", CtSmallPath(), 0, true, QSize(128, 128)},
      {"single frame has no frame 1", CtSmallPath(), 1, false, {}},
      {"missing file", series.dir.filePath("missing.dcm"), 0, false, {}},
      {"multi-frame, frame 5", multiFrame, 5, true, QSize(48, 40)},
      {"multi-frame, last frame", multiFrame, 11, true, QSize(48, 40)},
      {"multi-frame, past the last frame", multiFrame, 12, false, {}},
      {"multi-frame, negative frame", multiFrame, -1, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QString error;
    ASSERT_EQ(LoadDicomPreview(c.path, c.frame, image, error), c.ok) << error.toStdString();
    if (!c.ok) {
      EXPECT_FALSE(error.isEmpty());
      EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 0));  // the caller's picture stays
      continue;
    }
    ASSERT_EQ(image.size(), c.size);
    if (c.path != multiFrame) continue;
    // Each pixel is the grey of the frame's rescaled value under the file's window.
    const std::vector<int16_t> values = vltest::browser::ExpectedValues(options, c.frame);
    ASSERT_EQ(values.size(), 48u * 40u);
    for (int i = 0; i < 48 * 40; i += 37) {
      EXPECT_EQ(qRed(image.pixel(i % 48, i / 48)), DicomPreviewGrey(values[static_cast<size_t>(i)], 1200, 3000)) << i;
    }
  }
}

}  // namespace
