/*
 * Places a regular voxel grid around the origin of patient space. Position steps back half the
 * stack along the three axes to reach a slice's first voxel, and Voxel steps forward from there.
 * The axes are computed from tiltDegrees on each call, so a changed tilt needs no other update.
 */
#include "SeriesGeometry.h"

#include <cmath>

namespace vl::dicomgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

Vec3 Add(const Vec3& a, const Vec3& b, double scale) { return {a.x + b.x * scale, a.y + b.y * scale, a.z + b.z * scale}; }

}  // namespace

SeriesGeometry SeriesGeometry::FieldOfView(int columns, int rows, int slices) {
  SeriesGeometry g;
  g.columns = columns;
  g.rows = rows;
  g.slices = slices;
  g.columnSpacing = 150.0 / columns;
  g.rowSpacing = 150.0 / rows;
  g.sliceSpacing = 120.0 / slices;
  return g;
}

Vec3 SeriesGeometry::RowDirection() const { return {1, 0, 0}; }

Vec3 SeriesGeometry::ColumnDirection() const {
  const double a = tiltDegrees * kPi / 180.0;
  return {0, std::cos(a), std::sin(a)};
}

Vec3 SeriesGeometry::Normal() const {
  const double a = tiltDegrees * kPi / 180.0;
  return {0, -std::sin(a), std::cos(a)};  // row x column
}

Vec3 SeriesGeometry::Position(int slice) const {
  // The stack's centre sits on the phantom's centre.
  Vec3 p = Add({}, RowDirection(), -0.5 * (columns - 1) * columnSpacing);
  p = Add(p, ColumnDirection(), -0.5 * (rows - 1) * rowSpacing);
  // With 64 slices 1.875 mm apart, slice 0 lies 31.5 steps before the centre, at -59.0625 mm, and
  // slice 63 at +59.0625 mm.
  return Add(p, Normal(), (slice - 0.5 * (slices - 1)) * sliceSpacing);
}

Vec3 SeriesGeometry::Voxel(int column, int row, int slice) const {
  Vec3 p = Add(Position(slice), RowDirection(), column * columnSpacing);
  return Add(p, ColumnDirection(), row * rowSpacing);
}

}  // namespace vl::dicomgen
