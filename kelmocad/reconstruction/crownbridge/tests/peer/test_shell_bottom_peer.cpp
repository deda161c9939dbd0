// A shell built on its abutment and a waxup cut at the same shell bottom, judged by VTK and
// admesh: vtkDistancePolyDataFilter finds every shell point no deeper under the crown than the
// wall thickness (the inner wall at it, away from the abutment) and none nearer the abutment than
// the margin; admesh finds one closed, consistently oriented part of positive volume.
#include "../../../../../geometry/tests/peer/AdmeshReport.h"
#include "../ShellArch.h"
#include "../ShellFixture.h"
#include "xWaxupStitcher.h"

#include <gtest/gtest.h>

#include <vtkDataArray.h>
#include <vtkDistancePolyDataFilter.h>
#include <vtkPointData.h>

#include <algorithm>

namespace {

constexpr float kThickness = 0.6f;
constexpr float kMargin = 0.15f;
constexpr double kTolerance = 0.05;

// |distance| of each point of a to b, as VTK's filter measures it.
vtkSmartPointer<vtkDataArray> Distances(vtkPolyData* a, vtkPolyData* b) {
  vtkNew<vtkDistancePolyDataFilter> filter;
  filter->SetInputData(0, a);
  filter->SetInputData(1, b);
  filter->SignedDistanceOff();
  filter->ComputeSecondDistanceOff();
  filter->Update();
  return filter->GetOutput()->GetPointData()->GetArray("Distance");
}

void Judge(vtkPolyData* shell, float margin = kMargin) {
  auto crown = shellfixture::Crown();
  auto abutment = shellfixture::Abutment();
  auto depth = Distances(shell, crown);
  auto clearance = Distances(shell, abutment);
  ASSERT_TRUE(depth && clearance);
  double deepest = 0, nearest = 1e9;
  int wall = 0;
  for (vtkIdType i = 0; i < shell->GetNumberOfPoints(); ++i) {
    const double d = depth->GetTuple1(i), c = clearance->GetTuple1(i);
    deepest = std::max(deepest, d);
    nearest = std::min(nearest, c);
    if (d > 0.5 * kThickness && shell->GetPoint(i)[2] > 0.5 && c > margin + 0.3) {
      EXPECT_NEAR(d, kThickness, kTolerance) << "inner wall point " << i;
      ++wall;
    }
  }
  EXPECT_GT(wall, 20);
  EXPECT_LT(deepest, kThickness + kTolerance);
  if (margin > 0) {
    EXPECT_GT(nearest, margin - kTolerance);
  } else {
    // Margin 0 cuts nothing: the shell lies on the abutment where it reached into the wall.
    EXPECT_LT(nearest, 0.02);
  }
  const vltest::AdmeshReport report = vltest::RunAdmesh(shell);
  ASSERT_TRUE(report.ran) << report.text;
  EXPECT_EQ(report.parts, 1);
  EXPECT_EQ(report.disconnectedFacets, 0) << "closed";
  EXPECT_EQ(report.backwardsEdges, 0) << "consistently oriented";
  EXPECT_GT(report.volume, 0.0);
}

}  // namespace

TEST(ShellBottomPeer, TheShellHasItsWallAndClearanceAndIsClosed) {
  {
    SCOPED_TRACE("built into the merged crown");
    shellfixture::Fixture f(kThickness, kMargin);
    ASSERT_TRUE(f.bottom->Build()) << f.lastMessage.toStdString();
    vtkNew<vtkPolyData> shell;
    f.crown->GetWorldMesh(shell);
    Judge(shell);
  }
  {
    SCOPED_TRACE("a waxup cut at the shell bottom");
    shellfixture::Fixture f(kThickness, kMargin);
    auto waxup = f.Add("Waxup", 12, shellfixture::Crown());
    vtkNew<vtkPolyData> shell;
    xWaxupStitcher(waxup.get(), xWaxupStitcher::Bottoms{{0, f.bottom.get()}}).CutAtBottoms(shell, false);
    Judge(shell);
  }
}

// The crown shell reconstruction's values reach its bottoms: Next from the modelation gives each
// tooth the shell of the reconstruction's thickness and margin, and margin 0 makes no cut.
TEST(ShellBottomPeer, TheCrownShellReconstructionShellsItsCrownsWithItsValues) {
  for (float margin : {kMargin, 0.0f}) {
    SCOPED_TRACE(margin);
    shellarch::Arch a(150);
    a.record.EnableConnectors = false;
    a.record.SetShellThickness(kThickness);
    a.record.SetShellMargin(margin);
    a.record.NextStep(0);
    ASSERT_EQ(a.record.GetWizardStep(), 1) << a.lastMessage.toStdString();
    vtkNew<vtkPolyData> shell;
    a.crowns[0]->GetWorldMesh(shell);
    Judge(shell, margin);
  }
}
