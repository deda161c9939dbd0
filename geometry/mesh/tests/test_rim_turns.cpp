// A cut's rim that doubles back among a few points micrometres apart (the cut along a loop running
// nearly along a fan of long thin triangles: the sliver patch below is the one a tight band of a
// crown bottom over a flat implant site showed, in mm, flattened to its plane): the turning points
// are merged into their neighbours, so that a band fanned onto the rim from one point across the
// way no longer folds over itself; points that are protected, or turns over longer edges (the
// patch's corners), stay.

#include "xRimTurns.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTriangle.h>

#include <vector>

namespace {

// Rim points 0..6 along the cut (u along it, w into the mesh), then the points inside, 7..12, and
// the rim point before 0, 13.
vtkSmartPointer<vtkPolyData> SliverPatch() {
  const double uw[][2] = {{-0.0906, 0.0081}, {-0.0851, 0.0078}, {-0.0822, 0.0071}, {-0.0827, 0.0062},
                          {-0.0852, 0.0056}, {-0.0841, 0.0032}, {0.1809, -0.0677}, {-0.0142, 0.0338},
                          {0.0256, 0.0284},  {0.0653, 0.0229},  {0.1051, 0.0174},  {0.1449, 0.0119},
                          {0.2194, -0.0386}, {-0.1306, 0.0110}};
  const vtkIdType triangles[][3] = {{1, 8, 0}, {0, 8, 7},  {2, 9, 1},  {1, 9, 8},   {3, 10, 2}, {2, 10, 9},
                                    {3, 4, 11}, {3, 11, 10}, {5, 12, 4}, {4, 12, 11}, {5, 6, 12}, {0, 7, 13}};
  vtkNew<vtkPoints> points;
  for (const auto& p : uw) points->InsertNextPoint(p[0], p[1], 0.0);
  vtkNew<vtkCellArray> cells;
  for (const auto& t : triangles) cells->InsertNextCell(3, t);
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(cells);
  return mesh;
}

double NormalZ(vtkPolyData* mesh, vtkIdType cell) {
  const vtkIdType* ids = nullptr;
  vtkIdType n = 0;
  mesh->GetCellPoints(cell, n, ids);
  double a[3], b[3], c[3], normal[3];
  mesh->GetPoint(ids[0], a);
  mesh->GetPoint(ids[1], b);
  mesh->GetPoint(ids[2], c);
  vtkTriangle::ComputeNormalDirection(a, b, c, normal);
  return normal[2];
}

// The turns of the fan from apex over the rim points in order: how many of its triangles face
// against the first one (each is a fold of the band over the rim).
int FanFolds(const std::vector<std::vector<double>>& rim, const double apex[3]) {
  int folds = 0;
  double first = 0.0;
  for (size_t k = 0; k + 1 < rim.size(); ++k) {
    double normal[3];
    vtkTriangle::ComputeNormalDirection(apex, rim[k].data(), rim[k + 1].data(), normal);
    if (k == 0) first = normal[2];
    if (normal[2] * first <= 0.0) ++folds;
  }
  return folds;
}

// The cut's rim points of the patch, in order (the points inside lie deeper or beyond its end).
std::vector<std::vector<double>> CutRim(vtkPolyData* mesh) {
  std::vector<std::vector<double>> rim;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    if (p[1] < 0.009 && p[0] < 0.19) rim.push_back({p[0], p[1], p[2]});
  }
  return rim;
}

}  // namespace

TEST(RimTurns, ACutRimDoublingBackIsMergedSoThatABandFannedOntoItDoesNotFold) {
  const double apex[3] = {-0.1143, -0.3736, 0.06};  // the top region's rim point across the band
  {
    const vtkSmartPointer<vtkPolyData> mesh = SliverPatch();
    ASSERT_GT(FanFolds(CutRim(mesh), apex), 0) << "the fixture shows the fault";
    EXPECT_EQ(MergeRimTurns(mesh, 0.0125, nullptr), 2);
    EXPECT_EQ(mesh->GetNumberOfPolys(), 10);
    EXPECT_EQ(mesh->GetNumberOfPoints(), 12);
    EXPECT_EQ(FanFolds(CutRim(mesh), apex), 0);
    for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) EXPECT_GT(NormalZ(mesh, c), 0.0) << "turned, " << c;
  }
  {
    // Protected points (shared with another part) stay, and so does everything else.
    const vtkSmartPointer<vtkPolyData> mesh = SliverPatch();
    EXPECT_EQ(MergeRimTurns(mesh, 0.0125, [](vtkIdType) { return true; }), 0);
    EXPECT_EQ(mesh->GetNumberOfPolys(), 12);
    EXPECT_EQ(mesh->GetNumberOfPoints(), 14);
  }
  {
    // Edges at the turns longer than the limit: a corner of the rim, kept.
    const vtkSmartPointer<vtkPolyData> mesh = SliverPatch();
    EXPECT_EQ(MergeRimTurns(mesh, 0.0005, nullptr), 0);
    EXPECT_EQ(mesh->GetNumberOfPolys(), 12);
  }
}
