// The side test on a loop that turns back a little at most of its points: an outline clicked
// round a row of bulges, whose points between the corners are drawn in.  Most samples turn one
// way and a few turn sharply the other; the loop goes round the way the turns add up to.
#include "xCutSelection.h"
#include "xPolyData.h"

#include <gtest/gtest.h>

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <cmath>
#include <string>

namespace {

// 17 corners on the latitude circle of radius 8 of the sphere of radius 10 (z = 6), with two
// points drawn in by depth between each two of them: 51 points, counter-clockwise seen from +z
// (clockwise when reversed).
vtkSmartPointer<vtkPoints> ScallopedLoop(double depth, bool reversed) {
  auto loop = vtkSmartPointer<vtkPoints>::New();
  constexpr int kCount = 51;
  for (int i = 0; i < kCount; ++i) {
    const int k = reversed ? (kCount - i) % kCount : i;
    const double a = 2 * M_PI * k / kCount, r = k % 3 == 0 ? 8.0 : 8.0 - depth;
    loop->InsertNextPoint(r * std::cos(a), r * std::sin(a), std::sqrt(100.0 - r * r));
  }
  return loop;
}

}  // namespace

TEST(CutSelectionTurns, TheSideTestKeepsTheCapInsideAScallopedLoop) {
  vtkNew<vtkSphereSource> source;
  source->SetRadius(10);
  source->SetThetaResolution(96);
  source->SetPhiResolution(96);
  source->Update();
  vtkNew<xPolyData> sphere;
  sphere->DeepCopy(source->GetOutput());
  for (const double depth : {0.0, 1.0, 1.5})
    for (const bool reversed : {false, true}) {
      SCOPED_TRACE(std::to_string(depth) + (reversed ? ", reversed" : ""));
      auto loop = ScallopedLoop(depth, reversed);
      vtkNew<xPolyData> primary, secondary;
      xCutSelection cut(sphere, primary, secondary, loop, 0);
      ASSERT_TRUE(cut.CutMeshInsideLoop(false));
      // The cap the loop rings (as round a plain latitude), not the rest of the sphere.
      EXPECT_NEAR(primary->GetBounds()[5], 10.0, 0.1);
      EXPECT_GT(primary->GetBounds()[4], 5.0);
      EXPECT_NEAR(secondary->GetBounds()[4], -10.0, 0.1);
    }
}
