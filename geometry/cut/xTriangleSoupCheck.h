#pragma once
// Whether a polygon soup already is an oriented manifold surface, the question CGAL's
// is_polygon_soup_a_polygon_mesh answers before a soup may become a surface mesh, in one
// parallel pass over the corners around each point: every directed edge occurs once, and the
// triangles around each point form a single fan (one path or one cycle of their outer edges).
// A soup with other polygons than triangles is handed to CGAL's own test; an index outside the
// points answers false.  Points no triangle uses do not count.

#include <array>
#include <cstddef>
#include <vector>

bool IsTriangleSoupAPolygonMesh(std::size_t pointCount,
                                const std::vector<std::vector<std::size_t>>& polygons);

// The same test on triangles, asking further that the surface be closed: the fan around every
// used point is a cycle, so every directed edge meets its reverse.
bool IsClosedOrientedTriangleMesh(std::size_t pointCount,
                                  const std::vector<std::array<std::size_t, 3>>& triangles);
