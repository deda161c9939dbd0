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
      scale(255.0 / std::max(1.0, static_cast<double>(highValue) - lowValue)) {}

void TGreyWindow::GreyRow(const short* values, int count, QRgb* line) const {
  for (int x = 0; x < count; ++x) {
    const int g = Grey(values[x]);
    line[x] = qRgba(g, g, g, 255);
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
