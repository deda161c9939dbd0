#pragma once
// Generated meshes the benchmarks share, so that each names only the mesh it times, and the VTK
// reference runs that more than one of them is timed against.

#include "BenchTiming.h"

#include <vtkAlgorithm.h>
#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkQuadricDecimation.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <cmath>

namespace benchmeshes {

// A UV sphere from vtkSphereSource: `theta` x `phi` resolution (theta x (phi - 2) x 2 +
// 2 theta triangles), radius 10 at the origin with float points and the source's normals unless
// told otherwise.  Build<T>() gives a deep copy of the source's output as a T (vtkPolyData or a
// subclass of it).
struct SphereMesh {
  SphereMesh(int thetaResolution, int phiResolution) : theta(thetaResolution), phi(phiResolution) {}

  SphereMesh& Radius(double r) {
    radius = r;
    return *this;
  }
  SphereMesh& Centre(double x, double y, double z) {
    centre[0] = x;
    centre[1] = y;
    centre[2] = z;
    return *this;
  }
  // Double-precision points instead of float ones.
  SphereMesh& DoublePoints() {
    doublePoints = true;
    return *this;
  }
  // Drops the point data (the normals) the source writes.
  SphereMesh& WithoutPointData() {
    keepPointData = false;
    return *this;
  }

  template <typename Mesh = vtkPolyData>
  vtkSmartPointer<Mesh> Build() const {
    vtkNew<vtkSphereSource> sphere;
    sphere->SetThetaResolution(theta);
    sphere->SetPhiResolution(phi);
    sphere->SetRadius(radius);
    sphere->SetCenter(centre[0], centre[1], centre[2]);
    sphere->SetOutputPointsPrecision(doublePoints ? vtkAlgorithm::DOUBLE_PRECISION
                                                  : vtkAlgorithm::SINGLE_PRECISION);
    sphere->Update();
    auto mesh = vtkSmartPointer<Mesh>::New();
    mesh->DeepCopy(sphere->GetOutput());
    if (!keepPointData) mesh->GetPointData()->Initialize();
    return mesh;
  }

  int theta;
  int phi;
  double radius = 10;
  double centre[3] = {0, 0, 0};
  bool doublePoints = false;
  bool keepPointData = true;
};

// A UV sphere of radius 20 (resolution x resolution / 2) with bumps of relative height
// `amplitude` and wavelengths 3, 4 and 5 times `scale` along x, y and z: a surface with
// something for a fit to hold on to, or with points that hide behind others.  No point data.
inline vtkSmartPointer<vtkPolyData> BumpySphere(int resolution, double amplitude, double scale = 1.0) {
  auto mesh = SphereMesh(resolution, resolution / 2).Radius(20).WithoutPointData().Build();
  vtkPoints* points = mesh->GetPoints();
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    const double bump =
        1 + amplitude * std::sin(p[0] / (3 * scale)) * std::cos(p[1] / (4 * scale)) * std::sin(p[2] / (5 * scale));
    points->SetPoint(i, p[0] * bump, p[1] * bump, p[2] * bump);
  }
  return mesh;
}

// The reference of a simplification: vtkQuadricDecimation of `mesh` removing the share
// `reduction` of its triangles.  Only Update is timed, as the other side times only its own
// decimation; `triangles` gets the output's triangle count, to check both did the same work.
inline double TimedQuadricDecimation(vtkPolyData* mesh, double reduction, vtkIdType& triangles) {
  vtkNew<vtkQuadricDecimation> decimate;
  decimate->SetInputData(mesh);
  decimate->SetTargetReduction(reduction);
  const auto start = benchtiming::Clock::now();
  decimate->Update();
  const double seconds = benchtiming::Seconds(start, benchtiming::Clock::now());
  triangles = decimate->GetOutput()->GetNumberOfPolys();
  return seconds;
}

// A scan-like surface of grid x grid float points `step` apart, two triangles a square: a height
// field with an arch-shaped ridge of height 8 along y = ridgeY + 0.02 (x - archX)^2 and a ripple.
inline vtkSmartPointer<vtkPolyData> RidgeScan(int grid, double step, double archX, double ridgeY) {
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(vtkIdType(grid) * grid);
  for (int j = 0; j < grid; ++j)
    for (int i = 0; i < grid; ++i) {
      const double x = i * step, y = j * step;
      const double ridge = std::exp(-std::pow(y - ridgeY - 0.02 * (x - archX) * (x - archX), 2) / 20);
      points->SetPoint(vtkIdType(j) * grid + i, x, y, 8 * ridge + 0.3 * std::sin(x) * std::cos(y));
    }
  vtkNew<vtkCellArray> triangles;
  triangles->AllocateExact(2 * vtkIdType(grid - 1) * (grid - 1), 6 * vtkIdType(grid - 1) * (grid - 1));
  for (int j = 0; j + 1 < grid; ++j)
    for (int i = 0; i + 1 < grid; ++i) {
      const vtkIdType a = vtkIdType(j) * grid + i, b = a + 1, c = a + grid, d = c + 1;
      const vtkIdType first[3] = {a, b, d}, second[3] = {a, d, c};
      triangles->InsertNextCell(3, first);
      triangles->InsertNextCell(3, second);
    }
  auto scan = vtkSmartPointer<vtkPolyData>::New();
  scan->SetPoints(points);
  scan->SetPolys(triangles);
  return scan;
}

}  // namespace benchmeshes
