// The fast test whether a triangle soup already is an oriented manifold surface, judged by
// CGAL's own is_polygon_soup_a_polygon_mesh on closed, open, flipped, pinched, fin-shaped,
// doubled and degenerate soups and on a sphere.

#include "xTriangleSoupCheck.h"

#include <gtest/gtest.h>

#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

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
  };
  const Case cases[] = {{"closed tetrahedron", Tetrahedron(0), 4, true},
                        {"two apart", Joined(Tetrahedron(0), Tetrahedron(4)), 8, true},
                        {"open fan", {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}, 5, true},
                        {"closed fan with unused points", Tetrahedron(2), 9, true},
                        {"one face flipped", flipped, 4, false},
                        {"a face twice", doubled, 4, false},
                        {"a fin", fin, 5, false},
                        {"pinched at a point", pinched, 7, false},
                        {"degenerate triangle", {{0, 1, 1}}, 2, false},
                        {"sphere", SphereSoup(), 30 * 18 + 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CGAL::Polygon_mesh_processing::is_polygon_soup_a_polygon_mesh(c.soup), c.expected);
    EXPECT_EQ(IsTriangleSoupAPolygonMesh(c.points, c.soup), c.expected);
  }
  EXPECT_FALSE(IsTriangleSoupAPolygonMesh(3, Tetrahedron(0)));  // an index past the points
}
