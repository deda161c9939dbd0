#pragma once
// TWindowLevelMap: the grey-value to display mapping of the 2D views.
//
//   grey = clamp(round((value - (level - width / 2)) * 255 / width), 0, 255)
//
// A width below 1 counts as 1 (a hard threshold at the level).  The mapping is tabulated for the
// whole signed 16-bit range once per window, so mapping an image is one look-up per pixel.

#include <QRgb>

#include <vector>

class TWindowLevelMap {
 public:
  TWindowLevelMap(int width, int level);

  // The grey level 0..255 of a value.
  int Grey(int value) const { return table[static_cast<unsigned>(value + 32768) & 0xFFFFu] & 0xFF; }
  // The opaque ARGB32 colour of a value.
  QRgb Argb(int value) const { return table[static_cast<unsigned>(value + 32768) & 0xFFFFu]; }

  // The closed form, for one value.
  static int GreyOf(int value, int width, int level);

 private:
  std::vector<QRgb> table;
};
