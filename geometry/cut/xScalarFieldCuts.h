#pragma once
// Cutting meshes by scalar fields: every point gets a signed value saying on which side of the
// cut it lies, VTK's clipper splits the triangles where the value crosses the threshold (new
// points by linear interpolation along the edges), and the result is cleaned.
//
// The fields: the signed in-plane distance to a polygon seen along a direction (a cut along an
// outline, the cylinder of the outline along the direction), the height above a cutter surface
// along a direction, and a per-point label smoothed over the vertex rings (a cut along the
// smoothed border of a labelled region).  The temporary field arrays ("Scalars", "CutScalars")
// are removed from the mesh by name afterwards.  A target may be the mesh itself.

#include <cstdint>

class vtkFloatArray;
class vtkPoints;
class vtkPolyData;
class vtkUnsignedCharArray;

// Clips mesh (by its active point scalars) at value: kept gets the part above it (below with
// insideOut), clipped (may be null) the rest, both cleaned.
void ClipMeshByScalars(vtkPolyData* mesh, vtkPolyData* kept, vtkPolyData* clipped, float value,
                       bool copyAttributes, bool insideOut);

// values gets one entry per mesh point: its signed distance, in the plane normal to direction,
// to the outline of the polygon's points (negative inside), sampled bilinearly from a grid of
// spacing built around the polygon with margin (1 when not above 0).  With accumulateMin a value
// replaces the existing one only when smaller.
void ComputePolygonDistanceScalars(vtkPolyData* mesh, vtkPolyData* polygon, vtkFloatArray* values,
                                   const float direction[3], bool accumulateMin, float margin,
                                   float spacing);

// The polygon the polygon cuts take for a loop of points: the points, closed, as one polyline.
void MakeLoopPolygon(vtkPoints* loop, vtkPolyData* polygon);

// The part of mesh whose projection along direction lies within the polygon's outline grown by
// distance (keepOutside false) or the rest (keepOutside true), into target.  With copyAttributes
// target also keeps the signed outline distances (negative inside) as its point scalars
// "Scalars".
void CutMeshByPolygon(vtkPolyData* mesh, vtkPolyData* polygon, vtkPolyData* target,
                      const float direction[3], bool keepOutside, float distance,
                      bool copyAttributes, float spacing);

// The part of mesh more than offset above the cutter along direction (measured from the
// cutter's closest point), or with insideOut the part below, into target.  The cutter is moved
// during the call and restored within float precision.
void CutMeshBySurfaceHeight(vtkPolyData* mesh, vtkPolyData* cutter, vtkPolyData* target,
                            const float direction[3], bool insideOut, float offset);

// Re-triangulates mesh along the border (smoothed over passes ring-smoothing passes) between the
// points labelled value and the others, and rebuilds labels for the new points: value on the
// labelled side, the carried-over label (value replaced by 0) elsewhere.  Labels of another
// length than the point count leave both unchanged.
void CutMeshByPointLabel(vtkPolyData* mesh, vtkUnsignedCharArray* labels, std::uint8_t value,
                         std::uint64_t passes);

// Triangles whose bounding box overlaps the box (xmin, xmax, ymin, ymax, zmin, zmax) into
// inside, the others into outside, each with its own points (coincident ones merged).
void SplitTrianglesByBox(vtkPolyData* mesh, double xmin, double xmax, double ymin, double ymax,
                         double zmin, double zmax, vtkPolyData* inside, vtkPolyData* outside);
