#pragma once
// Point sequences and loops: margin lines, boundary loops, cut outlines, spline control polygons
// and offset curves are ordered float vtkPoints (index 0 the start, consecutive points joined).
// A loop is open (the closing segment implied) or closed (the last point repeats the first);
// operations that need the closed form close, compute and open again.  All functions change the
// sequence in place through its raw float array and keep no reference.  Null sequences are
// "nothing to do" where noted; index arguments outside the stated ranges are not allowed.

#include <vtkType.h>

#include <vector>

class vtkHomogeneousTransform;
class vtkPoints;

// One loop's result of OrientLoopsInPlane: the index of the point nearest in direction to the
// reference (counted before any reversal) and whether the loop was reversed.
struct LoopOrientation {
  vtkIdType start = 0;
  bool reversed = false;
};

// Null or identical arguments do nothing.
void CopyPoints(vtkPoints* source, vtkPoints* target);
void SwapPoints(vtkPoints* a, vtkPoints* b);

// Appends a copy of point 0 / removes the last point; nothing for an empty sequence.  Neither
// checks the current form: closing a closed loop repeats point 0 again.
void ClosePointLoop(vtkPoints* points);
void OpenPointLoop(vtkPoints* points);
// First and last point coincide; false for null and fewer than two points.
bool IsPointLoopClosed(vtkPoints* points);

// Inserts before index (0..n, n appends) / removes at index (0..n-1).
void InsertPointAt(vtkPoints* points, vtkIdType index, const float point[3]);
void InsertPointAtD(vtkPoints* points, vtkIdType index, const double point[3]);
void RemovePointAt(vtkPoints* points, vtkIdType index);

// Reverses the order; with keepFirst point 0 stays first: (a, b, c, d) -> (a, d, c, b).
void ReversePoints(vtkPoints* points, bool keepFirst);
// Old point k becomes point 0 (nothing unless 1 <= k < n).
void RotatePointOrder(vtkPoints* points, vtkIdType k);
// Applies the transform's matrix (or its inverse) to every point, without perspective division.
// With invert the transform is inverted and inverted back, so it must not be shared with
// another thread meanwhile.
void TransformPoints(vtkPoints* points, vtkHomogeneousTransform* transform, bool invert);

// Mean of the points into out ((0, 0, 0) for null or empty); returns the count.
vtkIdType ComputePointsCentroid(vtkPoints* points, float out[3]);
// Sum of segment lengths, with closed the segment from the last point to the first too.
float PolylineLength(vtkPoints* points, bool closed);
// Mean distance from the centroid; 0 for fewer than three points.
float MeanDistanceToCentroid(vtkPoints* points);
// Mean and bounds (xmin, xmax, ...) of a non-empty sequence; returns the squared distance from
// the mean to the corner (xmax, ymax, zmax).
double ComputeMeanAndBounds(vtkPoints* points, double mean[3], double bounds[6]);
// Unit axis about which the open chain turns around centre; untouched for fewer than two points.
void ComputeLoopAxis(vtkPoints* points, const float centre[3], float axis[3]);
// count points of a circle in the plane z = centre z, counter-clockwise from +x seen from +z, not
// closed; with withCentre the centre comes first.
void MakeCirclePoints(vtkPoints* points, const float centre[3], float radius, bool withCentre,
                      int count);
// target holds all points of all sequences in order; left as it was when they are all empty.
void ConcatenatePointSets(const std::vector<vtkPoints*>& sequences, vtkPoints* target);

// The winding of a loop already in a plane frame (plane z = 0, centre at the origin): true when
// most segments turn counter-clockwise about the origin seen from +z.  start receives the first
// point with the smallest angle to +x.  The closing pair does not vote.
bool IsLoopCounterClockwise(vtkPoints* points, vtkIdType* start);
// The same in the frame of centre, normal and reference (all required); the points end where
// they were, within float precision.
bool IsLoopCounterClockwiseInPlane(vtkPoints* points, const float centre[3], const float normal[3],
                                   const float reference[3], vtkIdType* start);
// Gives every loop one winding in the plane: clockwise seen from the normal's tip (counter-
// clockwise with invert); with rotateStart each loop starts at its point nearest in direction
// to the reference, seen from the centre.  centre (else the first loop's centroid), normal and
// reference may be null.  The vector is taken over (emptied); the loops change in place.
std::vector<LoopOrientation> OrientLoopsInPlane(std::vector<vtkPoints*>& loops,
                                                const float* centre, const float* normal,
                                                const float* reference, bool invert,
                                                bool rotateStart);
