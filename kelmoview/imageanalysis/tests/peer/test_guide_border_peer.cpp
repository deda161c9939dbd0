// The guide border wall against VTK's OBB tree: the clearance tilt turns the profile about the
// loop until the wall misses the mesh it must clear.

#include "BorderProfile.h"
#include "SweepBorderProfile.h"

#include <gtest/gtest.h>

#include <vtkCylinderSource.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkOBBTree.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A counter-clockwise circle in the plane z = 0 from the angle phase, its last point repeating
// the first.
vtkSmartPointer<vtkPoints> Circle(double radius, int count, double phase) {
  auto loop = vtkSmartPointer<vtkPoints>::New();
  loop->SetDataTypeToFloat();
  for (int i = 0; i <= count; ++i) {
    const double a = phase + 2 * kPi * (i % count) / count;
    loop->InsertNextPoint(radius * std::cos(a), radius * std::sin(a), 0);
  }
  return loop;
}

// The loop's distinct points as a point set with upright "Normals".
vtkSmartPointer<vtkPolyData> UprightNormals(vtkPoints* loop) {
  auto set = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  vtkNew<vtkFloatArray> normals;
  normals->SetName("Normals");
  normals->SetNumberOfComponents(3);
  for (vtkIdType i = 0; i + 1 < loop->GetNumberOfPoints(); ++i) {
    points->InsertNextPoint(loop->GetPoint(i));
    normals->InsertNextTuple3(0, 0, 1);
  }
  set->SetPoints(points);
  set->GetPointData()->AddArray(normals);
  return set;
}

}  // namespace

// The teeth inside the border as an open tube 3 inside the loop: the lip, curling inward from a
// wall that rises straight up, cuts into it; the sweep turns the profile about the loop (outward)
// until the reach line clears it, and then (judged by VTK's OBB tree) no edge of the wall or the
// lip meets the tube.  Without smoothing the frames are those the clearance chose.
TEST(SweepBorderProfile, ClearanceTiltMissesTheObstacle) {
  const double R = 100;
  // Off the axes: a line in a plane between the locator's buckets can slip past it.
  auto loop = Circle(R, 720, 0.002);
  auto surface = UprightNormals(loop);
  vtkNew<vtkCylinderSource> cylinder;
  cylinder->SetRadius(R - 3);
  cylinder->SetHeight(20);
  cylinder->SetResolution(720);
  cylinder->CappingOff();
  vtkNew<vtkTransform> upright;  // the source's axis is y
  upright->Translate(0, 0, 10);
  upright->RotateX(90);
  vtkNew<vtkTransformPolyDataFilter> placed;
  placed->SetTransform(upright);
  placed->SetInputConnection(cylinder->GetOutputPort());
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(placed->GetOutputPort());
  triangles->Update();
  vtkPolyData* tube = triangles->GetOutput();
  vtkNew<vtkOBBTree> tree;
  tree->SetDataSet(tube);
  tree->BuildLocator();
  const auto hits = [&](vtkPolyData* wall) {
    int count = 0;
    vtkNew<vtkIdList> ids;
    vtkNew<vtkPoints> crossings;
    for (vtkIdType c = 0; c < wall->GetNumberOfCells(); ++c) {
      wall->GetCellPoints(c, ids);
      for (vtkIdType k = 0; k < 3; ++k) {
        double a[3], b[3];
        wall->GetPoint(ids->GetId(k), a);
        wall->GetPoint(ids->GetId((k + 1) % 3), b);
        count += tree->IntersectWithLine(a, b, crossings, nullptr) != 0;
      }
    }
    return count;
  };
  const auto unsmoothed = [] {
    BorderProfile p;
    p.Height = 4;
    p.Overshoot = 2;
    p.Radius = 10;
    p.LipRadius = 10;
    p.LipSweep = kPi / 2;
    p.FramePrePasses = p.PositionPasses = p.FramePasses = 0;
    return p;
  };

  BorderProfile p = unsmoothed();
  vtkNew<vtkPolyData> tilted;
  SweepBorderProfile(surface, tube, loop, tilted, p, nullptr);
  ASSERT_GT(tilted->GetNumberOfPoints(), 0);
  EXPECT_EQ(hits(tilted), 0);
  double bounds[6];
  tilted->GetBounds(bounds);
  EXPECT_GT(bounds[1], R + 1);  // it leans outward

  // The same profile held upright by a fixed direction: the lip cuts the tube at every point.
  const float up[3] = {0, 0, 1};
  BorderProfile q = unsmoothed();
  vtkNew<vtkPolyData> held;
  SweepBorderProfile(surface, tube, loop, held, q, up);
  EXPECT_GT(hits(held), 720);
}
