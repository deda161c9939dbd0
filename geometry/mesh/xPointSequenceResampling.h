#pragma once
// Resampling and smoothing of point sequences (float vtkPoints, see xPointSequences.h): evenly by
// arc length along the polyline or along an interpolating spline, one sequence at the relative
// parameters of another, and moving averages over a window of 2w + 1 points.

#include <vtkType.h>

class vtkCellLocator2;
class vtkLinearTransform;
class vtkParametricSpline;
class vtkPoints;

// target gets N >= 2 points evenly spaced by arc length along source; with closeFirst along the
// loop back to the start (both ends then the first source point; source comes back unchanged).
void ResamplePolyline(vtkPoints* source, int N, vtkPoints* target, bool closeFirst);
// target gets N >= 2 points at even steps of a spline through source (kind 0 S-curve, 1
// cardinal, else Kochanek), parameterised by length.
void ResampleSpline(vtkPoints* source, int N, vtkPoints* target, bool closed, int splineKind);
// b gets one point per point of a, on b's former polyline at a's relative parameters (by arc
// length, or by angle about axis through centre: null centre means each sequence's centroid).
void ResampleLikeSequence(vtkPoints* a, vtkPoints* b, bool angular, const float axis[3],
                          const float* centre);
// The same for open loops, on their closed forms; both come back open.
void ResampleLoopLikeLoop(vtkPoints* a, vtkPoints* b, bool angular, const float axis[3],
                          const float* centre);

// Moving average over 3n floats in place, iterations times.  Without fixEnds every point takes
// the mean of its cyclic window; with fixEnds only points w <= i <= n - w - 2 are averaged.
// Nothing for w < 0, iterations < 0 or n < w.  The caller marks its points modified.
void SmoothPointArray(float* xyz, vtkIdType n, int w, int iterations, bool fixEnds);
void SmoothPoints(vtkPoints* points, int w, int iterations, bool fixEnds);
// Moving average of an open sequence: points whose whole window fits (i - w >= 0 and
// i + w <= n - 1) are averaged, the others stay.
void SmoothOpenPolyline(vtkPoints* points, int w, int iterations);

// Alternates one smoothing pass with pulling every point back onto the located surface,
// iterations times; transform (may be null) takes the points into the surface's coordinates.
// Nothing for two points or fewer.
void SmoothAndProjectPoints(vtkCellLocator2* locator, vtkLinearTransform* transform,
                            vtkPoints* points, int w, int iterations, bool fixEnds);

// The unit direction of the spline near control point index, towards decreasing parameter,
// from the nearest of samples evaluations; nothing for fewer than two control points.
void SplineDirectionAtControlPoint(vtkParametricSpline* spline, vtkIdType index, float direction[3],
                                   vtkIdType samples);
