// Kind 19's shelled waxup, judged by VTK and admesh: vtkDistancePolyDataFilter finds no shell
// point deeper under the waxup than the wall thickness, a wall at that thickness away from the
// abutments and every point at least the margin off both abutments; admesh finds one closed,
// consistently oriented part of positive volume.
#include "../../../../../geometry/tests/peer/AdmeshReport.h"
#include "../WaxupShellArch.h"

#include <gtest/gtest.h>

#include <vtkDataArray.h>
#include <vtkDistancePolyDataFilter.h>
#include <vtkPointData.h>

#include <algorithm>

namespace {

constexpr float kThickness = 0.6f;
constexpr float kMargin = 0.15f;
constexpr double kTolerance = 0.05;

vtkSmartPointer<vtkDataArray> Distances(vtkPolyData* a, vtkPolyData* b) {
  vtkNew<vtkDistancePolyDataFilter> filter;
  filter->SetInputData(0, a);
  filter->SetInputData(1, b);
  filter->SignedDistanceOff();
  filter->ComputeSecondDistanceOff();
  filter->Update();
  return filter->GetOutput()->GetPointData()->GetArray("Distance");
}

}  // namespace

TEST(WaxupBridgeShellPeer, TheWaxupBecomesOneClosedShellOfItsThicknessClearOfBothAbutments) {
  waxupshellarch::Arch a;
  a.record.SetShellThickness(kThickness);
  a.record.SetShellMargin(kMargin);
  a.record.NextStep(0);
  ASSERT_EQ(a.record.GetWizardStep(), 1) << a.lastMessage.toStdString();
  vtkNew<vtkPolyData> shell;
  a.Find(a.record.WaxupShrinkedId)->GetWorldMesh(shell);

  auto depth = Distances(shell, waxupshellarch::Waxup());
  auto clearance0 = Distances(shell, waxupshellarch::Abutment(0));
  auto clearance1 = Distances(shell, waxupshellarch::Abutment(1));
  ASSERT_TRUE(depth && clearance0 && clearance1);
  double deepest = 0, nearest = 1e9;
  int wall = 0;
  for (vtkIdType i = 0; i < shell->GetNumberOfPoints(); ++i) {
    const double d = depth->GetTuple1(i);
    const double c = std::min(clearance0->GetTuple1(i), clearance1->GetTuple1(i));
    deepest = std::max(deepest, d);
    nearest = std::min(nearest, c);
    if (d > 0.5 * kThickness && shell->GetPoint(i)[2] > 0.5 && c > kMargin + 0.3) {
      EXPECT_NEAR(d, kThickness, kTolerance) << "inner wall point " << i;
      ++wall;
    }
  }
  EXPECT_GT(wall, 20);
  EXPECT_LT(deepest, kThickness + kTolerance);
  EXPECT_GT(nearest, kMargin - kTolerance);
  EXPECT_LT(nearest, kMargin + 0.1) << "the abutments reach into the wall: the cut follows them";

  const vltest::AdmeshReport report = vltest::RunAdmesh(shell);
  ASSERT_TRUE(report.ran) << report.text;
  EXPECT_EQ(report.parts, 1);
  EXPECT_EQ(report.disconnectedFacets, 0) << "closed";
  EXPECT_EQ(report.backwardsEdges, 0) << "consistently oriented";
  EXPECT_GT(report.volume, 0.0);
}
