/*
 * Answers questions about meshes and runs booleans on them by handing each to CGAL. The functions
 * taking a vtkPolyData convert it with ToMesh and pass the result to their Mesh counterparts, so
 * both forms give the same judgement.
 */
#include "xCgalJudges.h"

#include "xCgalMeshes.h"

#include <CGAL/Polygon_mesh_processing/connected_components.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/intersection.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/boost/graph/helpers.h>

#include <iterator>

namespace cgaljudge {

namespace PMP = CGAL::Polygon_mesh_processing;

Mesh ToMesh(vtkPolyData* mesh) { return vltest::ToCgalMesh(mesh); }

bool IsClosed(const Mesh& mesh) { return CGAL::is_closed(mesh); }

// CGAL expects a closed mesh here, so ask IsClosed first when that is in doubt.
bool IsOutwardOriented(const Mesh& mesh) { return PMP::is_outward_oriented(mesh); }

bool DoesSelfIntersect(const Mesh& mesh) { return PMP::does_self_intersect(mesh); }

FacePairs SelfIntersections(const Mesh& mesh) {
  FacePairs pairs;
  PMP::self_intersections(mesh, std::back_inserter(pairs));
  return pairs;
}

double Volume(const Mesh& mesh) { return CGAL::to_double(PMP::volume(mesh)); }

std::size_t ComponentCount(Mesh& mesh) {
  // If the mesh already carries a map of this name, add_property_map returns that one, so a second
  // call overwrites the earlier component numbers.
  auto component = mesh.add_property_map<Mesh::Face_index, std::size_t>("f:component", 0).first;
  return PMP::connected_components(mesh, component);
}

void OrientToBoundAVolume(Mesh& mesh) { PMP::orient_to_bound_a_volume(mesh); }

bool DoIntersect(const Mesh& a, const Mesh& b) { return PMP::do_intersect(a, b); }

bool Difference(Mesh& a, Mesh& b, Mesh& out) { return PMP::corefine_and_compute_difference(a, b, out); }

bool Union(Mesh& a, Mesh& b, Mesh& out) { return PMP::corefine_and_compute_union(a, b, out); }

bool Intersection(Mesh& a, Mesh& b, Mesh& out) { return PMP::corefine_and_compute_intersection(a, b, out); }

// The conversion is repeated on every call; to ask several questions of one mesh, convert it once
// with ToMesh.
bool IsClosed(vtkPolyData* mesh) { return IsClosed(ToMesh(mesh)); }

bool IsOutwardOriented(vtkPolyData* mesh) { return IsOutwardOriented(ToMesh(mesh)); }

bool DoesSelfIntersect(vtkPolyData* mesh) { return DoesSelfIntersect(ToMesh(mesh)); }

std::size_t SelfIntersectionCount(vtkPolyData* mesh) { return SelfIntersections(ToMesh(mesh)).size(); }

Mesh ToVolume(vtkPolyData* mesh) {
  Mesh out = ToMesh(mesh);
  // CGAL requires a closed mesh for this step.
  OrientToBoundAVolume(out);
  return out;
}

}  // namespace cgaljudge
