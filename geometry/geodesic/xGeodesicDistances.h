#pragma once
// Geodesic distance fields, splits at a geodesic distance, the point at a distance and smooth
// closed paths over a mesh through a sequence of vertices.
//
// The distances come from vtkFastMarchingGeodesicDistance with its stop distance and not-visited
// value both set to the same limit L: the front stops at L and every point it did not reach
// carries L.  Paths are Dijkstra paths over the mesh edges, resampled, smoothed and snapped back
// onto the surface, one segment per pair of consecutive vertices, the segments in parallel.

#include <vtkType.h>

#include <vector>

class vtkFloatArray;
class vtkIdList;
class vtkPoints;
class vtkPolyData;

// values gets one distance per mesh point (at most limit).  No points, no polys or no seeds:
// values is not touched.
void GeodesicDistanceField(vtkPolyData* mesh, vtkIdList* seeds, vtkFloatArray* values,
                           float limit);

// Cuts the mesh where the geodesic distance from the seed points (each taken to its nearest mesh
// point) equals distance.  keepFar false: first gets the part within the distance and second
// (may be null) the rest; keepFar true the other way round.  Null or empty seed points, or an
// empty mesh: the targets are not touched.
void SplitByGeodesicDistance(vtkPolyData* mesh, vtkPoints* seedPoints, float distance,
                             vtkPolyData* first, vtkPolyData* second, bool keepFar);

// The mesh point whose geodesic distance from the seed points is nearest to distance.  Returns
// false, leaving point untouched, for an empty mesh or no seed points.
bool FindPointAtGeodesicDistance(vtkPolyData* mesh, vtkPoints* seedPoints, float distance,
                                 float point[3]);

// One new vtkPoints per pair of consecutive ids (owned by the caller), each the surface path
// from ids[k] to ids[k + 1], resampled to 1.5 times its points and then iterations times
// smoothed over a window of 2 * window + 1 points and snapped back onto the mesh (ends kept).
// Fewer than two ids: segments is not touched.
void ComputeGeodesicSegments(vtkPolyData* mesh, vtkIdList* ids, std::vector<vtkPoints*>& segments,
                             int window, int iterations);

// The closed path through the vertices ids (first point repeated at the end), its segments as
// ComputeGeodesicSegments makes them.  Where the edge paths run out and back the same way (the
// paths to and from a clicked vertex sharing edges), the detour is dropped before the smoothing,
// unless nothing but there and back (or a walk round a sliver) would be left.  Fewer than two ids: path is not touched.
void GeodesicPathThroughPoints(vtkPolyData* mesh, vtkIdList* ids, vtkPoints* path);
