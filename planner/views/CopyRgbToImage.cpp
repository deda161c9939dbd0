#include "CopyRgbToImage.h"

#include <cstddef>

void CopyRgbToImage(const unsigned char* bytes, int width, int height, QImage& image) {
  if (!bytes || width <= 0 || height <= 0) {
    image = QImage();
    return;
  }
  if (image.width() != width || image.height() != height || image.format() != QImage::Format_RGB32)
    image = QImage(width, height, QImage::Format_RGB32);
  if (image.isNull()) return;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  for (int i = 0; i < height; ++i) {
    const unsigned char* row = bytes + static_cast<std::size_t>(height - 1 - i) * rowBytes;
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(i));
    for (int j = 0; j < width; ++j) line[j] = qRgb(row[3 * j], row[3 * j + 1], row[3 * j + 2]);
  }
}

QImage CopyRgbToImage(const unsigned char* bytes, int width, int height) {
  QImage image;
  CopyRgbToImage(bytes, width, height, image);
  return image;
}
