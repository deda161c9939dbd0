#pragma once
// A scan body of our own for the fit circle tests: a closed cylinder of radius 2 about z from
// z = -2 to 2, as triangles with shared points, its two rims rings of 64 vertices.

#include <vtkCleanPolyData.h>
#include <vtkCylinderSource.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <array>
#include <cmath>

namespace rimcylinder {

constexpr double kRadius = 2.0;
constexpr double kTop = 2.0;

inline vtkSmartPointer<vtkPolyData> Cylinder() {
  vtkNew<vtkCylinderSource> cylinder;
  cylinder->SetRadius(kRadius);
  cylinder->SetHeight(2 * kTop);
  cylinder->SetResolution(64);
  vtkNew<vtkTransform> upright;
  upright->RotateX(90);
  vtkNew<vtkTransformPolyDataFilter> turn;
  turn->SetTransform(upright);
  turn->SetInputConnection(cylinder->GetOutputPort());
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(turn->GetOutputPort());
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(triangles->GetOutputPort());
  clean->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(clean->GetOutput());
  return mesh;
}

// A point on the wall just below the top rim, where a press fits the rim's circle.
inline std::array<double, 3> NearTopRim() {
  return {kRadius * std::cos(0.02), kRadius * std::sin(0.02), kTop - 0.02};
}

}  // namespace rimcylinder
