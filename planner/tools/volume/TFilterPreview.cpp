/*
 * Turns a slider position into a filter power, applies that power to a single slice and paints the
 * result as a grey image. Both filters start from the same median pass; sharpening then pushes
 * each pixel away from its median. The functions hold no state, and the input slice is never
 * modified.
 */
#include "TFilterPreview.h"

#include "VoxelMedian.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Also bounds the volume filter, because the dialog's Apply goes through MedianKernelEdge too.
constexpr int kMaxPreviewKernel = 8;
constexpr int kSharpenKernel = 3;

}  // namespace

double FilterPower(FilterKind kind, int sliderValue) {
  if (kind == FilterKind::Sharpen) return sliderValue * 2.0 / 100.0;
  return ((sliderValue * 3.0 + 50.0) / 100.0) * 2.0 + 1.0;
}

int MedianKernelEdge(double power) {
  // Tested before the cast, since converting NaN or infinity to int is undefined. Edge 1 is a
  // median of one pixel, which changes nothing.
  if (!std::isfinite(power)) return 1;
  return std::clamp(static_cast<int>(power), 1, kMaxPreviewKernel);
}

std::vector<short> FilterSlice(const std::vector<short>& pixels, int width, int height, FilterKind kind,
                               double power) {
  std::vector<short> result(pixels.size());
  // A slice with fewer pixels than its size claims is returned unfiltered, so the median never
  // reads past the buffer.
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height) return pixels;
  // Depth 1 in both dims and kernel makes the voxel filter work within the slice.
  const int dims[3] = {width, height, 1};
  const int edge = kind == FilterKind::Median ? MedianKernelEdge(power) : kSharpenKernel;
  const int kernel[3] = {edge, edge, 1};
  MedianFilterVoxels(pixels.data(), result.data(), dims, kernel);
  if (kind == FilterKind::Sharpen) {
    const double factor = std::isfinite(power) ? power : 0.0;
    for (std::size_t i = 0; i < result.size(); ++i) {
      const double s = pixels[i];
      // With s = 100, median 80 and factor 1.5 this gives 130.
      const double v = std::trunc(s + (s - result[i]) * factor);
      // Clamped while still a double: 44000 becomes 32767 before the cast to short.
      result[i] = static_cast<short>(std::clamp(v, double(std::numeric_limits<short>::min()),
                                                double(std::numeric_limits<short>::max())));
    }
  }
  return result;
}

QImage SliceToGrey(const std::vector<short>& pixels, int width, int height, int low, int high) {
  QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
  const double range = high - low;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int v = pixels[static_cast<std::size_t>(y) * width + x];
      int grey;
      if (v < low) {
        grey = 0;
      } else if (v > high || range <= 0) {
        // Catching range <= 0 here keeps the division below from dividing by zero.
        grey = 255;
      } else {
        // For a window 0..200, v = 100 gives 127.5, stored as 127.
        grey = static_cast<int>((v - low) * 255.0 / range);
      }
      row[x] = qRgb(grey, grey, grey);
    }
  }
  return image;
}
