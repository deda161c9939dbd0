#include "TGuideVTK.h"

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>

TGuideVTK::TGuideVTK(vtkRenderer* renderer) : TImplantVTK(renderer) {}

TGuideVTK::~TGuideVTK() = default;

bool TGuideVTK::GetSupport(double end[3], double axis[3], double& height, double& radius) {
  vtkPolyData* mesh = GetPolyData();
  if (!mesh || mesh->GetNumberOfPoints() == 0 || !GetActor()) return false;
  double b[6];
  mesh->GetBounds(b);
  const double centre[4] = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2, 1};
  const double axisObject[4] = {0, 0, 1, 0};
  double centreWorld[4], axisWorld[4];
  vtkMatrix4x4* placement = GetActor()->GetMatrix();
  placement->MultiplyPoint(centre, centreWorld);
  placement->MultiplyPoint(axisObject, axisWorld);
  const double length =
      std::sqrt(axisWorld[0] * axisWorld[0] + axisWorld[1] * axisWorld[1] + axisWorld[2] * axisWorld[2]);
  if (!(length > 0) || !std::isfinite(length)) return false;
  // A scaled placement stretches the height with the axis.
  height = (b[5] - b[4]) * length;
  radius = std::max(b[1] - b[0], b[3] - b[2]) / 2;
  for (int i = 0; i < 3; ++i) {
    axis[i] = axisWorld[i] / length;
    end[i] = centreWorld[i] - axis[i] * height / 2;
  }
  return true;
}

void TGuideVTK::SetShellEndPoint(const double point[3]) {
  std::copy(point, point + 3, shellEndPoint);
  hasShellEndPoint = true;
}

bool TGuideVTK::GetShellEndPoint(double point[3]) const {
  if (!hasShellEndPoint) return false;
  std::copy(shellEndPoint, shellEndPoint + 3, point);
  return true;
}
