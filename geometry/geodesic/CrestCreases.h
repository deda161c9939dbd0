#pragma once
// The creases of a triangle mesh: the manifold edges whose two faces, turned alike, meet at a
// given angle or more, with the curvature across each.  Crest traces them as lines of their own
// and keeps its fits from reaching across them.

#include <array>
#include <vector>

// A crease edge: its ends, a face beside it and the curvature across it.
struct CreaseEdge {
  int a, b, face;
  double curvature;
};

// creases[0] gets the concave creases, creases[1] the convex ones (positions: x, y, z per
// vertex; angle in radians).  The curvature across an edge is its turn spread over a third of
// its two faces' width (the normal-cycle estimate on the edge's diamond), (h1 + h2) / 3 with h
// the faces' heights over the edge, but over no less than the edge's own length.
void FindCreases(const std::vector<double>& positions, const std::vector<std::array<int, 3>>& faces, double angle,
                 std::vector<CreaseEdge> creases[2]);
