#pragma once
// xToolClassDefaults: the class-wide drawing defaults of a tool class (colours, numbers, a text
// size and a default text), filled once when the tools are installed (InitToolClassDefaults),
// partly from the palette rows of the CAD defaults, taken as 8-bit RGB.  The tools read them when
// they draw; the meaning of each value is the tool's own.

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct xToolClassDefaults {
  using Rgb = std::array<std::uint8_t, 3>;
  std::vector<Rgb> colors;
  std::vector<double> numbers;
  int textSize = 0;
  QString text;
};

// Fills the class-wide defaults of every tool class once; later calls do nothing.
void InitToolClassDefaults();
