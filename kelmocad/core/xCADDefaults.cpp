/*
 * Converts the palette between the floats it stores and 8-bit colours, and hands out the one
 * shared instance; row numbers index the array unchecked, so callers must stay within 0 to 9.
 */
#include "xCADDefaults.h"

#include <algorithm>

namespace {

constexpr xCADDefaults::Rgba FromBytes8(int r, int g, int b) {
  return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, 1.0f};
}

}  // namespace

xCADDefaults::xCADDefaults()
    : rows{{FromBytes8(229, 158, 47), FromBytes8(0, 255, 0), FromBytes8(255, 255, 102), FromBytes8(178, 120, 64),
            FromBytes8(41, 110, 179), FromBytes8(255, 255, 255), FromBytes8(41, 110, 179), FromBytes8(8, 18, 28),
            FromBytes8(0, 0, 0), FromBytes8(0, 0, 0)}} {}

void xCADDefaults::ToBytes(int row, std::uint8_t rgb[3]) const {
  for (int i = 0; i < 3; ++i) {
    // Clamping comes before the cast because converting an out-of-range float to an integer is
    // undefined; 0.5 gives 127.5 and is cut to 127.
    const float scaled = std::clamp(rows[size_t(row)][size_t(i)] * 255.0f, 0.0f, 255.0f);
    rgb[i] = std::uint8_t(scaled);
  }
}

void xCADDefaults::FromBytes(int row, const std::uint8_t rgb[3]) {
  rows[size_t(row)] = FromBytes8(rgb[0], rgb[1], rgb[2]);
}

void xCADDefaults::Copy(int row, float rgba[4]) const { std::copy(rows[size_t(row)].begin(), rows[size_t(row)].end(), rgba); }

xCADDefaults* GetCADDefaults() {
  // A function-local static is initialised once, thread-safely, and lives until exit.
  static xCADDefaults defaults;
  return &defaults;
}
