#pragma once
// Where a cut along a loop runs nearly along a fan of long thin triangles, it lays several of its
// points within a few micrometres of one another and its rim doubles back among them.  The mesh
// itself stays sound, but a band stitched onto that rim fans over the turn from one point of the
// other rim and crosses itself, and every boolean made later on the surface that holds the band
// then finds it crossing itself.
//
// MergeRimTurns merges each rim point where the rim turns back (its two rim edges meet at under a
// right angle) into its nearer rim neighbour, if that edge is shorter than `shortest`, the point
// is not protected, and the merge neither turns a triangle over nor joins the mesh across itself.
// The triangle over the merged edge goes; every other point keeps its place.  A mesh whose rims do
// not turn back is left exactly as it was.  For triangle meshes without point data (a mesh with
// other cells is left alone).  Returns the number of points merged.

#include <vtkType.h>

#include <functional>

class vtkPolyData;

// protect(point id) is true for points that must stay (shared with another part along that rim).
int MergeRimTurns(vtkPolyData* mesh, double shortest, const std::function<bool(vtkIdType)>& protect);
