#pragma once
// A placed library crown is fitted to its stump by the margin alone, so its occlusal part can lie
// inside the bottom it is to be merged onto.  Joined as it is, the crown would pass through its
// bottom and every later boolean on it would fail.  Before the merge such points are put back
// out along the insertion direction, so that the crown encloses its bottom.

#include <vtkType.h>

class vtkPolyData;

// Moves the points of crown (an open crown part, its rim excluded) that lie under bottom along
// dir, by at most maxDepth, out onto cover (the minimal-thickness shell over the bottom) where
// cover lies over them, else a hair over the bottom.  Crown triangles that still cross the bottom
// afterwards (a span over a ridge between two lifted points) have their points raised a little
// further, a few rounds at most.  A lift that makes the crown cross itself is taken back.  A crown clear of its bottom is left exactly as it is.  cover
// may be null.  Answers the number of points moved.
vtkIdType LiftCrownOutOfBottom(vtkPolyData* crown, vtkPolyData* bottom, vtkPolyData* cover, const double dir[3],
                               double maxDepth);
