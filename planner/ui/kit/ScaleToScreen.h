#pragma once
// Screen scaling of the planner's panel sizes.  Panels are designed for a 1920 x 1080 screen and
// scaled to the primary screen's full geometry (not its available geometry):
//   ScaleToScreen(v, "W") = v x screen width / 1920,  ScaleToScreen(v, "H") = v x screen height / 1080,
// any other axis gives v; every result is rounded half away from zero.
//
// Tests and screenshots fix the screen size with SetPrimaryScreenSizeOverride, because Qt's
// offscreen and Xvfb screens cannot be resized from inside a process.
//
// @warning GUI thread only (reads the primary screen).

#include <QSize>
#include <QString>

// The primary screen's full size, or the override while one is set; 1920 x 1080 without a screen.
QSize PrimaryScreenSize();

// Makes PrimaryScreenSize answer `size`; an empty size goes back to the real screen.
void SetPrimaryScreenSizeOverride(const QSize& size);

// v scaled to the primary screen along "W" or "H"; any other axis only rounds.
int ScaleToScreen(double v, const QString& axis);

namespace vl::kit {

// Rounds half away from zero (0.5 -> 1, -0.5 -> -1), the rounding of every scaled size.
int RoundHalfAway(double v);

}  // namespace vl::kit
