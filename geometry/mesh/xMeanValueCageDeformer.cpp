/*
 * Deforms mesh points by a cage in two phases. The constructor turns the cage's triangles into one
 * row of mean-value weights per affected mesh point, and Apply multiplies those rows by the
 * displaced cage vertices. The rows belong to the shapes at construction: Apply reuses them
 * without looking at the triangles again, so a cage with other vertices or triangles needs a new
 * deformer. Both phases spread the rows over threads.
 */
#include "xMeanValueCageDeformer.h"

#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPointSet.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kEpsilon = 1e-9;

// Mean-value coordinates of x with respect to a closed triangle mesh (Ju, Schaefer and Warren),
// written into w (one entry per cage vertex, summing to 1).  d and u are the caller's scratch
// (one distance and one unit vector per cage vertex), kept across the points of a chunk.
void MeanValueCoordinates(const double x[3], const std::vector<std::array<double, 3>>& vertices,
                          const std::vector<std::array<vtkIdType, 3>>& triangles, std::vector<double>& d,
                          std::vector<std::array<double, 3>>& u, double* w) {
  const size_t n = vertices.size();
  for (size_t j = 0; j < n; ++j) {
    for (int k = 0; k < 3; ++k) u[j][k] = vertices[j][k] - x[k];
    d[j] = vtkMath::Norm(u[j].data());
    // On a cage vertex the direction has no length to divide by, so that vertex takes the whole
    // weight and the point follows it exactly.
    if (d[j] < kEpsilon) {
      std::fill(w, w + n, 0.0);
      w[j] = 1.0;
      return;
    }
    for (int k = 0; k < 3; ++k) u[j][k] /= d[j];
  }
  std::fill(w, w + n, 0.0);
  for (const auto& t : triangles) {
    double theta[3], l[3], c[3], s[3];
    for (int i = 0; i < 3; ++i) {
      const auto& a = u[static_cast<size_t>(t[(i + 1) % 3])];
      const auto& b = u[static_cast<size_t>(t[(i + 2) % 3])];
      l[i] = std::sqrt(vtkMath::Distance2BetweenPoints(a.data(), b.data()));
      // The chord between two unit vectors gives the angle seen from x: a chord of 1.414 gives 90
      // degrees. The min keeps rounding from pushing asin past 1 and returning NaN.
      theta[i] = 2.0 * std::asin(std::min(1.0, l[i] / 2.0));
    }
    const double h = (theta[0] + theta[1] + theta[2]) / 2.0;
    // Each sine once per triangle: they dominate the cost of a weight row.
    const double sinTheta[3] = {std::sin(theta[0]), std::sin(theta[1]), std::sin(theta[2])};
    // Seen from inside the triangle the three angles add up to a full turn, so h reaches pi: at
    // the centre of an equilateral triangle they are 120 degrees each. The weights gathered from
    // earlier triangles are then thrown away.
    if (vtkMath::Pi() - h < kEpsilon) {
      // x lies inside this triangle: its barycentric weights.
      std::fill(w, w + n, 0.0);
      double sum = 0.0;
      for (int i = 0; i < 3; ++i) {
        const double wi = sinTheta[i] * d[static_cast<size_t>(t[(i + 2) % 3])] *
                          d[static_cast<size_t>(t[(i + 1) % 3])];
        w[t[i]] = wi;
        sum += wi;
      }
      for (int i = 0; i < 3; ++i) w[t[i]] /= sum;
      return;
    }
    const double det = vtkMath::Determinant3x3(u[static_cast<size_t>(t[0])].data(),
                                               u[static_cast<size_t>(t[1])].data(),
                                               u[static_cast<size_t>(t[2])].data());
    // x in the plane of the triangle's directions: the triangle adds nothing (and its sines would
    // divide by zero).
    if (std::fabs(det) < kEpsilon) continue;
    // The sign tells which way round the triangle is seen from x, so triangles facing opposite
    // ways contribute with opposite signs. The cage must therefore be wound consistently;
    // reversing all of it negates the weights and their sum alike, and the division at the end
    // cancels that.
    const double sign = det > 0.0 ? 1.0 : -1.0;
    const double sinH = std::sin(h);
    bool coplanar = false;
    for (int i = 0; i < 3; ++i) {
      c[i] = 2.0 * sinH * std::sin(h - theta[i]) / (sinTheta[(i + 1) % 3] * sinTheta[(i + 2) % 3]) - 1.0;
      // Rounding can carry the cosine past one; the clamped value keeps the weight finite.
      c[i] = std::clamp(c[i], -1.0, 1.0);
      s[i] = sign * std::sqrt(1.0 - c[i] * c[i]);
      coplanar = coplanar || std::fabs(s[i]) <= kEpsilon;
    }
    if (coplanar) {
      continue;  // x in the plane of this triangle but outside it: no contribution
    }
    for (int i = 0; i < 3; ++i) {
      const int ip = (i + 1) % 3, im = (i + 2) % 3;
      // For x at the centre of a regular octahedron the angles are 90 degrees, c is 0 and s is 1
      // or -1, so a triangle adds 1.571 / d in size to each corner. Four triangles meet at a
      // vertex, and after normalising each of the six vertices holds 1/6.
      w[t[i]] += (theta[i] - c[ip] * theta[im] - c[im] * theta[ip]) /
                 (d[static_cast<size_t>(t[i])] * sinTheta[ip] * s[im]);
    }
  }
  double sum = 0.0;
  for (size_t j = 0; j < n; ++j) sum += w[j];
  // A sum near zero is left alone rather than blown up.
  if (std::fabs(sum) >= kEpsilon) {
    for (size_t j = 0; j < n; ++j) w[j] /= sum;
  }
}

}  // namespace

// Keeps both meshes as plain pointers without taking a reference, so they must outlive the
// deformer. A missing mesh, cage or point set leaves it without rows.
MeanValueCageDeformer::MeanValueCageDeformer(vtkPointSet* mesh_, vtkPolyData* cage_)
    : mesh(mesh_), cage(cage_) {
  if (!mesh || !cage || !mesh->GetPoints() || !cage->GetPoints()) {
    return;
  }
  cageCount = cage->GetNumberOfPoints();
  std::vector<std::array<double, 3>> vertices(static_cast<size_t>(cageCount));
  for (vtkIdType j = 0; j < cageCount; ++j) cage->GetPoint(j, vertices[static_cast<size_t>(j)].data());
  std::vector<std::array<vtkIdType, 3>> triangles;
  vtkNew<vtkIdList> cell;
  for (vtkIdType c = 0; cage->GetPolys() && c < cage->GetPolys()->GetNumberOfCells(); ++c) {
    cage->GetPolys()->GetCellAtId(c, cell);
    // Cage polygons with more corners are skipped, so the cage has to be triangulated beforehand
    // for its whole surface to count.
    if (cell->GetNumberOfIds() == 3) triangles.push_back({cell->GetId(0), cell->GetId(1), cell->GetId(2)});
  }
  // An array of another type than float, or of the wrong length, counts as absent, and the whole
  // mesh then follows the cage with weight 1.
  auto* weights = vtkFloatArray::SafeDownCast(mesh->GetPointData()->GetArray("Weights"));
  if (weights && weights->GetNumberOfTuples() != mesh->GetNumberOfPoints()) {
    weights = nullptr;
  }
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    const float wi = weights ? weights->GetValue(i) : 1.f;
    // Points of weight zero get no row, which saves cageCount doubles for each and leaves them
    // untouched by Apply.
    if (wi > 0.f) {
      rowPoint.push_back(i);
      rowWeight.push_back(weights ? wi : 1.f);
    }
  }
  if (!weights) {
    rowWeight.assign(rowPoint.size(), 1.f);
  }
  coordinates.assign(rowPoint.size() * static_cast<size_t>(cageCount), 0.0);
  // A chunk has its own scratch vectors and a row fills only its own stretch of coordinates, so
  // the threads need no lock.
  vtkSMPTools::For(0, static_cast<vtkIdType>(rowPoint.size()), [&](vtkIdType first, vtkIdType last) {
    std::vector<double> d(vertices.size());
    std::vector<std::array<double, 3>> u(vertices.size());
    for (vtkIdType r = first; r < last; ++r) {
      double x[3];
      mesh->GetPoints()->GetPoint(rowPoint[static_cast<size_t>(r)], x);
      MeanValueCoordinates(x, vertices, triangles, d, u,
                           &coordinates[static_cast<size_t>(r) * static_cast<size_t>(cageCount)]);
    }
  });
}

bool MeanValueCageDeformer::Apply(vtkFloatArray* displacements) {
  // The rows are cageCount entries wide, so a different number of tuples or cage points would pair
  // weights with the wrong vertices. The check comes before anything is moved.
  if (!mesh || !cage || !displacements || displacements->GetNumberOfComponents() != 3 ||
      displacements->GetNumberOfTuples() != cageCount ||
      cage->GetNumberOfPoints() != cageCount) {
    qWarning("MeanValueCageDeformer::Apply: the displacements do not match the cage");
    return false;
  }
  vtkPoints* cagePoints = cage->GetPoints();
  // The moved cage is kept in double precision here, since the cage's own points may round it to
  // float.
  std::vector<double> moved(static_cast<size_t>(3 * cageCount));
  for (vtkIdType j = 0; j < cageCount; ++j) {
    double p[3];
    cagePoints->GetPoint(j, p);
    for (int k = 0; k < 3; ++k) {
      p[k] += displacements->GetTypedComponent(j, k);
      moved[static_cast<size_t>(3 * j + k)] = p[k];
    }
    cagePoints->SetPoint(j, p);
  }
  cagePoints->Modified();
  vtkPoints* points = mesh->GetPoints();
  vtkSMPTools::For(0, static_cast<vtkIdType>(rowPoint.size()), [&](vtkIdType first, vtkIdType last) {
    for (vtkIdType r = first; r < last; ++r) {
      const double* lambda = &coordinates[static_cast<size_t>(r) * static_cast<size_t>(cageCount)];
      double image[3] = {0.0, 0.0, 0.0};
      for (vtkIdType j = 0; j < cageCount; ++j) {
        for (int k = 0; k < 3; ++k) image[k] += lambda[j] * moved[static_cast<size_t>(3 * j + k)];
      }
      const vtkIdType id = rowPoint[static_cast<size_t>(r)];
      const double w = rowWeight[static_cast<size_t>(r)];
      double old[3];
      points->GetPoint(id, old);
      // With weight 0.25, an old coordinate of 0 and an image of 8 give 2. A mesh point appears in
      // one row at most, so no two threads write the same point.
      for (int k = 0; k < 3; ++k) old[k] = (1.0 - w) * old[k] + w * image[k];
      points->SetPoint(id, old);
    }
  });
  points->Modified();
  return true;
}
