#pragma once
// The geometry of a generated series: image size, voxel spacing and the orientation of the
// stack in patient space, centred on the phantom.  A tilt turns the stack about the patient's
// x axis (rows stay along x, columns and the slice normal tip towards z and -y).

#include "CbctPhantom.h"

namespace vl::dicomgen {

struct SeriesGeometry {
  int columns = 64;
  int rows = 64;
  int slices = 64;
  double columnSpacing = 150.0 / 64;  // mm between columns (along the row direction)
  double rowSpacing = 150.0 / 64;     // mm between rows
  double sliceSpacing = 120.0 / 64;   // mm between slices
  double tiltDegrees = 0;

  // A stack of the given size over the phantom's 150 x 150 x 120 mm field of view.
  static SeriesGeometry FieldOfView(int columns, int rows, int slices);

  Vec3 RowDirection() const;
  Vec3 ColumnDirection() const;
  Vec3 Normal() const;
  // Image Position (Patient) of a slice: the centre of its first voxel.
  Vec3 Position(int slice) const;
  // Centre of voxel (column, row, slice) in patient millimetres.
  Vec3 Voxel(int column, int row, int slice) const;
};

}  // namespace vl::dicomgen
