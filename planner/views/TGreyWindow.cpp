#include "TGreyWindow.h"

#include <QImage>

#include <algorithm>
#include <utility>

namespace {

TGreyWindow::AllocationGuard& Guard() {
  static TGreyWindow::AllocationGuard guard;
  return guard;
}

}  // namespace

void TGreyWindow::SetAllocationGuard(AllocationGuard guard) { Guard() = std::move(guard); }

TGreyWindow::TGreyWindow(int lowValue, int highValue)
    : low(lowValue),
      high(highValue),
      // A zero window would divide by zero; it shows as the narrowest window, a threshold.
      scale(255.0 / std::max(1.0, static_cast<double>(highValue) - lowValue)) {
  tableLow = std::max(low, -32768);
  const int tableHigh = std::min(high, 32767);
  if (tableHigh < tableLow) return;
  table.resize(static_cast<std::size_t>(tableHigh - tableLow) + 1);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const int g = Grey(tableLow + static_cast<int>(i));
    table[i] = qRgba(g, g, g, 255);
  }
}

void TGreyWindow::GreyRow(const short* values, int count, QRgb* line) const {
  const QRgb black = qRgba(0, 0, 0, 255);
  const QRgb white = qRgba(255, 255, 255, 255);
  if (table.empty()) {  // the whole window lies outside the raw values
    for (int x = 0; x < count; ++x) line[x] = values[x] < low ? black : white;
    return;
  }
  const QRgb* colours = table.data();
  for (int x = 0; x < count; ++x) {
    const int v = values[x];
    line[x] = v < low ? black : v > high ? white : colours[v - tableLow];
  }
}

bool TGreyWindow::FitImage(std::unique_ptr<QImage>& image, int width, int height) {
  if (width <= 0 || height <= 0) {
    image.reset();
    return false;
  }
  if (image && image->width() == width && image->height() == height) return true;
  image.reset();
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  if (Guard() && !Guard()(bytes)) return false;
  image = std::make_unique<QImage>(width, height, QImage::Format_RGB32);
  // QImage answers a null image of size 0 x 0 when the memory is not there.
  if (image->width() != width || image->height() != height) {
    image.reset();
    return false;
  }
  return true;
}
