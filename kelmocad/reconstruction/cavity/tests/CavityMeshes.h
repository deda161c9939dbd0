#pragma once
// Small triangle meshes for the cavity geometry tests: a triangulated sphere, a wavy height field
// (concave valleys for the concavity weights), raw meshes from listed points and triangles, a
// mirror for upper teeth, a walled cavity (with or without a step in its floor), and a prepared
// tooth: the jaw model is a dome-shaped height field (z = 3 - 0.05 r^2 over a 14 mm
// square, 0.25 mm spacing) with a bowl-shaped cavity of depth 1 sunk into its top inside r < 2;
// the cavity surface is the model's triangles within r < 2; the library crown is the same dome
// without the cavity, within r < 4.5.

#include "xBoundaryStitcher.h"
#include "xMeshCleaning.h"
#include "xProjectElements.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace cavitytest {

inline vtkSmartPointer<vtkPolyData> Sphere(double radius, int resolution) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  sphere->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(sphere->GetOutput()->GetPoints());
  mesh->SetPolys(sphere->GetOutput()->GetPolys());
  return mesh;
}

inline vtkSmartPointer<vtkPolyData> RawMesh(const std::vector<std::array<float, 3>>& points,
                                            const std::vector<std::array<vtkIdType, 3>>& triangles) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> xyz;
  xyz->SetDataTypeToFloat();
  for (const auto& p : points) xyz->InsertNextPoint(p[0], p[1], p[2]);
  vtkNew<vtkCellArray> polys;
  for (const auto& t : triangles) polys->InsertNextCell(3, t.data());
  mesh->SetPoints(xyz);
  mesh->SetPolys(polys);
  return mesh;
}

// An n x n grid of unit spacing with z = amplitude * sin(x / 2) * cos(y / 2), counter-clockwise
// seen from +z.
inline vtkSmartPointer<vtkPolyData> WavyGrid(int n, float amplitude) {
  std::vector<std::array<float, 3>> points;
  std::vector<std::array<vtkIdType, 3>> triangles;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      points.push_back({float(i), float(j), amplitude * std::sin(i / 2.0f) * std::cos(j / 2.0f)});
  for (int j = 0; j + 1 < n; ++j)
    for (int i = 0; i + 1 < n; ++i) {
      const vtkIdType a = j * n + i, b = a + 1, c = a + n, d = c + 1;
      triangles.push_back({a, b, d});
      triangles.push_back({a, d, c});
    }
  return RawMesh(points, triangles);
}

constexpr double kCavityRadius = 2.0;

inline double DomeHeight(double x, double y) { return 3.0 - 0.05 * (x * x + y * y); }

inline double CavityDepth(double x, double y) {
  const double r2 = (x * x + y * y) / (kCavityRadius * kCavityRadius);
  return r2 < 1.0 ? (1.0 - r2) * (1.0 - r2) : 0.0;
}

// The grid's triangles whose three corners pass the test, over compacted points.
template <typename Keep, typename Height>
vtkSmartPointer<vtkPolyData> HeightField(double half, double spacing, Keep keep, Height height) {
  const int n = int(std::lround(2 * half / spacing)) + 1;
  vtkNew<vtkPoints> all;
  all->SetDataTypeToFloat();
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const double x = -half + i * spacing, y = -half + j * spacing;
      all->InsertNextPoint(x, y, height(x, y));
    }
  vtkNew<vtkCellArray> polys;
  const auto inside = [&](vtkIdType id) {
    double p[3];
    all->GetPoint(id, p);
    return keep(p[0], p[1]);
  };
  for (int j = 0; j + 1 < n; ++j)
    for (int i = 0; i + 1 < n; ++i) {
      const vtkIdType a = j * n + i, b = a + 1, c = a + n, d = c + 1;
      const vtkIdType t1[3] = {a, b, d}, t2[3] = {a, d, c};
      if (inside(a) && inside(b) && inside(d)) polys->InsertNextCell(3, t1);
      if (inside(a) && inside(d) && inside(c)) polys->InsertNextCell(3, t2);
    }
  vtkNew<vtkPolyData> raw;
  raw->SetPoints(all);
  raw->SetPolys(polys);
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  CleanMesh(raw, mesh, false, false, false, "Mesh Clean");
  return mesh;
}

inline vtkSmartPointer<vtkPolyData> ToothModel() {
  return HeightField(7.0, 0.25, [](double, double) { return true; },
                     [](double x, double y) { return DomeHeight(x, y) - CavityDepth(x, y); });
}

inline vtkSmartPointer<vtkPolyData> CavitySurface() {
  return HeightField(7.0, 0.25, [](double x, double y) { return x * x + y * y < kCavityRadius * kCavityRadius; },
                     [](double x, double y) { return DomeHeight(x, y) - CavityDepth(x, y); });
}

inline vtkSmartPointer<vtkPolyData> LibraryCrown() {
  return HeightField(7.0, 0.25, [](double x, double y) { return x * x + y * y < 4.5 * 4.5; },
                     [](double x, double y) { return DomeHeight(x, y); });
}

// The mesh seen in a mirror across z = 0, its triangles turned so that they face out of the
// mirrored solid as before: an upper tooth made from a lower one.
inline vtkSmartPointer<vtkPolyData> MirroredInZ(vtkPolyData* mesh) {
  auto mirrored = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    points->InsertNextPoint(p[0], p[1], -p[2]);
  }
  vtkNew<vtkCellArray> polys;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetNumberOfPolys(); ++c) {
    mesh->GetCellPoints(c, ids);
    const vtkIdType turned[3] = {ids->GetId(0), ids->GetId(2), ids->GetId(1)};
    polys->InsertNextCell(3, turned);
  }
  mirrored->SetPoints(points);
  mirrored->SetPolys(polys);
  return mirrored;
}

// A prepared cavity with walls: a flat tooth top (z = 3) with a square hole of half width 1.5,
// its floor 1 mm down, or for a step the half x > 0 of the floor half a millimetre higher.  The
// row of grid points beside each wall's foot (and beside the step's) is moved to 0.02 mm from
// it, which leaves the walls 1 to 2 degrees off the vertical, open towards the top.  holeOnly:
// the cavity surface, the triangles inside the walls' tops.
inline vtkSmartPointer<vtkPolyData> WalledCavity(bool holeOnly, bool step) {
  constexpr double kHalf = 1.5;
  const auto box = [](double x, double y) { return std::max(std::abs(x), std::abs(y)); };
  auto mesh = HeightField(
      7.0, 0.25, [&](double x, double y) { return !holeOnly || box(x, y) < kHalf + 0.3; },
      [&](double x, double y) { return box(x, y) > kHalf + 1e-6 ? 3.0 : step && x > 1e-6 ? 2.5 : 2.0; });
  const auto squeezed = [](double c) {
    const double a = std::abs(c);
    return a > kHalf + 0.2 && a < kHalf + 0.3 ? std::copysign(kHalf + 0.02, c) : c;
  };
  vtkPoints* points = mesh->GetPoints();
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    const bool besideStep = step && std::abs(p[0] - 0.25) < 1e-6 && box(p[0], p[1]) < kHalf + 1e-6;
    points->SetPoint(i, besideStep ? 0.02 : squeezed(p[0]), squeezed(p[1]), p[2]);
  }
  return mesh;
}

// The rim of a patch in loop order (no closing repeat).
inline std::vector<Vec3f> RimOf(vtkPolyData* patch) {
  vtkNew<vtkPoints> loop;
  xBoundaryStitcher::LongestRim(patch, loop);
  std::vector<Vec3f> rim;
  for (vtkIdType k = 0; k < loop->GetNumberOfPoints(); ++k) {
    double p[3];
    loop->GetPoint(k, p);
    rim.push_back(Vec3f{float(p[0]), float(p[1]), float(p[2])});
  }
  return rim;
}

}  // namespace cavitytest
