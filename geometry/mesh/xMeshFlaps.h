#pragma once
// Flaps: triangles on the same three points.  A closed surface never holds two of them: two such
// triangles are a flap of no volume glued to the surface along non-manifold edges (a shrink can
// leave one where a surface folded onto itself), and the edges there carry four triangles, so an
// orientation walk that meets them turns whole regions inside out.

class vtkPolyData;

// Removes the triangles on the same three point ids, whatever their corner order, so that their
// edges carry what a closed surface gives them: a group whose edges carry an even number of other
// triangles each is a flap and goes whole; one whose edges carry an odd number each is a surface
// triangle with its copies, and only the copies go; any other group stays.  Other cells and the
// points stay; the cell data is dropped when a triangle goes.  Returns the number removed.
long long RemoveFlaps(vtkPolyData* mesh);
