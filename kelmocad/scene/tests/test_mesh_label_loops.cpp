// The mesh label's point operations that need no peer: points behind the surface lifted onto it
// while those in front stay, and the union of the labels' grown, placed bounding boxes.
#include "MeshLabelFixtures.h"
#include "xMeshLabel.h"
#include "xMeshLabelBoxes.h"

#include <gtest/gtest.h>

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkTransform.h>

#include <cmath>

TEST(MeshLabelLoops, PointsBehindTheSurfaceAreLiftedOntoIt) {
  xMeshLabel label("crown", 2, 1, SphereMesh(5, 48), false);
  vtkNew<vtkTransform> placement;
  placement->Translate(10, 0, 0);
  label.SetTransform(placement->GetMatrix());
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(10 + 4.5, 0, 0);  // inside, 0.5 behind
  points->InsertNextPoint(10, 5.6, 0);      // outside, in front
  points->InsertNextPoint(10, 0, -3);       // inside but 2 deep: out of the radius
  label.LiftPointsOntoSurface(points, 1.0);
  double p[3];
  points->GetPoint(0, p);
  EXPECT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(p, placement->TransformPoint(0, 0, 0))), 5.0, 0.02);
  points->GetPoint(1, p);
  EXPECT_FLOAT_EQ(p[1], 5.6f);
  points->GetPoint(2, p);
  EXPECT_FLOAT_EQ(p[2], -3.f);
}

TEST(MeshLabelLoops, LabelBoxesAreGrownPlacedAndJoined) {
  xMeshLabel a("a", 2, 1, SphereMesh(1, 8), false);
  xMeshLabel b("b", 2, 2, SphereMesh(1, 8), false);
  vtkNew<vtkTransform> shift;
  shift->Translate(10, 0, 0);
  b.SetTransform(shift->GetMatrix());
  xMeshLabel empty("empty", 2, 3, nullptr, false);
  auto out = vtkSmartPointer<vtkPolyData>::New();
  AppendLabelBoxes({&a, &b, &empty, nullptr}, out, 0.5);
  double bounds[6];
  out->GetBounds(bounds);
  double own[6];
  a.GetMesh()->GetBounds(own);
  const double expected[6] = {own[0] - 0.5, own[1] + 10.5, own[2] - 0.5, own[3] + 0.5, own[4] - 0.5, own[5] + 0.5};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(bounds[k], expected[k], 1e-5) << k;
  EXPECT_EQ(out->GetNumberOfPoints(), 16) << "two boxes, apart";
  EXPECT_EQ(out->GetNumberOfPolys(), 24);
}
