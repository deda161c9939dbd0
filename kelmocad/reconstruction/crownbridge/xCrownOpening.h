#pragma once
// xCrownOpening: opens a crown along the contours of its connectors, in place.  Each opening cuts
// the crown along a closed contour lying on it (the strip pre-split of xCutSelection, mode 1:
// the contact patch, the side nearer the opening's reference point, goes) and reports the new
// rim that replaces the contour.
//
// A cut only changes the triangles near its contour, so it runs on the patch of the crown within
// reach of the contour (the connected piece of the triangles near it that the contour lies on),
// and the cut patch is merged back into the untouched rest.  Two openings whose patches share no
// triangle are cut at the same time.  Where the local result is not the crown with one more rim
// per opening (a patch too small for its contour), the crown is cut whole, as it was.

#include <vtkSmartPointer.h>

#include <array>
#include <vector>

class vtkPoints;
class vtkPolyData;

struct xCrownOpening {
  vtkPoints* contour = nullptr;  // on the crown, open or closed; only read
  std::array<float, 3> reference{{0, 0, 0}};  // inside the contour: the side that goes
};

enum class xCrownOpeningResult { Opened, NotOpened, NoRim };

// Cuts every opening into crown, in list order; rims[i] := the rim of opening i (points, a
// closed loop's repeated point dropped).  On a failure, failed := its index and the crown's
// state is unspecified.
xCrownOpeningResult OpenCrownAlongContours(vtkPolyData* crown, const std::vector<xCrownOpening>& openings,
                                           std::vector<vtkSmartPointer<vtkPoints>>& rims, size_t& failed);

// The polyline of the mesh's open rims that passes nearest to the point, as points (a closed
// loop's repeated point dropped); false when the mesh has no open rim.
bool NearestBoundaryLoop(vtkPolyData* mesh, const double point[3], vtkPoints* loop);
