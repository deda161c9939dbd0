#pragma once
// Open surfaces of revolution about the z axis with round rims, for the tests of what grows from
// or moves along a rim: a flat disc, a hemisphere cup and an open tube, float points, triangles
// wound so that their normals point to the side the caller names.

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace rimtest {

// profile: (radius, z) per ring, top first; a first ring of radius 0 is a single apex point.
// around: points per ring.  facing(p) gives the side the normal at p should point to.
inline vtkSmartPointer<vtkPolyData> Revolve(const std::vector<std::pair<double, double>>& profile, int around,
                                            const std::function<void(const double*, double*)>& facing) {
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  std::vector<vtkIdType> ringStart;
  for (const auto& ring : profile) {
    ringStart.push_back(points->GetNumberOfPoints());
    if (ring.first == 0.0) {
      points->InsertNextPoint(0.0, 0.0, ring.second);
      continue;
    }
    for (int i = 0; i < around; ++i) {
      const double a = 2.0 * vtkMath::Pi() * i / around;
      points->InsertNextPoint(ring.first * std::cos(a), ring.first * std::sin(a), ring.second);
    }
  }
  std::vector<std::vector<vtkIdType>> triangles;
  for (size_t k = 0; k + 1 < profile.size(); ++k) {
    const bool apex = profile[k].first == 0.0;
    for (int i = 0; i < around; ++i) {
      const int j = (i + 1) % around;
      const vtkIdType b0 = ringStart[k + 1] + i, b1 = ringStart[k + 1] + j;
      if (apex) {
        triangles.push_back({ringStart[k], b0, b1});
        continue;
      }
      const vtkIdType a0 = ringStart[k] + i, a1 = ringStart[k] + j;
      triangles.push_back({a0, b0, b1});
      triangles.push_back({a0, b1, a1});
    }
  }
  // Turn every triangle when the first one faces away from the named side.
  double p0[3], p1[3], p2[3], n[3], want[3];
  points->GetPoint(triangles[0][0], p0);
  points->GetPoint(triangles[0][1], p1);
  points->GetPoint(triangles[0][2], p2);
  double u[3], v[3], c[3];
  for (int k = 0; k < 3; ++k) {
    u[k] = p1[k] - p0[k];
    v[k] = p2[k] - p0[k];
    c[k] = (p0[k] + p1[k] + p2[k]) / 3.0;
  }
  vtkMath::Cross(u, v, n);
  facing(c, want);
  const bool turn = vtkMath::Dot(n, want) < 0.0;
  vtkNew<vtkCellArray> polys;
  for (auto& t : triangles) {
    if (turn) std::swap(t[1], t[2]);
    polys->InsertNextCell(3, t.data());
  }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(polys);
  return mesh;
}

// A flat disc in z = 0 of radius r, rings rings, normals +z.
inline vtkSmartPointer<vtkPolyData> Disc(double r, int around, int rings) {
  std::vector<std::pair<double, double>> profile{{0.0, 0.0}};
  for (int k = 1; k <= rings; ++k) profile.push_back({r * k / rings, 0.0});
  return Revolve(profile, around, [](const double*, double* n) { n[0] = 0, n[1] = 0, n[2] = 1; });
}

// The upper half of a sphere of radius r about the origin, its rim the equator, normals out.
inline vtkSmartPointer<vtkPolyData> Cup(double r, int around, int rings) {
  std::vector<std::pair<double, double>> profile{{0.0, r}};
  for (int k = 1; k <= rings; ++k) {
    const double polar = 0.5 * vtkMath::Pi() * k / rings;
    profile.push_back({r * std::sin(polar), r * std::cos(polar)});
  }
  return Revolve(profile, around, [](const double* p, double* n) { n[0] = p[0], n[1] = p[1], n[2] = p[2]; });
}

// The wall of a cylinder of radius r from z = 0 up to height, open at both ends, normals out.
inline vtkSmartPointer<vtkPolyData> Tube(double r, double height, int around, int rows) {
  std::vector<std::pair<double, double>> profile;
  for (int k = rows; k >= 0; --k) profile.push_back({r, height * k / rows});
  return Revolve(profile, around, [](const double* p, double* n) { n[0] = p[0], n[1] = p[1], n[2] = 0; });
}

}  // namespace rimtest
