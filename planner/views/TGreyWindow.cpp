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
  // One value below the window (black) and one above it (white) end the table, so a raw value
  // clamped to the table's ends finds its grey without a branch; the table never leaves the
  // range of a short, so it is never empty and never longer than 65536 entries.
  const long long first = std::clamp<long long>(static_cast<long long>(low) - 1, -32768, 32767);
  const long long last = std::clamp<long long>(static_cast<long long>(high) + 1, first, 32767);
  tableLow = static_cast<int>(first);
  tableHigh = static_cast<int>(last);
  table.resize(static_cast<std::size_t>(last - first) + 1);
  // Grey() of each value, in three runs without branches (the window's own run vectorises): it
  // is built again at every step of a window drag, for every view.
  QRgb* out = table.data();
  int v = tableLow;
  for (; v <= tableHigh && v < low; ++v) *out++ = qRgba(0, 0, 0, 255);
  const int insideLast = std::min(tableHigh, high);
  for (; v <= insideLast; ++v) {
    const int g = static_cast<int>((v - low) * scale);
    *out++ = qRgba(g, g, g, 255);
  }
  for (; v <= tableHigh; ++v) *out++ = qRgba(255, 255, 255, 255);
}

void TGreyWindow::GreyRow(const short* values, int count, QRgb* line) const {
  const QRgb* colours = table.data();
  const int first = tableLow, last = tableHigh;
  for (int x = 0; x < count; ++x) line[x] = colours[std::clamp<int>(values[x], first, last) - first];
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
