#pragma once
// Margin loops and patches of our own for the border, shell and stitcher tests: a circle of a
// given point count and open length, and a spherical cap or bowl whose rim is such a circle.

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkClipPolyData.h>
#include <vtkPlane.h>
#include <vtkTriangleFilter.h>
#include <vtkCleanPolyData.h>

#include <cmath>

namespace marginloops {

// count points on a circle about the z axis at height z whose open polyline is length long.
inline vtkSmartPointer<vtkPoints> Circle(int count, double length, double z = 0.0) {
  const double step = length / (count - 1);
  const double radius = step / (2.0 * std::sin(M_PI / count));
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  for (int i = 0; i < count; ++i) {
    const double a = 2.0 * M_PI * i / count;
    points->InsertNextPoint(radius * std::cos(a), radius * std::sin(a), z);
  }
  return points;
}

inline double CircleRadius(int count, double length) {
  return length / (count - 1) / (2.0 * std::sin(M_PI / count));
}

// The part of a sphere of radius r about the origin above z = 0 (keepUpper) or below it: an open
// cap whose rim is the circle of radius r at z = 0.
inline vtkSmartPointer<vtkPolyData> Hemisphere(double r, bool keepUpper, int resolution = 96) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(r);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  vtkNew<vtkPlane> plane;
  plane->SetOrigin(0, 0, 0);
  plane->SetNormal(0, 0, keepUpper ? 1 : -1);
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputConnection(sphere->GetOutputPort());
  clip->SetClipFunction(plane);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(clip->GetOutputPort());
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(triangles->GetOutputPort());
  clean->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->DeepCopy(clean->GetOutput()->GetPoints());
  mesh->SetPoints(points);
  mesh->SetPolys(clean->GetOutput()->GetPolys());
  return mesh;
}

}  // namespace marginloops
