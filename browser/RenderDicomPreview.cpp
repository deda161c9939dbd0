#include "RenderDicomPreview.h"

#include "ImageDicomData.h"

#include <QImage>

#include <algorithm>
#include <cstdint>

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
  const double width = data.windowWidth == 0 ? kDefaultWindowWidth : data.windowWidth;
  const double center = data.windowCenter == 0 ? kDefaultWindowCenter : data.windowCenter;
  QImage picture(data.columns, data.rows, QImage::Format_RGB32);
  if (picture.isNull()) return;
  if (data.pixelData == nullptr) {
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
