/*
 * Turns a DICOM image into an opaque grey RGB picture for a preview. LoadDicomPreview opens the
 * file, takes the single image or decodes the requested zero-based frame, and hands the record to
 * RenderDicomPreview, which maps each stored value through one grey window. Failures return false
 * with a text in error, and the caller's image is then left as it was.
 */
#include "RenderDicomPreview.h"

#include "DicomFile.h"
#include "ImageDicomData.h"

#include <QFile>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr double kDefaultWindowWidth = 4000.0;
constexpr double kDefaultWindowCenter = 1000.0;

// The grey rule with low, high and the scale worked out once per picture.
struct GreyWindow {
  int low;
  int high;
  double scale;

  GreyWindow(double center, double width)
      : low(static_cast<int>(center - width / 2)), high(static_cast<int>(center + width / 2)), scale(255.0 / width) {}

  int operator()(double v) const {
    // With center 1000 and width 4000, low is -1000 and high 3000, so 1000 gives 2000 * 0.06375 =
    // 127.5, cut to 127. The clamp matters because the limits are cut to integers while the scale
    // is not: center 11.25 and width 1.5 give low 10, and 12 would become 340.
    if (v < low) return 0;
    if (v > high) return 255;
    return std::clamp(static_cast<int>((v - low) * scale), 0, 255);
  }
};

template <typename Value>
void Fill(const Value* values, const GreyWindow& window, QImage& image) {
  const int width = image.width();
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Source rows are packed without padding, while scanLine follows the picture's own row stride.
    const Value* row = values + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const int g = window(row[x]);
      line[x] = qRgba(g, g, g, 255);
    }
  }
}

}  // namespace

int DicomPreviewGrey(double value, double windowCenter, double windowWidth) {
  return GreyWindow(windowCenter, windowWidth)(value);
}

void RenderDicomPreview(const ImageDicomData& data, QImage& image) {
  if (data.bitsAllocated != 16 && data.bitsAllocated != 8) return;
  if (data.columns == 0 || data.rows == 0) return;
  // Zero counts as not set, separately for width and center; a zero width would also divide by
  // zero in the scale.
  const double width = data.windowWidth == 0 ? kDefaultWindowWidth : data.windowWidth;
  const double center = data.windowCenter == 0 ? kDefaultWindowCenter : data.windowCenter;
  QImage picture(data.columns, data.rows, QImage::Format_RGB32);
  if (picture.isNull()) return;
  if (data.pixelData == nullptr) {
    // Missing pixel data still yields a black picture of the right size, which LoadDicomPreview
    // takes as success.
    picture.fill(Qt::black);
  } else {
    const GreyWindow window(center, width);
    if (data.bitsAllocated == 16) {
      Fill(reinterpret_cast<const int16_t*>(data.pixelData), window, picture);
    } else {
      Fill(reinterpret_cast<const uint8_t*>(data.pixelData), window, picture);
    }
  }
  image = std::move(picture);
}

bool LoadDicomPreview(const QString& path, int frame, QImage& image, QString& error) {
  // The record holds thousands of frame positions: on the heap.
  auto record = std::make_unique<ImageDicomData>();
  ClearImageDicomData(*record);
  const QByteArray name = QFile::encodeName(path);
  char text[kDicomErrorTextSize] = {};
  if (OpenDicomFile(name.constData(), *record, text, sizeof text) == 0) {
    error = QString::fromLocal8Bit(text);
    return false;
  }
  QImage picture;
  if (record->numberOfFrames <= 1) {
    if (frame != 0) {
      CloseDicomFile();
      error = QStringLiteral("Error: the image has no frame %1").arg(frame);
      return false;
    }
    // Drawn before the file is closed; the picture owns its pixels and outlives the record.
    RenderDicomPreview(*record, picture);
    CloseDicomFile();
  } else {
    CloseDicomFile();
    // Multi-frame files are decoded one frame at a time, as signed values after the rescale.
    const size_t pixels = size_t{record->columns} * record->rows;
    std::vector<int16_t> values(pixels);
    if (frame < 0 || frame >= record->numberOfFrames) {
      error = QStringLiteral("Error: the image has no frame %1").arg(frame);
      return false;
    }
    if (GetMultiFrameImage(name.constData(), values.data(), 1, static_cast<int32_t>(pixels * sizeof(int16_t)), text,
                           frame, sizeof text) == 0) {
      error = QString::fromLocal8Bit(text);
      return false;
    }
    ImageDicomData& decoded = *record;
    // Selects the signed 16-bit path for the decoded frame; values must live until the drawing is
    // done.
    decoded.bitsAllocated = 16;
    decoded.pixelData = reinterpret_cast<uint16_t*>(values.data());
    RenderDicomPreview(decoded, picture);
  }
  // RenderDicomPreview reports a refusal only by leaving the picture null.
  if (picture.isNull()) {
    error = QStringLiteral("Error: unsupported bits allocated (%1)").arg(record->bitsAllocated);
    return false;
  }
  image = std::move(picture);
  return true;
}
