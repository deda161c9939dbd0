#pragma once
// The surface mesh the repair works on and the steps that the whole-mesh repair (xMeshRepair.cpp)
// and the removal of self-intersections (xSelfIntersectionRemoval.cpp) share.  Internal to those
// two files: CGAL's templates stay out of every other unit.

#include "xMeshRepair.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_mesh.h>

#include <string>

class vtkPolyData;

namespace xmeshrepair {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_3;
using Mesh = CGAL::Surface_mesh<Point>;
using Halfedge = Mesh::Halfedge_index;
using Face = Mesh::Face_index;
using Edge = Mesh::Edge_index;

// line to log, where there is a log.
void Log(const xRepairLog& log, const std::string& line);

// The input's triangles as a consistently oriented surface (see xMeshRepair.h for what is mended).
void ReadMesh(vtkPolyData* input, Mesh& mesh);

// Removes degenerate and self-intersecting triangles, refilling the holes that leaves; false when
// some remain after the rounds.
bool FixGeometry(Mesh& mesh);

}  // namespace xmeshrepair
