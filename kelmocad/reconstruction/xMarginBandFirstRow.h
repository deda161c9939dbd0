#pragma once
// The first row of a margin's border band built from the insertion direction: the triangles
// between the margin loop and ring 1, seen along the direction.  A margin cut out of a fine mesh
// zigzags at the mesh's scale; lofted to ring 1 as it is, the zigzags' sides that face away from
// the ring fold the row over itself and through the tight band that shares the margin.  The
// margin keeps every one of its points and edges here, so the tight band still meets the row.

#include <vtkType.h>

#include <array>
#include <vector>

class vtkPoints;

// The slits of the margin closed.  A margin cut out of a mesh can run on and out, turn back
// and in for a tenth of a millimetre or so and on again to within a hair of where it turned: a
// slit that opens outward.  Fanned to one ring point, the slit's sides fold over each other and
// through the tight band.  A slit is a stretch of at most 40 points that comes back to within a
// quarter of its own length (and within reach) of where it left, wound against the margin seen
// along the direction; its inner points are cut off one by one as ears (three margin points
// each, lying outside the margin, no other margin point inside), and the fan starts from the
// points that are left.
struct MarginPockets {
  std::vector<vtkIdType> kept;                 // the margin points the fan starts from, in order
  std::vector<std::array<vtkIdType, 3>> ears;  // the pockets' triangles, wound like the fan
};

MarginPockets CloseMarginPockets(vtkPoints* loop, const float direction[3], double reach);

// The first row's triangles, from the kept margin points (numbered as in loop, 0 .. m-1) to
// ring 1 (numbered m .. m+n-1), both closed and started together, wound like the band's loft
// (the margin's edges run backwards in them, ring 1's forwards).
std::vector<std::array<vtkIdType, 3>> ZipFromMargin(vtkPoints* loop, const std::vector<vtkIdType>& kept,
                                                    vtkPoints* ring, const float direction[3]);
