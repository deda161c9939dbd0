#pragma once
// Volume labels filled with sampled fields for the volume-label tests.

#include "xVolumeLabel.h"

#include <vtkImageData.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

namespace volumefixtures {

// n^3 voxels of the given spacing centred on the origin, value r - |p| (positive inside a ball
// of radius r).
inline std::unique_ptr<xVolumeLabel> SphereLabel(int n, double spacing, double r, const QString& name = "volume",
                                                 int kind = 25, int id = 1) {
  auto label = std::make_unique<xVolumeLabel>(name, kind, id);
  const int dims[3] = {n, n, n};
  const double step[3] = {spacing, spacing, spacing};
  const double half = 0.5 * (n - 1) * spacing;
  const double origin[3] = {-half, -half, -half};
  label->SetGrid(dims, step, origin);
  double* values = label->GetVolumeValues();
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const double x = origin[0] + i * spacing, y = origin[1] + j * spacing, z = origin[2] + k * spacing;
        values[i + n * (j + n * k)] = r - std::sqrt(x * x + y * y + z * z);
      }
  return label;
}

// Random values in -1..1 (a field where every voxel differs, so any stray write shows).
inline void FillRandom(xVolumeLabel& label, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  double* values = label.GetVolumeValues();
  for (vtkIdType i = 0; i < label.GetVoxelCount(); ++i) values[i] = value(random);
}

inline std::vector<double> Values(const xVolumeLabel& label) {
  const double* values = label.GetVolumeValues();
  return std::vector<double>(values, values + label.GetVoxelCount());
}

}  // namespace volumefixtures
