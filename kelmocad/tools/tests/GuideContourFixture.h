#pragma once
// The contour generation's test scene: a ball volume standing in for the undercut, moved along x,
// and a ring of contour points on its cap in world coordinates.

#include "xVolumeLabel.h"

#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <memory>

namespace guidetest {

inline constexpr double kShift = 10.0;  // the target lies moved along x, so the contour is mapped back

// A ball of radius 6 about the origin of its frame, placed kShift along x.
inline std::shared_ptr<xVolumeLabel> MakeBall(int id) {
  auto ball = std::make_shared<xVolumeLabel>(QStringLiteral("Undercut"), 25, id);
  const int dims[3] = {33, 33, 33};
  const double spacing[3] = {0.5, 0.5, 0.5}, origin[3] = {-8, -8, -8};
  ball->SetGrid(dims, spacing, origin);
  double* v = ball->GetVolumeValues();
  for (int z = 0; z < 33; ++z)
    for (int y = 0; y < 33; ++y)
      for (int x = 0; x < 33; ++x) {
        const double p[3] = {-8 + 0.5 * x, -8 + 0.5 * y, -8 + 0.5 * z};
        v[(z * 33 + y) * 33 + x] = 6.0 - std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
      }
  auto matrix = vtkSmartPointer<vtkMatrix4x4>::New();
  matrix->SetElement(0, 3, kShift);
  ball->SetTransform(matrix);
  ball->UpdatePipeline();
  return ball;
}

// n points on the ring 35 degrees from the ball's top, in world coordinates.
inline vtkSmartPointer<vtkPoints> Ring(int n) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  const double polar = 35.0 * M_PI / 180.0;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    points->InsertNextPoint(kShift + 6 * std::sin(polar) * std::cos(a), 6 * std::sin(polar) * std::sin(a),
                            6 * std::cos(polar));
  }
  return points;
}

}  // namespace guidetest
