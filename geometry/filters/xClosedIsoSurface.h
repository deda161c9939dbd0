#pragma once
// ExtractClosedIsoSurface: the surface of the region where a one-component volume reaches a
// threshold, as a closed, consistently and outward-oriented triangle mesh that stays so once its
// points are written in single precision (an STL file for printing or guide design).
//
// What the plain iso-surface lacks and this adds:
//  - closed at the volume's border: where the region touches the border the volume is padded
//    by one voxel below the threshold, so the surface caps the region there;
//  - no triangles collapsed onto a voxel corner: for integer voxels the contour level lies half
//    way between integers (the same voxels are inside as with "value >= threshold"), so no voxel
//    sits on the level and no intersection point falls onto a corner;
//  - distinct points stay distinct in the file: points that would round to the same position
//    once scaled by `fileScale` and stored as floats are moved apart by a unit in the last place,
//    so a reader that merges points by position gets the same connectivity (no degenerate or
//    non-manifold triangles);
//  - oriented: the result is checked to be a closed, consistently oriented 2-manifold; a surface
//    that is not is handed to CGAL's soup orientation (its duplicated points keep it manifold).
//
// Threads: the contour, the scaling and the checks run on all cores; no shared state.

class vtkImageData;
class vtkPolyData;

struct xClosedIsoSurfaceReport {
  bool padded = false;          // the region touched the border and was capped there
  long long separatedPoints = 0;  // points moved apart so as not to coincide in the file
  bool reoriented = false;      // the check failed and CGAL oriented the triangles
  bool closedManifold = false;  // the result is a closed, consistently oriented 2-manifold
};

// target receives the surface's points (single precision, the image's coordinates) and
// triangles, nothing else.  False, with target emptied, when the threshold is not crossed or
// there is no volume.
bool ExtractClosedIsoSurface(vtkImageData* image, double threshold, double fileScale, vtkPolyData* target,
                             xClosedIsoSurfaceReport* report = nullptr);
