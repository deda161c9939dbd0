// The closed crowns the overpress starts from, judged by CGAL: a crown whose margin rises and
// falls under a shoulder must come out closed and free of self-intersection,
// or the overpress bridge cannot unite its crowns.

#include "../ShrinkOpsFixture.h"
#include "xCgalJudges.h"
#include "xCrownShrink.h"
#include "xMeshLabel.h"
#include "xOverpressReconstruction.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkPoints.h>

#include <cmath>

namespace {

// An open crown about the z axis: its margin at radius 4 rises and falls by 2 six times around,
// the wall leans in by 2.5 for each unit it rises (a shoulder above the margin), and a fan to a
// top point closes it above.  A patch fanned from the margin to its centroid rises through the
// wall above each low stretch of the margin.
vtkSmartPointer<vtkPolyData> WavyFlaredCrown() {
  const int around = 96, rows = 12;
  const double pi = std::acos(-1.0);
  vtkNew<vtkPoints> points;
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i < around; ++i) {
      const double angle = 2 * pi * i / around, rise = double(j) / rows;
      const double radius = 4 - 2.5 * rise, z = 2 * std::cos(6 * angle) + rise;
      points->InsertNextPoint(radius * std::cos(angle), radius * std::sin(angle), z);
    }
  const vtkIdType top = points->InsertNextPoint(0, 0, 4);
  vtkNew<vtkCellArray> cells;
  const auto at = [](int i, int j) { return vtkIdType(j * around + (i % around)); };
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < around; ++i) {
      cells->InsertNextCell({at(i, j), at(i, j + 1), at(i + 1, j)});
      cells->InsertNextCell({at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
    }
  for (int i = 0; i < around; ++i) cells->InsertNextCell({at(i, rows), top, at(i + 1, rows)});
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(cells);
  return mesh;
}

}  // namespace

TEST(OverpressCrownsPeer, AMarginThatRisesAndFallsClosesWithoutCuttingItsCrown) {
  shrinkfixture::Fixture f;
  ASSERT_TRUE(f.record.CreateCrownShrinks(false));
  f.record.UnitBridgeIds = {f.record.CrownMergedId.at(0)};
  const vtkSmartPointer<vtkPolyData> crown = WavyFlaredCrown();
  ASSERT_FALSE(cgaljudge::DoesSelfIntersect(crown)) << "the open crown is sound";
  xMeshLabel* shrink = f.record.CrownShrinks.at(0)->GetCrownShrinkMesh();
  ASSERT_NE(shrink, nullptr);
  shrink->SetMesh(crown, false);

  ASSERT_TRUE(f.record.InitializeCrowns());
  ASSERT_NE(f.record.Overpress, nullptr);
  for (const auto& entry : f.record.Overpress->CrownId) {
    SCOPED_TRACE("tooth " + std::to_string(entry.first));
    const xMeshLabel* closed = f.runtime.document->FindMeshLabelById(entry.second);
    ASSERT_NE(closed, nullptr);
    const vltest::CgalMesh mesh = cgaljudge::ToMesh(closed->GetMesh());
    EXPECT_TRUE(cgaljudge::IsClosed(mesh));
    EXPECT_FALSE(cgaljudge::DoesSelfIntersect(mesh));
    EXPECT_GT(shrinkfixture::Volume(closed->GetMesh()), 0.0);
  }
}
