// xParametricCrossSection: the rounded-rectangle profile that earlier bar records stored.

#include "xParametricCrossSection.h"

#include "xPolyLine2DLabel.h"

#include <algorithm>
#include <cmath>

xParametricCrossSection xParametricCrossSection::FromRoundedRectangle(float width, float height, float cornerRadius,
                                                                      bool maxilla) {
  // The same clamping and corner sampling the earlier sweep used, so a reopened bar keeps its shape.
  const double w = std::max(double(width), 0.1), h = std::max(double(height), 0.1);
  const double r = std::clamp(double(cornerRadius), 0.0, 0.5 * std::min(w, h));
  const int samples = r > 0 ? 6 : 1;
  const double hw = 0.5 * w - r, hh = 0.5 * h - r, pi = std::acos(-1.0);
  const double centres[4][2] = {{hw, -hh}, {hw, hh}, {-hw, hh}, {-hw, -hh}};
  // (across, up) counter-clockwise; the drawing is the inverse of the jaw's turn, so that the
  // bar's up is the profile's up and across is across.
  std::vector<std::array<float, 3>> drawing;
  for (int c = 0; c < 4; ++c) {
    const double start = -0.5 * pi + 0.5 * pi * c;
    for (int k = 0; k <= samples; ++k) {
      const double a = start + 0.5 * pi * double(k) / double(samples);
      const double across = centres[c][0] + r * std::cos(a), up = centres[c][1] + r * std::sin(a);
      const std::array<float, 3> p{{float(maxilla ? across : -across), float(up), 0.0f}};
      if (!drawing.empty() && std::abs(drawing.back()[0] - p[0]) < 1e-6f && std::abs(drawing.back()[1] - p[1]) < 1e-6f)
        continue;
      drawing.push_back(p);
    }
  }
  if (drawing.size() > 1 && std::abs(drawing.back()[0] - drawing.front()[0]) < 1e-6f &&
      std::abs(drawing.back()[1] - drawing.front()[1]) < 1e-6f)
    drawing.pop_back();
  drawing.push_back(drawing.front());
  ObjectList objects;
  objects.push_back(std::make_unique<xPolyLine2DLabel>(drawing));
  xParametricCrossSection section;
  section.SetMaxilla(maxilla);
  section.SetMajorDiameter(float(h));
  section.SetMinorDiameter(float(w));
  section.ShapeCode = Custom;
  section.objects = std::move(objects);
  section.Update();
  return section;
}
