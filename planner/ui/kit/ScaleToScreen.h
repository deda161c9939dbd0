#pragma once
// Screen scaling of the planner's panel sizes.  Panels and kit sizes are designed for a 1920 x 1080
// screen and scaled to the full geometry (not the available geometry) of screen 0, the desktop's
// first screen:
//   ScaleToScreen(v, "W") = v x screen width / 1920,  ScaleToScreen(v, "H") = v x screen height / 1080,
// any other axis gives v; the result is rounded to the nearest integer with halves upward
// (qRound: 2.5 gives 3, -2.5 gives -2), which for the design sizes (never negative) is
// lround(v x w / 1920) and lround(v x h / 1080).  The kit's buttons and the floating panels use
// this one rule for all their sizes.
//
// Tests and screenshots fix the screen size with SetPrimaryScreenSizeOverride, because Qt's
// offscreen and Xvfb screens cannot be resized from inside a process.
//
// @warning GUI thread only (reads the primary screen).

#include <QSize>
#include <QString>

// Screen 0's full size, or the override while one is set; 1920 x 1080 without a screen.
QSize PrimaryScreenSize();

// Makes PrimaryScreenSize answer `size`; an empty size goes back to the real screen.
void SetPrimaryScreenSizeOverride(const QSize& size);

// v scaled to screen 0 along "W" or "H"; any other axis only rounds.
int ScaleToScreen(double v, const QString& axis);

namespace vl::kit {

// Rounds half away from zero (0.5 -> 1, -0.5 -> -1), the rounding of the window arrangement's
// derived sizes.
int RoundHalfAway(double v);

}  // namespace vl::kit
