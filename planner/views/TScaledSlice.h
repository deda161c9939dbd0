#pragma once
// TScaledSlice: a 2D view's slice image smooth-scaled once to the view's zoom and kept while the
// slice's pixels and the scaled size stay the same, so that a pan only puts the kept picture at a
// new place instead of scaling the slice again.
//
// The picture is the whole image scaled to the given size: a function of the image's pixels and
// that size alone, so a frame drawn from the kept copy after a pan is the frame a fresh scale
// gives.  The image's cache key tells a change of its pixels (a new slice, another window or
// level, a threshold tint): every write into a QImage detaches it and gives it a new key.  A new
// size (zoom, view size) scales again.
//
// A picture larger than the limit is not made (a zoom far into the slice would scale far more
// pixels than the view shows); the caller then scales the part in view itself.
//
// @sa TWidget2D

#include <QImage>
#include <QSize>
#include <QtGlobal>

class TScaledSlice {
 public:
  // The image scaled to the size (the image itself at its own size), or null when the size is
  // empty or has more than maxPixels pixels.
  const QImage* Get(const QImage& image, const QSize& size, qint64 maxPixels);

 private:
  QImage scaled;
  qint64 imageKey = 0;
};
