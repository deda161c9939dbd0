#pragma once
// ScanRegistration: the geometry behind fitting an imported surface scan onto the volume.
//
// Two steps bring a scan into the volume's frame: paired points give a first rigid placement
// (RigidLandmarkMatrix), then iterative closest points refine it on patches of the scan around
// those points against an iso-surface of the volume (CutScanPatches, VolumeIsoSurface,
// BestFitMatrix).  Every matrix here is rigid: rotation and translation, never a scale, since a
// scan and the volume show the same anatomy at the same size.
//
// Coordinates are those of the image (the planner's model units); nothing here knows
// millimetres, the caller converts.
//
// @warning Not thread-safe per call; every call builds its own pipeline.
// @sa MarkerBallSearch.h for the radiopaque markers found in the same kind of iso-surface.

#include <vtkSmartPointer.h>

#include <array>
#include <vector>

class vtkImageData;
class vtkMatrix4x4;
class vtkPolyData;

namespace vl::registration {

using Point3 = std::array<double, 3>;

// The rigid matrix (VTK's landmark transform in rigid-body mode, a least-squares fit) that maps
// the first n source points onto the first n target points, n being the smaller count.  Null for
// n = 0.  One pair gives a pure translation, two leave the turn about their line free (VTK keeps
// it smallest).
vtkSmartPointer<vtkMatrix4x4> RigidLandmarkMatrix(const std::vector<Point3>& source, const std::vector<Point3>& target);

// Whether the first n pairs (n the smaller count) fix a rigid fit: at least three in each set,
// and neither set on one line.  A set counts as on a line when no point stands farther from the
// line through its first point and the point farthest from it than a hundredth of their
// distance: the turn about that line would then follow the clicks' own scatter.
bool PairsFixRigidFit(const std::vector<Point3>& source, const std::vector<Point3>& target);

// The iso-surface of `image` at `isoValue`, taken on the image resampled to twice its spacing on
// every axis (a quarter of the triangles, detail enough for the fit) and, with a box, only
// within it (box corners in image coordinates; the box is clipped to the image).  Normals,
// gradients and scalars are not computed.  An empty surface when nothing crosses the value.
vtkSmartPointer<vtkPolyData> VolumeIsoSurface(vtkImageData* image, double isoValue, const double* boxMin = nullptr,
                                              const double* boxMax = nullptr);

// The polygons of `scan`, moved by `transform` (null: as they are), that lie wholly inside an
// axis-aligned box of half-size `halfSize` around one of the centres, as one mesh of the scan's
// own points (each once, so patches of overlapping boxes share them and no cell comes twice).
// One pass over the points and one over the cells, whatever the number of boxes.  Empty without
// centres or for a half-size that is not positive.
vtkSmartPointer<vtkPolyData> CutScanPatches(vtkPolyData* scan, vtkMatrix4x4* transform,
                                            const std::vector<Point3>& centres, double halfSize);

// Iterative closest points (the steps of VTK's transform in rigid-body landmark mode with the
// mean-distance check on and its other defaults: at most 50 iterations on at most 200 source
// points; the closest points on the target's triangles from SurfaceClosestPoints) moving `source`
// onto `target`.  Null when either has no points or the target no triangles; the caller then
// leaves the scan where it was.
vtkSmartPointer<vtkMatrix4x4> BestFitMatrix(vtkPolyData* source, vtkPolyData* target);

// The square root of the mean squared distance between points of `a` and the same points of
// `b` (same count and order; 0 for none): how far a moved copy of a mesh is from where it
// belongs.
double PointRms(vtkPolyData* a, vtkPolyData* b);

}  // namespace vl::registration
