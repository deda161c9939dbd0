#pragma once
// The pictures the CAD views' GL tests compare: the mean absolute difference per channel of the
// square of side `size` at (x, y) in two pictures (-1 when their sizes differ or one is empty).

#include <QImage>

#include <cstdlib>

inline double PictureDifference(const QImage& a, const QImage& b, int x, int y, int size) {
  const QImage p = a.convertToFormat(QImage::Format_RGB32), q = b.convertToFormat(QImage::Format_RGB32);
  if (p.size() != q.size() || p.isNull()) return -1.0;
  double sum = 0;
  for (int j = y; j < y + size; ++j)
    for (int i = x; i < x + size; ++i) {
      const QRgb u = p.pixel(i, j), v = q.pixel(i, j);
      sum += std::abs(qRed(u) - qRed(v)) + std::abs(qGreen(u) - qGreen(v)) + std::abs(qBlue(u) - qBlue(v));
    }
  return sum / (3.0 * size * size);
}
