#pragma once
// ComputeDistanceTo: the signed distance of every point of a mesh label to the surface of
// another, in the label's point array "Distance" (a vtkDoubleArray, one value per point), which
// the contact colouring shows.  Negative behind the other surface at its closest feature (inside
// the other object, judged by the feature's pseudo-normal), positive in front; the search
// radius r = max(1, threshold + 1) of the contact settings where no surface lies within it.
//
// With keepMinimum an existing array is only lowered where a surface was found, so distances
// to several objects combine (the smallest signed value wins).  Nothing for a null other or
// meshes without points.  Neither mesh may change while it runs.

class xComputeContact;
class xMeshLabel;

// settings null: the default contact settings.
void ComputeDistanceTo(xMeshLabel& label, xMeshLabel* other, bool keepMinimum,
                       const xComputeContact* settings = nullptr);
