#pragma once
// xBarCrossSection: the profile a bar is swept with.  A rectangle of Width (across the arch) by
// Height (along the insertion axis) with corners rounded by CornerRadius, centred on the bar's
// path.  A square with CornerRadius = Width / 2 is the round bar.

#include <array>
#include <vector>

struct xBarCrossSection {
  float Width = 2.0f;
  float Height = 2.0f;
  float CornerRadius = 1.0f;

  // The round profile of the given radius.
  static xBarCrossSection Round(float radius) { return {2 * radius, 2 * radius, radius}; }

  // Width and Height at least 0.1, CornerRadius between 0 and half the smaller side.
  xBarCrossSection Clamped() const;
  // Closed profile counter-clockwise in (across, up) coordinates, no point repeated: every
  // rounded corner an arc of cornerSamples segments (at least 1), a sharp corner one point.
  std::vector<std::array<double, 2>> Profile(int cornerSamples) const;
  // Area of the exact shape: W H - (4 - pi) r^2.
  double Area() const;
};
