// Removing the crossings of overlapping shells, judged by CGAL: the surface left is closed, one
// part and free of crossings.

#include "xCgalMeshes.h"
#include "xMeshRepair.h"

#include <gtest/gtest.h>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <CGAL/Polygon_mesh_processing/connected_components.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>

#include <array>
#include <vector>

namespace {

std::vector<std::array<vtkIdType, 3>> Triangles(vtkPolyData* mesh) {
  std::vector<std::array<vtkIdType, 3>> out;
  vtkNew<vtkIdList> ids;
  for (mesh->GetPolys()->InitTraversal(); mesh->GetPolys()->GetNextCell(ids);)
    out.push_back({ids->GetId(0), ids->GetId(1), ids->GetId(2)});
  return out;
}

// The edge from the mesh's point farthest along +x to a neighbour split at that point: a second
// point at the same position and two triangles of no area beside the edge, the mesh closed by its
// point ids.  A bridge's bands can leave such a pair where a band's end meets a crown's point.
void SplitAnEdgeAtItsEnd(vtkPolyData* mesh) {
  auto triangles = Triangles(mesh);
  vtkIdType p = 0;
  for (vtkIdType i = 1; i < mesh->GetNumberOfPoints(); ++i)
    if (mesh->GetPoint(i)[0] > mesh->GetPoint(p)[0]) p = i;
  // t turned so that its corners run (a, b, third): true when it has the directed edge a-b.
  const auto turned = [](std::array<vtkIdType, 3>& t, vtkIdType a, vtkIdType b) {
    for (int k = 0; k < 3; ++k, t = {t[1], t[2], t[0]})
      if (t[0] == a && t[1] == b) return true;
    return false;
  };
  size_t first = 0, second = 0;
  while (first < triangles.size() &&
         !(turned(triangles[first], p, triangles[first][1]) || turned(triangles[first], p, triangles[first][2])))
    ++first;
  ASSERT_LT(first, triangles.size());
  while (triangles[first][0] != p) triangles[first] = {triangles[first][1], triangles[first][2], triangles[first][0]};
  const vtkIdType q = triangles[first][1], r = triangles[first][2];
  while (second < triangles.size() && !turned(triangles[second], q, p)) ++second;
  ASSERT_LT(second, triangles.size());
  const vtkIdType s = triangles[second][2];
  const vtkIdType m = mesh->GetPoints()->InsertNextPoint(mesh->GetPoint(p));
  triangles[first] = {m, q, r};
  triangles[second] = {q, m, s};
  triangles.push_back({p, m, r});
  triangles.push_back({m, p, s});
  vtkNew<vtkCellArray> polys;
  for (const auto& t : triangles) polys->InsertNextCell({t[0], t[1], t[2]});
  mesh->SetPolys(polys);
}

}  // namespace

TEST(RemoveSelfIntersectionsPeer, OverlappingShellsBecomeOneClosedSolid) {
  for (const bool zeroEdge : {false, true}) {
    SCOPED_TRACE(zeroEdge ? "an edge of no length away from the overlap" : "plain shells");
    vtkNew<vtkAppendPolyData> append;
    for (const double x : {0.0, 3.0}) {
      vtkNew<vtkSphereSource> sphere;
      sphere->SetRadius(2);
      sphere->SetCenter(x, 0, 0);
      sphere->SetThetaResolution(40);
      sphere->SetPhiResolution(40);
      sphere->Update();
      vtkNew<vtkPolyData> shell;
      shell->DeepCopy(sphere->GetOutput());
      if (zeroEdge && x > 0) SplitAnEdgeAtItsEnd(shell);
      append->AddInputData(shell);
    }
    append->Update();
    vtkNew<vtkPolyData> shells, solid;
    shells->DeepCopy(append->GetOutput());
    ASSERT_EQ(RemoveSelfIntersections(shells, solid), xSelfIntersectionOutcome::kRemoved);
    auto mesh = vltest::ToCgalMesh(solid);
    EXPECT_TRUE(CGAL::is_closed(mesh));
    EXPECT_FALSE(CGAL::Polygon_mesh_processing::does_self_intersect(mesh));
    std::vector<std::size_t> component(num_faces(mesh));
    EXPECT_EQ(CGAL::Polygon_mesh_processing::connected_components(
                  mesh, CGAL::make_property_map(component)),
              1u);
  }
}
