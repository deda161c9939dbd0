#pragma once
// xCrownOpening: opens a crown along the contours of its connectors, in place.  Each opening cuts
// the crown along a closed contour lying on it (the strip pre-split of xCutSelection, mode 1:
// the contact patch, the side nearer the opening's reference point, goes) and reports the new
// rim that replaces the contour.
//
// A cut only changes the triangles near its contour, so it runs on the patch of the crown within
// reach of the contour (the connected piece of the triangles near it that the contour lies on),
// and the cut patch is merged back into the untouched rest.  The pre-split needs a closed
// surface: on a closed crown it runs on the patch closed by a fan from its rim (or, where the
// ribbon crosses that fan, on the whole crown); on an open crown it lays nothing, as on the whole
// crown.  A closed crown's two openings are cut at the same time, the second as on the crown the
// first leaves open; so are two openings of an open crown whose patches share no triangle.  Where
// the local result is not the crown with one more rim per opening (a patch too small for its
// contour), the crown is cut whole, one opening after the other.  A whole-crown cut can leave
// small holes beside its new rim (islands the strip pre-split cut off where the contour runs
// close along itself); they are closed again, and a new hole that is not small against the
// opening's rim fails the opening.
//
// Threads: one crown per call; calls on different crowns may run in parallel.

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
