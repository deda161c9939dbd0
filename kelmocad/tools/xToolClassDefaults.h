#pragma once
// xToolClassDefaults: the class-wide drawing defaults of a tool class (colours, numbers, a text
// size and a default text), filled once when the tools are installed (InitToolClassDefaults),
// partly from the palette rows of the CAD defaults, taken as 8-bit RGB.  The tools read them when
// they draw; the meaning of each value is the tool's own.

#include <QString>
#include <QStringList>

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

// The class-wide defaults of the tool class named `className` (filled first): the class's own
// `classDefaults` where the class exists, else the values kept for it until its tool comes.
// Null for a class without class-wide defaults.
const xToolClassDefaults* FindToolClassDefaults(const QString& className);
// The 28 tool classes with class-wide defaults, in the order they are filled.
QStringList ToolClassDefaultsNames();
