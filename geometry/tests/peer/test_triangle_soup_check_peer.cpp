// The fast tests whether a triangle soup already is an oriented manifold surface, and a closed
// one, judged by CGAL's own is_polygon_soup_a_polygon_mesh (and is_closed of the mesh it makes)
// on closed, open, flipped, pinched, fin-shaped, doubled and degenerate soups and on a sphere.

#include "xTriangleSoupCheck.h"

#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/helpers.h>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <array>
#include <cstddef>
#include <vector>

namespace {

using Soup = std::vector<std::vector<std::size_t>>;

// A tetrahedron on points base .. base + 3, its faces wound outwards.
Soup Tetrahedron(std::size_t base) {
  return {{base, base + 2, base + 1}, {base, base + 1, base + 3}, {base + 1, base + 2, base + 3},
          {base, base + 3, base + 2}};
}

Soup Joined(Soup a, const Soup& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Soup SphereSoup() {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetThetaResolution(30);
  sphere->SetPhiResolution(20);
  sphere->Update();
  Soup soup;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < sphere->GetOutput()->GetNumberOfPolys(); ++c) {
    sphere->GetOutput()->GetPolys()->GetCellAtId(c, ids);
    soup.push_back({static_cast<std::size_t>(ids->GetId(0)), static_cast<std::size_t>(ids->GetId(1)),
                    static_cast<std::size_t>(ids->GetId(2))});
  }
  return soup;
}

// CGAL's answer to "closed oriented manifold": a soup that makes a surface mesh, and a closed one.
bool CgalSaysClosed(const Soup& soup, std::size_t points) {
  namespace PMP = CGAL::Polygon_mesh_processing;
  using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
  if (!PMP::is_polygon_soup_a_polygon_mesh(soup)) return false;
  std::vector<Kernel::Point_3> positions;
  for (std::size_t i = 0; i < points; ++i) positions.emplace_back(double(i), double(i * i % 7), double(i % 3));
  CGAL::Surface_mesh<Kernel::Point_3> mesh;
  PMP::polygon_soup_to_polygon_mesh(positions, soup, mesh);
  return CGAL::is_closed(mesh);
}

std::vector<std::array<std::size_t, 3>> Triangles(const Soup& soup) {
  std::vector<std::array<std::size_t, 3>> triangles;
  for (const auto& t : soup) triangles.push_back({t[0], t[1], t[2]});
  return triangles;
}

}  // namespace

TEST(TriangleSoupCheck, AgreesWithCgalOnSurfacesAndNonSurfaces) {
  Soup flipped = Tetrahedron(0);
  std::swap(flipped[1][0], flipped[1][1]);
  Soup doubled = Tetrahedron(0);
  doubled.push_back(doubled.front());
  // A tetrahedron with a fin: a third triangle on its edge 0-1.
  Soup fin = Joined(Tetrahedron(0), {{1, 0, 4}});
  // Two tetrahedra sharing point 3 only: two fans around it.
  Soup pinched = Joined(Tetrahedron(0), {{3, 5, 4}, {3, 4, 6}, {4, 5, 6}, {3, 6, 5}});
  struct Case {
    const char* what;
    Soup soup;
    std::size_t points;
    bool expected;
    bool closed;
  };
  const Case cases[] = {{"closed tetrahedron", Tetrahedron(0), 4, true, true},
                        {"two apart", Joined(Tetrahedron(0), Tetrahedron(4)), 8, true, true},
                        {"open fan", {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}, 5, true, false},
                        {"closed fan with unused points", Tetrahedron(2), 9, true, true},
                        {"one face flipped", flipped, 4, false, false},
                        {"a face twice", doubled, 4, false, false},
                        {"a fin", fin, 5, false, false},
                        {"pinched at a point", pinched, 7, false, false},
                        {"degenerate triangle", {{0, 1, 1}}, 2, false, false},
                        {"sphere", SphereSoup(), 30 * 18 + 2, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CGAL::Polygon_mesh_processing::is_polygon_soup_a_polygon_mesh(c.soup), c.expected);
    EXPECT_EQ(IsTriangleSoupAPolygonMesh(c.points, c.soup), c.expected);
    EXPECT_EQ(CgalSaysClosed(c.soup, c.points), c.closed);
    EXPECT_EQ(IsClosedOrientedTriangleMesh(c.points, Triangles(c.soup)), c.closed);
  }
  EXPECT_FALSE(IsTriangleSoupAPolygonMesh(3, Tetrahedron(0)));  // an index past the points
}
