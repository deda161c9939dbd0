// The implant collision check (an implant's body touching, crossing or lying inside another's)
// against CGAL's Polygon_mesh_processing::do_intersect on the same placed meshes, with the test
// of bounded sides on, so that a body wholly inside the other counts as CGAL's volumes
// intersecting.  The placements cover contact, crossing, nesting and the near misses around them.

#include "../ImplantTestSupport.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/intersection.h>
#include <CGAL/Surface_mesh.h>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkTriangleFilter.h>

#include <string>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
using implanttest::ImplantTest;
using implanttest::Vec;

// The body's mesh as placed in the world, as CGAL's surface mesh of triangles.
Mesh PlacedBody(TImplant& implant) {
  TImplantVTK* body = implant.GetImplantMesh();
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(body->GetPolyData());
  triangles->Update();
  vtkPolyData* mesh = triangles->GetOutput();
  vtkMatrix4x4* matrix = body->GetActor()->GetMatrix();
  Mesh out;
  std::vector<Mesh::Vertex_index> vertices;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[4] = {0, 0, 0, 1};
    mesh->GetPoint(i, p);
    double w[4];
    matrix->MultiplyPoint(p, w);
    vertices.push_back(out.add_vertex(Kernel::Point_3(w[0], w[1], w[2])));
  }
  vtkCellArray* polys = mesh->GetPolys();
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  for (polys->InitTraversal(); polys->GetNextCell(count, ids);) {
    if (count != 3) continue;
    out.add_face(vertices[size_t(ids[0])], vertices[size_t(ids[1])], vertices[size_t(ids[2])]);
  }
  return out;
}

bool Reference(TImplant& a, TImplant& b) {
  const Mesh first = PlacedBody(a);
  const Mesh second = PlacedBody(b);
  EXPECT_TRUE(CGAL::is_closed(first));
  EXPECT_TRUE(CGAL::is_closed(second));
  return CGAL::Polygon_mesh_processing::do_intersect(
      first, second, CGAL::parameters::do_overlap_test_of_bounded_sides(true),
      CGAL::parameters::do_overlap_test_of_bounded_sides(true));
}

// The check's own answer for the pair: the touch bit of one silent pass (the safety zones'
// "too near" is a separate bit and not compared).
bool Touches(TImplant& a, TImplant& b) {
  a.ResetSleeveColor();
  b.ResetSleeveColor();
  a.CheckCollision(&b, 0);
  return (a.GetCollisionStatus() & TImplant::kStatusTouch) != 0;
}

}  // namespace

using ImplantCollisionPeer = ImplantTest;

TEST_F(ImplantCollisionPeer, TheTouchTestAgreesWithCGALsDoIntersect) {
  // The first implant stands at (10, 10, 10) along z, 4 mm wide (radius 4 units), 20 long
  // (z 0 to 20).  Each case places the second one; `inside` gives it a diameter of its own.
  struct Case {
    const char* name;
    Vec origin;
    Vec axis;
    double length;
    double diameterMm;  // 0: the default 4 mm
    bool touches;
  };
  const std::vector<Case> cases = {
      {"side by side, bodies overlap by 0.2", {17.8, 10, 10}, {0, 0, 1}, 20, 0, true},
      {"side by side, 0.2 apart", {18.2, 10, 10}, {0, 0, 1}, 20, 0, false},
      {"far apart", {40, 30, 10}, {0, 0, 1}, 20, 0, false},
      {"crossing at right angles", {10, 10, 10}, {1, 0, 0}, 20, 0, true},
      {"tilted, crossing the platform", {14, 10, 24}, {1, 0, 1}, 20, 0, true},
      {"tilted, passing above the platform", {14, 10, 34}, {1, 0, 1}, 20, 0, false},
      {"end to end, overlapping by 0.1", {10, 10, 29.9}, {0, 0, 1}, 20, 0, true},
      {"end to end, 0.1 apart", {10, 10, 30.1}, {0, 0, 1}, 20, 0, false},
      {"end to end, touching", {10, 10, 30}, {0, 0, 1}, 20, 0, true},
      // Single-precision rings leave a line contact a millionth open or closed: a thousandth in.
      {"side by side, touching along a line", {17.999, 10, 10}, {0, 0, 1}, 20, 0, true},
      {"thin and short, wholly inside", {10, 10, 10}, {0, 0, 1}, 10, 1.0, true},
      {"thin, inside but poking out of the apex", {10, 10, 2}, {0, 0, 1}, 10, 1.0, true},
      {"thin and short, beside it", {16, 10, 10}, {0, 0, 1}, 10, 1.0, false},
      {"in the same place", {10, 10, 10}, {0, 0, 1}, 20, 0, true},
  };
  int touching = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cylinders: placed, a parametric implant narrows towards its apex.
    auto a = ImplantTest::Place({10, 10, 10}, {0, 0, 1}, 20);
    a->SetDiameter(4, 4);
    auto b = ImplantTest::Place(c.origin, c.axis, c.length);
    b->SetDiameter(4, 4);
    if (c.diameterMm > 0) b->SetGenericDiameter(c.diameterMm);
    const bool expected = Reference(*a, *b);
    EXPECT_EQ(expected, c.touches) << "the placement does not show what its name says";
    EXPECT_EQ(Touches(*a, *b), expected);
    EXPECT_EQ(Touches(*b, *a), expected);
    touching += expected ? 1 : 0;
  }
  EXPECT_GT(touching, 0);
  EXPECT_LT(touching, int(cases.size()));
}
