#pragma once
// Clipping a mesh by an axis-parallel box, trimming a mesh to the neighbourhood of another,
// picking the open rim nearest to a point, and ordering two meshes by how far they reach along
// an axis.  Free functions without state; a null or empty source leaves every target as it was.

class vtkHomogeneousTransform;
class vtkPoints;
class vtkPolyData;

// The rim loop of mesh passing nearest to point, written into points as its point sequence
// (closed loops repeat their first point).  A mesh without open rims leaves points as they were.
void BoundaryLoopNearestPoint(vtkPolyData* mesh, vtkPoints* points, const float point[3]);

// bounds: x min, x max, y min, y max, z min, z max.  Keeps the part of source inside the box
// (keepInside) or outside it; triangles crossing a face are cut along it.  Target gets polygons
// only, without unused points; a source wholly on the discarded side gives an empty target.
// Source and target may be one mesh.
void ClipMeshWithBox(vtkPolyData* source, vtkPolyData* target, const double bounds[6],
                     bool keepInside);

// Cuts mesh, in place, down to the box around reference grown by margin on all six sides, both
// looked at in the frame the transform gives (null: identity; a null margin counts as 0).
// Reference is moved into that frame and back, so its points may change by rounding.
void ClipMeshToBoundsOf(vtkPolyData* reference, vtkPolyData* mesh,
                        vtkHomogeneousTransform* transform, const double* margin);

// Exchanges the geometry of a and b when b reaches further along axis (0, 1 or 2) than a: the
// larger maximum with useMax, the smaller minimum without.  Equal or NaN extents, a == b or a bad
// axis exchange nothing.  An exchange empties both meshes' point and cell data.
void OrderMeshesByExtent(vtkPolyData* a, vtkPolyData* b, int axis, bool useMax);
