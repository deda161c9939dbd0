#pragma once
// An abutment shrink over a capsule: the signed distance volume (double, negative inside) of the
// capsule of radius kRadius around the x axis from -kHalf to kHalf, sampled at kSpacing over a box
// kMargin beyond it, put into the shrink's ShrinkVolume; the exact distance is kept for judging.
// Its lower boundary is the ring of the capsule at x = kMarginX (BottomBoundaryEdges), and its
// cut volume the distance kMarginX - x on the same grid, so that the cut surface at level l is
// the plane x = kMarginX - l.

#include "xAbutmentShrink.h"

#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>

namespace capsule {

constexpr double kRadius = 3.0;
constexpr double kHalf = 4.0;
constexpr double kSpacing = 0.25;
constexpr double kMargin = 1.5;
constexpr double kMarginX = 2.0;
constexpr int kBoundaryPoints = 120;

// Signed distance of p to the capsule (negative inside).
inline double Distance(const double p[3]) {
  const double x = std::clamp(p[0], -kHalf, kHalf);
  return std::sqrt((p[0] - x) * (p[0] - x) + p[1] * p[1] + p[2] * p[2]) - kRadius;
}

inline void FillVolume(vtkImageData* image) {
  const double ex = kHalf + kRadius + kMargin, er = kRadius + kMargin;
  const int nx = int(std::lround(2 * ex / kSpacing)) + 1, nr = int(std::lround(2 * er / kSpacing)) + 1;
  image->SetOrigin(-ex, -er, -er);
  image->SetSpacing(kSpacing, kSpacing, kSpacing);
  image->SetDimensions(nx, nr, nr);
  vtkNew<vtkDoubleArray> values;
  values->SetNumberOfComponents(1);
  values->SetNumberOfTuples(vtkIdType(nx) * nr * nr);
  for (vtkIdType h = 0; h < values->GetNumberOfTuples(); ++h) {
    double p[3];
    image->GetPoint(h, p);
    values->SetValue(h, Distance(p));
  }
  image->GetPointData()->SetScalars(values);
}

// The ring of radius kRadius at x = kMarginX as one closed polyline.
inline void FillBottomBoundary(vtkPolyData* boundary) {
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> lines;
  lines->InsertNextCell(kBoundaryPoints + 1);
  for (int i = 0; i < kBoundaryPoints; ++i) {
    const double a = 2 * 3.141592653589793 * i / kBoundaryPoints;
    points->InsertNextPoint(kMarginX, kRadius * std::cos(a), kRadius * std::sin(a));
    lines->InsertCellPoint(i);
  }
  lines->InsertCellPoint(0);
  boundary->Initialize();
  boundary->SetPoints(points);
  boundary->SetLines(lines);
}

// The cut volume on the grid of FillVolume: kMarginX - x.
inline void FillCutVolume(vtkImageData* image) {
  FillVolume(image);
  vtkDataArray* values = image->GetPointData()->GetScalars();
  for (vtkIdType h = 0; h < values->GetNumberOfTuples(); ++h) {
    double p[3];
    image->GetPoint(h, p);
    values->SetComponent(h, 0, kMarginX - p[0]);
  }
}

}  // namespace capsule
