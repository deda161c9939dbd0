#pragma once
// MarkerBallSearch: finds small radiopaque balls (registration markers glued to a splint or a
// guide) in a volume.
//
// The image is resampled to twice its spacing on every axis, its iso-surface at `isoValue` is
// split into connected pieces, and every piece whose bounding box lies strictly between
// `minExtent` and `maxExtent` on all three axes gives the centre of that box.  Rods, plates, teeth
// and larger or smaller balls fail the box test on at least one axis.  The boxes of all pieces are
// measured in one pass over the surface points (every point of a piece carries its piece number),
// so the cost does not grow with the number of pieces times the surface size.
//
// Lengths and centres are in image coordinates.  The centres come in the order of the pieces
// (VTK's connectivity numbering: the order in which the surface's points are first reached).
//
// @sa ScanRegistration.h

#include <array>
#include <vector>

class vtkImageData;

namespace vl::registration {

std::vector<std::array<double, 3>> FindMarkerBalls(vtkImageData* image, double isoValue, double minExtent,
                                                   double maxExtent);

}  // namespace vl::registration
