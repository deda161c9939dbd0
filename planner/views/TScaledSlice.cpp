#include "TScaledSlice.h"

#include <QPainter>

const QImage* TScaledSlice::Get(const QImage& image, const QSize& size, qint64 maxPixels) {
  if (image.isNull() || size.isEmpty()) return nullptr;
  if (qint64(size.width()) * size.height() > maxPixels) {
    scaled = QImage();  // a zoom past the limit gives the memory back
    return nullptr;
  }
  if (size == image.size()) return &image;
  if (!scaled.isNull() && scaled.size() == size && imageKey == image.cacheKey()) return &scaled;
  // The same bilinear filter the view's direct drawing uses; an opaque slice stays opaque, one
  // with alpha keeps it (premultiplied) to be blended over the view's black as before.
  const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  if (scaled.size() != size || scaled.format() != format) scaled = QImage(size, format);
  if (scaled.isNull()) return nullptr;  // no memory: the caller draws directly
  scaled.fill(Qt::transparent);
  {
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), image, QRectF(image.rect()));
  }
  imageKey = image.cacheKey();
  return &scaled;
}
