// Flaps and copies of triangles on a closed sphere, taken off by RemoveFlaps and judged by admesh
// (one part, nothing to mend); the orientation walk that crosses only edges of two triangles
// turns a half-reversed sphere back whole even with a flap left on it.

#include "AdmeshReport.h"
#include "MeshFixtures.h"
#include "xMeshFlaps.h"
#include "xMeshCleaning.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

using Triangle = std::array<vtkIdType, 3>;

std::vector<Triangle> Triangles(vtkPolyData* mesh) {
  std::vector<Triangle> out;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetPolys()->GetNumberOfCells(); ++c) {
    mesh->GetPolys()->GetCellAtId(c, ids);
    out.push_back({ids->GetId(0), ids->GetId(1), ids->GetId(2)});
  }
  return out;
}

void SetTriangles(vtkPolyData* mesh, const std::vector<Triangle>& triangles) {
  vtkNew<vtkCellArray> polys;
  for (const Triangle& t : triangles) polys->InsertNextCell(3, t.data());
  mesh->SetPolys(polys);
  mesh->DeleteCells();
}

// Edges of one triangle's corner order against the other's: (crowded, disagreeing) edges, an edge
// of two triangles disagreeing when both run it the same way.
std::pair<int, int> EdgeFaults(const std::vector<Triangle>& triangles) {
  std::map<std::pair<vtkIdType, vtkIdType>, std::vector<bool>> runs;
  for (const Triangle& t : triangles)
    for (int k = 0; k < 3; ++k) {
      const vtkIdType a = t[size_t(k)], b = t[size_t((k + 1) % 3)];
      runs[{std::min(a, b), std::max(a, b)}].push_back(a < b);
    }
  int crowded = 0, disagreeing = 0;
  for (const auto& entry : runs) {
    crowded += entry.second.size() > 2 ? 1 : 0;
    disagreeing += entry.second.size() == 2 && entry.second[0] == entry.second[1] ? 1 : 0;
  }
  return {crowded, disagreeing};
}

// A flap on the sphere: two opposite triangles on a point and two of its neighbours that are no
// edge of the sphere, glued to it along the two edges from that point.
std::vector<Triangle> Flap(const std::vector<Triangle>& sphere, size_t at) {
  const Triangle& a = sphere[at];
  // The triangle across a's edge (a1, a2): its far corner is a neighbour of a1 but no edge to a0
  // in a sphere of this resolution.
  for (const Triangle& b : sphere) {
    for (int k = 0; k < 3; ++k)
      if (b[size_t(k)] == a[2] && b[size_t((k + 1) % 3)] == a[1]) {
        const vtkIdType far = b[size_t((k + 2) % 3)];
        return {{a[0], a[1], far}, {a[0], far, a[1]}};
      }
  }
  return {};
}

}  // namespace

TEST(MeshFlapsPeer, FlapsGoWholeCopiesLeaveTheSurfaceTriangleAndTheSphereIsWholeAgain) {
  const auto sphere = vltest::SphereMesh(24, 16, 5.0);
  const std::vector<Triangle> surface = Triangles(sphere);
  const struct {
    const char* what;
    std::function<std::vector<Triangle>()> extra;
    long long removed;
  } cases[] = {
      {"a flap", [&] { return Flap(surface, 40); }, 2},
      {"two flaps", [&] {
         std::vector<Triangle> both = Flap(surface, 40), other = Flap(surface, 200);
         both.insert(both.end(), other.begin(), other.end());
         return both;
       }, 4},
      {"a copy of a surface triangle", [&] { return std::vector<Triangle>{surface[100]}; }, 1},
      {"a reversed copy of a surface triangle",
       [&] { return std::vector<Triangle>{{surface[100][0], surface[100][2], surface[100][1]}}; }, 1},
      {"two copies of a surface triangle", [&] { return std::vector<Triangle>{surface[100], surface[100]}; }, 2},
      {"nothing", [] { return std::vector<Triangle>{}; }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Triangle> triangles = surface;
    const std::vector<Triangle> extra = c.extra();
    ASSERT_EQ(extra.empty(), c.removed == 0);
    triangles.insert(triangles.begin() + 120, extra.begin(), extra.end());
    vtkNew<vtkPolyData> mesh;
    mesh->DeepCopy(sphere);
    SetTriangles(mesh, triangles);
    if (!extra.empty()) {
      EXPECT_GT(EdgeFaults(triangles).first, 0) << "the extra triangles crowd edges";
    }

    EXPECT_EQ(RemoveFlaps(mesh), c.removed);
    EXPECT_EQ(mesh->GetNumberOfPolys(), vtkIdType(surface.size()));
    EXPECT_EQ(EdgeFaults(Triangles(mesh)), std::make_pair(0, 0));
    const vltest::AdmeshReport report = vltest::RunAdmesh(mesh);
    ASSERT_TRUE(report.ran) << report.text;
    EXPECT_EQ(report.parts, 1);
    EXPECT_TRUE(report.NothingToMend()) << report.text;
  }
}

TEST(MeshFlapsPeer, TheOrientationPassesOnlyAcrossEdgesOfTwoTrianglesSoAFlapTurnsNothing) {
  const auto sphere = vltest::SphereMesh(24, 16, 5.0);
  const std::vector<Triangle> surface = Triangles(sphere);
  // The flap first, then the sphere (its first triangles at the top, facing out) with its lower
  // half reversed.
  std::vector<Triangle> triangles = Flap(surface, 40);
  for (Triangle t : surface) {
    double p[3];
    sphere->GetPoint(t[0], p);
    if (p[2] < -0.5) std::swap(t[1], t[2]);
    triangles.push_back(t);
  }
  vtkNew<vtkPolyData> mesh;
  mesh->DeepCopy(sphere);
  SetTriangles(mesh, triangles);
  ASSERT_GT(EdgeFaults(triangles).second, 0);

  vtkNew<vtkPolyData> oriented;
  OrientAcrossManifoldEdges(mesh, oriented);
  std::vector<Triangle> result = Triangles(oriented);
  ASSERT_EQ(result.size(), triangles.size());
  const std::vector<Triangle> sphereOnly(result.begin() + 2, result.end());
  EXPECT_EQ(EdgeFaults(sphereOnly), std::make_pair(0, 0)) << "every sphere edge agrees";
  // With the flap gone the sphere is whole, admesh judges, and faces one way throughout.
  SetTriangles(oriented, sphereOnly);
  const vltest::AdmeshReport report = vltest::RunAdmesh(oriented);
  ASSERT_TRUE(report.ran) << report.text;
  EXPECT_EQ(report.parts, 1);
  EXPECT_TRUE(report.NothingToMend()) << report.text;
}
