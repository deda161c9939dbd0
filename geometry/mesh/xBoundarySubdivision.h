#pragma once
// Refining one open rim of a triangle mesh so that another loop of finer spacing can be joined to
// it by a band: the rim's edges are split into equal pieces no longer than the spacing, each
// split triangle becoming a fan from its third corner.  Only the rim's own triangles change.

class vtkPoints;
class vtkPolyData;

// Splits every boundary edge of mesh whose two ends are points of rim (compared by position,
// within 1e-6 mm) into ceil(length / spacing) equal pieces.  A triangle with two such edges has
// only its longer one split (the other side of a band's seam stays as it was).  A spacing that is
// not positive, an empty rim or a mesh without triangles changes nothing; returns the number of
// points added.
int SubdivideBoundaryToSpacing(vtkPolyData* mesh, vtkPoints* rim, float spacing);
