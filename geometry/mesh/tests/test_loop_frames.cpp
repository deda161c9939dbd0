// Loop frames on a sphere (unit tangents along the loop, normals radial and perpendicular to
// them, the loop turned against the triangles' winding) and the chaining of line cells.

#include "xLoopFrames.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

vtkSmartPointer<vtkPolyData> FrameSphere() {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(3);
  sphere->SetThetaResolution(48);
  sphere->SetPhiResolution(25);  // a ring of points on the equator
  sphere->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(sphere->GetOutput());
  return mesh;
}

// The mesh's points on the equator, in increasing angle.
void Equator(vtkPolyData* mesh, vtkPoints* loop, vtkIdList* ids) {
  std::vector<std::pair<double, vtkIdType>> found;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    if (std::fabs(p[2]) < 1e-4) found.emplace_back(std::atan2(p[1], p[0]), i);
  }
  std::sort(found.begin(), found.end());
  for (const auto& f : found) {
    loop->InsertNextPoint(mesh->GetPoint(f.second));
    ids->InsertNextId(f.second);
  }
}

vtkSmartPointer<vtkPolyData> Lines(const std::vector<std::vector<vtkIdType>>& cells) {
  auto lines = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  points->SetNumberOfPoints(20);
  lines->SetPoints(points);
  vtkNew<vtkCellArray> array;
  for (const auto& c : cells) array->InsertNextCell(static_cast<vtkIdType>(c.size()), c.data());
  lines->SetLines(array);
  return lines;
}

std::vector<std::vector<vtkIdType>> CellsOf(vtkPolyData* lines) {
  std::vector<std::vector<vtkIdType>> out;
  vtkNew<vtkIdList> ids;
  for (lines->GetLines()->InitTraversal(); lines->GetLines()->GetNextCell(ids);)
    out.emplace_back(ids->begin(), ids->end());
  return out;
}

}  // namespace

TEST(ComputeLoopFrames, TangentsAlongTheLoopNormalsRadialAndTheLoopAgainstTheWinding) {
  int reversals = 0;
  for (bool smooth : {false, true}) {
    for (bool backwards : {false, true}) {
      SCOPED_TRACE(std::string(smooth ? "smoothed" : "plain") + (backwards ? ", backwards" : ""));
      vtkSmartPointer<vtkPolyData> mesh = FrameSphere();
      vtkNew<vtkPoints> loop;
      loop->SetDataTypeToFloat();
      vtkNew<vtkIdList> ids;
      Equator(mesh, loop, ids);
      ASSERT_EQ(loop->GetNumberOfPoints(), 48);
      if (backwards) {
        vtkNew<vtkPoints> turned;
        vtkNew<vtkIdList> turnedIds;
        for (vtkIdType i = 47; i >= 0; --i) {
          turned->InsertNextPoint(loop->GetPoint(i));
          turnedIds->InsertNextId(ids->GetId(i));
        }
        loop->DeepCopy(turned);
        ids->DeepCopy(turnedIds);
      }
      xMeshTopology topology;
      topology.Build(mesh);
      const bool along = IsEdgeAlongWinding(mesh, ids, topology);
      reversals += along;
      vtkNew<vtkPoints> before;
      before->DeepCopy(loop);
      std::vector<float> tangents, normals;
      ComputeLoopFrames(mesh, loop, ids, tangents, normals, smooth);
      ASSERT_EQ(tangents.size(), 3u * 48);
      for (vtkIdType i = 0; i < 48; ++i) {
        // Reversed behind the first point exactly when the loop ran along the winding.
        const vtkIdType from = along && i > 0 ? 48 - i : i;
        EXPECT_EQ(loop->GetPoint(i)[0], before->GetPoint(from)[0]);
        EXPECT_EQ(loop->GetPoint(i)[1], before->GetPoint(from)[1]);
        double p[3];
        loop->GetPoint(i, p);
        const float* t = &tangents[3 * i];
        const float* n = &normals[3 * i];
        EXPECT_NEAR(std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]), 1, 1e-5);
        EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1, 1e-5);
        EXPECT_NEAR(t[0] * n[0] + t[1] * n[1] + t[2] * n[2], 0, 1e-3);
        EXPECT_NEAR((n[0] * p[0] + n[1] * p[1] + n[2] * p[2]) / 3, 1, 1e-3);  // outward radial
        EXPECT_NEAR(t[0] * p[0] + t[1] * p[1] + t[2] * p[2], 0, 1e-3);        // along the equator
      }
    }
  }
  EXPECT_GT(reversals, 0);
}

TEST(ChainLineCells, FollowsEndsReversesWhereNeededAndSkipsTies) {
  // Already a chain: kept.
  vtkSmartPointer<vtkPolyData> chained = Lines({{0, 1, 2}, {2, 3}, {3, 4, 5}});
  ChainLineCells(chained);
  EXPECT_EQ(CellsOf(chained), (std::vector<std::vector<vtkIdType>>{{0, 1, 2}, {2, 3}, {3, 4, 5}}));
  // A cell starting at id 0 goes first; a cell whose far end is nearer is turned round.
  vtkSmartPointer<vtkPolyData> mixed = Lines({{6, 7, 8}, {0, 1, 2}, {5, 4, 3}});
  ChainLineCells(mixed);
  EXPECT_EQ(CellsOf(mixed), (std::vector<std::vector<vtkIdType>>{{0, 1, 2}, {3, 4, 5}, {6, 7, 8}}));
  // From end 5, the cell {3, 7} is as far at both ends (2): passed over for {9, 6}, turned.
  vtkSmartPointer<vtkPolyData> tie = Lines({{0, 5}, {3, 7}, {9, 6}});
  ChainLineCells(tie);
  EXPECT_EQ(CellsOf(tie), (std::vector<std::vector<vtkIdType>>{{0, 5}, {6, 9}, {7, 3}}));
  // One line: unchanged.
  vtkSmartPointer<vtkPolyData> single = Lines({{4, 3}});
  ChainLineCells(single);
  EXPECT_EQ(CellsOf(single), (std::vector<std::vector<vtkIdType>>{{4, 3}}));
}
