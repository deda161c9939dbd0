#pragma once
// Margin loops and patches of our own for the border, shell and stitcher tests: a circle of a
// given point count and open length, a spherical cap or bowl whose rim is such a circle, and a
// closed crown whose top sinks in a dip round its axis.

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

// A closed sphere crown of radius 6 about the origin whose upper half sinks round the z axis by
// dip * exp(-(x^2 + y^2) / 4): its top point lies at 6 - dip, and the top stays a height field.
inline vtkSmartPointer<vtkPolyData> DippedCrown(double dip) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(6.0);
  sphere->SetThetaResolution(64);
  sphere->SetPhiResolution(64);
  sphere->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(sphere->GetOutput());
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    if (p[2] > 0.0) p[2] -= dip * std::exp(-(p[0] * p[0] + p[1] * p[1]) / 4.0);
    mesh->GetPoints()->SetPoint(i, p);
  }
  return mesh;
}

}  // namespace marginloops
