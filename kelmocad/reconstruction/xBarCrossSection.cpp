#include "xBarCrossSection.h"

#include <algorithm>
#include <cmath>

xBarCrossSection xBarCrossSection::Clamped() const {
  xBarCrossSection out;
  out.Width = std::max(Width, 0.1f);
  out.Height = std::max(Height, 0.1f);
  out.CornerRadius = std::clamp(CornerRadius, 0.0f, 0.5f * std::min(out.Width, out.Height));
  return out;
}

std::vector<std::array<double, 2>> xBarCrossSection::Profile(int cornerSamples) const {
  const xBarCrossSection s = Clamped();
  const double r = s.CornerRadius;
  const int samples = r > 0 ? std::max(cornerSamples, 1) : 1;
  const double hw = 0.5 * s.Width - r, hh = 0.5 * s.Height - r;
  // Corner centres counter-clockwise from the lower right one, each arc a quarter turn.
  const double centres[4][2] = {{hw, -hh}, {hw, hh}, {-hw, hh}, {-hw, -hh}};
  std::vector<std::array<double, 2>> out;
  const double pi = std::acos(-1.0);
  for (int c = 0; c < 4; ++c) {
    const double start = -0.5 * pi + 0.5 * pi * c;
    // Each arc from one extreme of the profile to the next, both ends included.
    for (int k = 0; k <= samples; ++k) {
      const double a = start + 0.5 * pi * double(k) / double(samples);
      const std::array<double, 2> p{{centres[c][0] + r * std::cos(a), centres[c][1] + r * std::sin(a)}};
      // A side of zero length (or a sharp corner) would repeat the point.
      if (!out.empty() && std::abs(out.back()[0] - p[0]) < 1e-9 && std::abs(out.back()[1] - p[1]) < 1e-9) continue;
      out.push_back(p);
    }
  }
  if (out.size() > 1 && std::abs(out.back()[0] - out.front()[0]) < 1e-9 && std::abs(out.back()[1] - out.front()[1]) < 1e-9)
    out.pop_back();
  return out;
}

double xBarCrossSection::Area() const {
  const xBarCrossSection s = Clamped();
  const double pi = std::acos(-1.0);
  return double(s.Width) * s.Height - (4.0 - pi) * double(s.CornerRadius) * s.CornerRadius;
}
