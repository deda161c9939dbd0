#pragma once
// A prepared tooth of our own for the margin tests: a surface of revolution about z with a root
// wall (radius 5) that meets a flat shoulder at the margin crease (radius 5, z = 0), a tapered
// stump wall above the shoulder's inner corner and a flat cap; open at the root.  The crease is
// one ring of kRing vertices, so its closed form is the circle of radius kMarginRadius.

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <array>
#include <cmath>
#include <vector>

namespace shoulderdie {

constexpr int kRing = 120;
constexpr double kMarginRadius = 5.0;

// The (radius, z) profile from the root up; kMarginRow is the crease.
inline const std::vector<std::array<double, 2>>& Profile() {
  static const std::vector<std::array<double, 2>> profile{
      {5, -3},   {5, -2.5},  {5, -2},   {5, -1.5},  {5, -1},   {5, -0.75}, {5, -0.5}, {5, -0.25},
      {5, 0},    {4.75, 0},  {4.5, 0},  {4.25, 0},  {4, 0},    {3.97, 0.25}, {3.94, 0.5}, {3.9, 1},
      {3.8, 1.5}, {3.7, 2},  {3.6, 2.5}, {3.5, 3},  {3.4, 3.5}, {3.3, 4},  {2.5, 4},  {1.5, 4},
      {0.5, 4}};
  return profile;
}
constexpr int kMarginRow = 8;

inline vtkIdType RingVertex(int row, int k) { return static_cast<vtkIdType>(row) * kRing + (k % kRing); }

// The die; with a scale other than 1 the whole shape is scaled about the origin.
inline vtkSmartPointer<vtkPolyData> Die(double scale = 1.0) {
  const auto& profile = Profile();
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  for (const auto& rz : profile)
    for (int k = 0; k < kRing; ++k) {
      const double a = 2 * M_PI * k / kRing;
      points->InsertNextPoint(scale * rz[0] * std::cos(a), scale * rz[0] * std::sin(a), scale * rz[1]);
    }
  const vtkIdType apex = points->InsertNextPoint(0, 0, scale * profile.back()[1]);
  vtkNew<vtkCellArray> polys;
  const int rows = static_cast<int>(profile.size());
  for (int row = 0; row + 1 < rows; ++row)
    for (int k = 0; k < kRing; ++k) {
      const vtkIdType a = RingVertex(row, k), b = RingVertex(row, k + 1), c = RingVertex(row + 1, k + 1),
                      d = RingVertex(row + 1, k);
      const vtkIdType t1[3] = {a, b, c};
      const vtkIdType t2[3] = {a, c, d};
      polys->InsertNextCell(3, t1);
      polys->InsertNextCell(3, t2);
    }
  for (int k = 0; k < kRing; ++k) {
    const vtkIdType t[3] = {RingVertex(rows - 1, k), RingVertex(rows - 1, k + 1), apex};
    polys->InsertNextCell(3, t);
  }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(polys);
  return mesh;
}

}  // namespace shoulderdie
