/*
 * Fills the look-up table from the closed form, so both give the same grey for any signed 16-bit
 * value.
 */
#include "TWindowLevelMap.h"

#include <algorithm>
#include <cmath>

TWindowLevelMap::TWindowLevelMap(int width, int level) : table(65536) {
  for (int value = -32768; value <= 32767; ++value) {
    const int g = GreyOf(value, width, level);
    table[static_cast<size_t>(value + 32768)] = qRgb(g, g, g);
  }
}

// Width 400 and level 40 give low = -160: value 40 becomes round(127.5) = 128, and 240 becomes
// 255.
int TWindowLevelMap::GreyOf(int value, int width, int level) {
  const double w = std::max(width, 1);
  const double low = level - w / 2.0;
  const double grey = std::round((value - low) * 255.0 / w);
  return static_cast<int>(std::clamp(grey, 0.0, 255.0));
}
