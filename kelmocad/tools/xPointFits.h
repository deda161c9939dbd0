#pragma once
// Least-squares fits of clicked points: the plane that best fits them (through their mean,
// normal along the direction of least spread) and the circle that best fits them within that
// plane (Kasa's algebraic fit).  The margin tools take a line's direction and the fit circle's
// margin from them.

#include <array>
#include <optional>
#include <vector>

struct xFittedPlane {
  std::array<double, 3> centre{};
  std::array<double, 3> normal{};
};

// A circle in space: centre, unit normal of its plane, radius.
struct xFittedCircle {
  std::array<double, 3> centre{};
  std::array<double, 3> normal{};
  double radius = 0.0;
};

// None for fewer than three points or when they lie on one line.
std::optional<xFittedPlane> FitPlane(const std::vector<std::array<double, 3>>& points);
std::optional<xFittedCircle> FitCircle(const std::vector<std::array<double, 3>>& points);
