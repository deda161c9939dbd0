#pragma once
// TSurfaceRows: the place where a 2D view's drawing surface shows its slice at one pixel per
// pixel, so that the windowing can put each grey row straight into the surface while the row is
// still in the cache, instead of the view copying the whole windowed slice into the surface
// afterwards (a copy that, for three views, took about as long as the windowing itself).
//
// The view hands a new one to its provider after each frame and drops it when the next frame
// starts, so no windowing writes into a frame while it is drawn; the provider holds it weakly, so
// a surface that went (a resize, another provider) is never written.  The provider notes which
// image's pixels it wrote, and the view copies the slice as before unless the surface holds
// exactly the image it is about to show at the same place.
//
// @sa TWidget2D, TMPRProvider

#include <QPoint>
#include <QRgb>
#include <QSize>
#include <QtGlobal>

#include <algorithm>
#include <cstring>

struct TSurfaceRows {
  // The surface: 32-bit opaque pixels, stride bytes a row.
  uchar* bits = nullptr;
  qsizetype stride = 0;
  QSize surface;
  // The size of the slice this place is for, and where its pixel (0, 0) lands (may be outside).
  QSize slice;
  QPoint topLeft;

  // Filled in by the provider that wrote its rows here: the provider, the cache key of the image
  // whose pixels the surface then held (0 when the image changed after its rows were written),
  // and how many windowings wrote.
  const void* writer = nullptr;
  qint64 writtenKey = 0;
  int writes = 0;

  bool SamePlace(const TSurfaceRows& other) const {
    return bits == other.bits && stride == other.stride && surface == other.surface &&
           slice == other.slice && topLeft == other.topLeft;
  }

  // Slice row y (slice.width() pixels) into the surface, clipped to it.  Rows may be written from
  // several threads at once.
  void PutRow(int y, const QRgb* row) const {
    const int sy = topLeft.y() + y;
    if (!bits || sy < 0 || sy >= surface.height()) return;
    const int x0 = std::max(0, topLeft.x());
    const int x1 = std::min(surface.width(), topLeft.x() + slice.width());
    if (x0 >= x1) return;
    std::memcpy(bits + qsizetype(sy) * stride + qsizetype(x0) * 4, row + (x0 - topLeft.x()),
                size_t(x1 - x0) * sizeof(QRgb));
  }
};
