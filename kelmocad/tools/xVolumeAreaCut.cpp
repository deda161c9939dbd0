#include "xVolumeAreaCut.h"

#include "xPolygonOnPlaneFunction.h"

#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkSMPTools.h>

#include <algorithm>
#include <cmath>

void CutVolumeValuesByArea(xPolygonOnPlaneFunction* polygon, vtkImageData* volume, vtkMatrix4x4* toWorld,
                           double factor, bool invert, double* values, double* removed) {
  if (!polygon || !volume || !values) return;
  double spacing[3], origin[3];
  int dims[3];
  volume->GetSpacing(spacing);
  volume->GetOrigin(origin);
  volume->GetDimensions(dims);
  const double margin = 2 * std::sqrt(spacing[0] * spacing[0] + spacing[1] * spacing[1] + spacing[2] * spacing[2]);
  polygon->BuildDistanceImage(margin, std::min({spacing[0], spacing[1], spacing[2]}));

  // Voxel index -> plane frame in one affine map: u = U[0] i + U[1] j + U[2] k + U[3], same for v.
  double frame[16], grid[16], map[16];
  polygon->GetPlaneFrameMatrix(frame);
  const double scale[16] = {spacing[0], 0, 0, origin[0], 0, spacing[1], 0, origin[1],
                            0, 0, spacing[2], origin[2], 0, 0, 0, 1};
  if (toWorld) {
    vtkMatrix4x4::Multiply4x4(toWorld->GetData(), scale, grid);
  } else {
    std::copy(scale, scale + 16, grid);
  }
  vtkMatrix4x4::Multiply4x4(frame, grid, map);
  const double* U = map;
  const double* V = map + 4;

  // A voxel beyond the image lies outside the polygon, at least half the margin away (the image
  // reaches the margin past the polygon's bounds; half of it covers single-precision rounding),
  // and at most as far as the first vertex (a little slack for the same rounding).
  const bool exactKnown = polygon->GetVertexCount() > 0;
  double first[3] = {0, 0, 0};
  if (exactKnown) polygon->GetPolygon()->GetPoint(0, first);
  const double low = 0.5 * margin;
  const double sign = invert ? -1.0 : 1.0;
  const int nx = dims[0], ny = dims[1];
  const vtkIdType rows = vtkIdType(dims[1]) * dims[2];
  vtkSMPTools::For(0, rows, [&](vtkIdType rowBegin, vtkIdType rowEnd) {
    for (vtkIdType row = rowBegin; row < rowEnd; ++row) {
      const double j = double(row % ny), k = double(row / ny);
      const double u0 = U[1] * j + U[2] * k + U[3], v0 = V[1] * j + V[2] * k + V[3];
      double* value = values + row * nx;
      double* piece = removed ? removed + row * nx : nullptr;
      for (int i = 0; i < nx; ++i) {
        const double u = u0 + U[0] * i, v = v0 + V[0] * i;
        double distance = 0;
        if (!polygon->DistanceImageValueInPlane(u, v, distance)) {
          if (exactKnown) {
            const double du = double(float(u)) - first[0], dv = double(float(v)) - first[1];
            const double high = std::sqrt(du * du + dv * dv) * 1.001 + 1e-6;
            // The clamps min(value, a) and min(piece, -a), a = sign * distance * factor, with
            // distance somewhere in [low, high]: each can be left alone when it is at or below the
            // smallest a it could get.
            const double keepBelow = (invert ? -high : low) * factor;
            const double pieceBelow = (invert ? low : -high) * factor;
            if (value[i] <= keepBelow && (!piece || piece[i] <= pieceBelow)) continue;
          }
          distance = polygon->SignedDistanceInPlane(u, v);
        }
        const double a = sign * distance * factor;
        value[i] = std::min(value[i], a);
        if (piece) piece[i] = std::min(piece[i], -a);
      }
    }
  });
}
