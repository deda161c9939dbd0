#pragma once
// CGAL's judgements of our meshes, compiled once in a library of their own (vl_cgal_judges) so
// that the peer tests and benchmarks that ask for them do not each instantiate CGAL's
// corefinement, self-intersection, orientation and measure templates again.  Each function is
// the one CGAL call named, with CGAL's default parameters, on the inexact-constructions kernel's
// surface mesh; the booleans change their operands (corefined) as CGAL's own do, and the output
// may be one of them.  A benchmark that times a CGAL operation calls these on meshes it converted
// beforehand, so that its time holds the operation alone.

#include "xCgalMeshTypes.h"

#include <cstddef>
#include <utility>
#include <vector>

class vtkPolyData;

namespace cgaljudge {

using Mesh = vltest::CgalMesh;
using FacePairs = std::vector<std::pair<Mesh::Face_index, Mesh::Face_index>>;

// vltest::ToCgalMesh on the inexact kernel: the points as they are, the triangles as a polygon
// soup, oriented first where it is no polygon mesh.
Mesh ToMesh(vtkPolyData* mesh);

// CGAL::is_closed.
bool IsClosed(const Mesh& mesh);
// PMP::is_outward_oriented.
bool IsOutwardOriented(const Mesh& mesh);
// PMP::does_self_intersect.
bool DoesSelfIntersect(const Mesh& mesh);
// The pairs of faces PMP::self_intersections reports.
FacePairs SelfIntersections(const Mesh& mesh);
// PMP::volume, as a double.
double Volume(const Mesh& mesh);
// PMP::connected_components, its face map added to `mesh` as "f:component".
std::size_t ComponentCount(Mesh& mesh);
// PMP::orient_to_bound_a_volume.
void OrientToBoundAVolume(Mesh& mesh);
// PMP::do_intersect of two surfaces.
bool DoIntersect(const Mesh& a, const Mesh& b);

// PMP::corefine_and_compute_difference / _union / _intersection: false where CGAL cannot make
// the result.
bool Difference(Mesh& a, Mesh& b, Mesh& out);
bool Union(Mesh& a, Mesh& b, Mesh& out);
bool Intersection(Mesh& a, Mesh& b, Mesh& out);

// The same checks on our own meshes, converted with ToMesh.
bool IsClosed(vtkPolyData* mesh);
bool IsOutwardOriented(vtkPolyData* mesh);
bool DoesSelfIntersect(vtkPolyData* mesh);
// The number of pairs SelfIntersections reports.
std::size_t SelfIntersectionCount(vtkPolyData* mesh);

// ToMesh, then OrientToBoundAVolume: a solid for the booleans.
Mesh ToVolume(vtkPolyData* mesh);

}  // namespace cgaljudge
