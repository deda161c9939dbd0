#pragma once
// How close a curve drawn round a support comes to it, seen across the support's axis.  An
// emergence profile rises from a ring at the support's foot to the emergence line, and the crown
// is stitched down to that line; the minimal-thickness layer covers the support by its thickness.
// A line nearer the support than that layer over the support's widest part at or below the line
// makes the profile lean in through the layer, and the merged crown crosses itself.
//
// For each point of the curve: its distance from the axis (through `centre`, along `axis`) less
// the support's widest distance from the axis among the support's points at or below the curve
// point's height along the axis.  A curve point with no support point under it is passed over.

#include <limits>

class vtkPoints;

struct CurveSupportGap {
  // The least of those differences (mm); infinite when no curve point has a support point under it.
  double gap = std::numeric_limits<double>::infinity();
  // The support's widest distance from the axis at or below the curve's highest point (mm): how far
  // from the axis the curve has to keep, less the clearance it needs.
  double supportRadius = 0.0;
  // The distance from the axis of the curve point where the difference is least (mm): where the
  // curve comes nearest the support, which may lie between the points it was drawn through.
  // Infinite with the gap.
  double nearestRadius = std::numeric_limits<double>::infinity();
};

// All points in the same frame; `axis` need not be of unit length (a zero axis gives the default).
CurveSupportGap MeasureCurveSupportGap(vtkPoints* curve, vtkPoints* support, const double centre[3],
                                       const double axis[3]);
