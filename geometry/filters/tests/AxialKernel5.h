#pragma once
// The 13-point axial kernel (centre, face neighbours, the voxels two steps along the axes) laid
// out as the 125 weights of a 5 x 5 x 5 kernel (x fastest), as vtkImageConvolve takes it.

#include <vector>

inline std::vector<double> AxialKernel5(double centre, double near, double far, double divisor) {
  std::vector<double> k(125, 0.0);
  auto at = [&](int x, int y, int z) -> double& { return k[size_t((z + 2) * 25 + (y + 2) * 5 + (x + 2))]; };
  at(0, 0, 0) = centre / divisor;
  for (int s : {-1, 1}) at(s, 0, 0) = at(0, s, 0) = at(0, 0, s) = near / divisor;
  for (int s : {-2, 2}) at(s, 0, 0) = at(0, s, 0) = at(0, 0, s) = far / divisor;
  return k;
}
