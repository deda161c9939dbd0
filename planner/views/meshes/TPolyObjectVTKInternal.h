#pragma once
// Helpers shared by the source files of TPolyObjectVTK (not part of its interface).

#include "TPolyObjectVTK.h"

#include <vtkMath.h>
#include <vtkMatrix4x4.h>

#include <array>
#include <cmath>

namespace polyobject {

constexpr double kTolerance = 1e-6;

// The handler that TPolyObjectVTK::SetRenderRequestHandler installs.
inline TPolyObjectVTK::RenderRequestHandler& RenderRequest() {
  static TPolyObjectVTK::RenderRequestHandler handler;
  return handler;
}

inline bool NormalizeVector(double v[3]) {
  const double length = vtkMath::Norm(v);
  if (!(length > 0) || !std::isfinite(length)) return false;
  for (int i = 0; i < 3; ++i) v[i] /= length;
  return true;
}

inline void MatrixToArray(vtkMatrix4x4* matrix, std::array<double, 16>& out) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out[static_cast<size_t>(4 * r + c)] = matrix->GetElement(r, c);
}

}  // namespace polyobject
