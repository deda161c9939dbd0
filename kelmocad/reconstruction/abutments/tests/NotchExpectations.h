#pragma once
// What a notch of given sizes must be, worked out by hand: the sizes its build takes (the rounding
// at most half the thickness and the height, the straight part never negative), its outer size and
// its volume as the straight prism plus the two half-round ends by Pappus' theorem, the ends
// taken as swept in steps of 180 / resolution degrees (a polygon of n sides keeps sin(d) / d of
// its circle's area, d its step).

#include "xAbutmentNotch.h"

#include <algorithm>
#include <cmath>

namespace notchtest {

struct Expected {
  double radius, straight, length, across, height, volume;
};

inline Expected For(const xAbutmentNotchParameters& v) {
  constexpr double pi = 3.14159265358979323846;
  Expected e{};
  const double t = v.Thickness, h = v.Height;
  e.radius = std::min({double(v.Roundness), 0.5 * t, h});
  e.straight = std::max(0.0, v.Width - 2 * e.radius);
  e.length = e.straight + t;
  e.across = t;
  e.height = h;
  const double r = e.radius;
  // The corner the rounding takes off a half section: a square of side r less a quarter disc.
  const double corner = r * r * (1 - pi / 4);
  const double section = t * h - 2 * corner;
  // Distance of that corner piece's centroid from the z axis.
  const double cornerY = 0.5 * t - r + (r / 6) / (1 - pi / 4);
  const double halfSection = 0.5 * t * h;
  const double step = pi / xAbutmentNotch::kProfileResolution;
  const double revolved = std::sin(step) / step * 2 * pi * (halfSection * 0.25 * t - (r > 0 ? corner * cornerY : 0.0));
  e.volume = section * e.straight + revolved;
  return e;
}

inline xAbutmentNotchParameters Sizes(float thickness, float width, float height, float roundness) {
  xAbutmentNotchParameters v;
  v.Thickness = thickness;
  v.Width = width;
  v.Height = height;
  v.Roundness = roundness;
  return v;
}

}  // namespace notchtest
