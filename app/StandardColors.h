#pragma once
// Colours and style texts fixed for the whole program.

#include <QColor>

#include <array>

// The 16 standard colours, in this order: blue, green, yellow, cyan, magenta, red, white, dark
// blue, dark green, dark yellow, dark cyan, dark magenta, dark red, light grey, grey, dark grey.
// The 3D view colours its labelled items from it by a running item number.
const std::array<QColor, 16>& StandardColorPalette();

// The palette entry for a running item number (wraps around; negative numbers count as 0).
QColor StandardColor(int itemNumber);

// Style sheet of flat tool buttons (no frame, no background, also when checked).
extern const char* const kFlatToolButtonStyle;
