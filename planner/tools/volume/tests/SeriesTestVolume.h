#pragma once
// A small CBCT volume for the series export tests: 40 x 32 x 24 voxels of 0.3 x 0.3 x 0.5 mm
// (one model unit = 0.3 mm, one slice = 5/3 model units), a distinct value per voxel, offset
// (-6, 4.5, 10) mm.  Installed as the planner's global volume for the life of the object.

#include "PlannerGlobals.h"
#include "TRawData.h"

#include <memory>
#include <vector>

namespace vltest {

class SeriesVolume {
 public:
  static constexpr int kDims[3] = {40, 32, 24};
  static constexpr double kSpacing[3] = {0.3, 0.3, 0.5};
  static constexpr double kOffset[3] = {-6, 4.5, 10};

  static int Value(int i, int j, int k) { return -1000 + 13 * i + 29 * j + 97 * k + (i * j) % 7; }

  SeriesVolume() : voxels(static_cast<size_t>(kDims[0]) * kDims[1] * kDims[2]) {
    for (int k = 0; k < kDims[2]; ++k)
      for (int j = 0; j < kDims[1]; ++j)
        for (int i = 0; i < kDims[0]; ++i) voxels[Index(i, j, k)] = static_cast<short>(Value(i, j, k));
    const int dz = kDims[2];
    positions.assign(3 * dz, 0.0);
    for (int k = 0; k < dz; ++k) {
      positions[k] = kOffset[0];
      positions[dz + k] = kOffset[1];
      positions[2 * dz + k] = kOffset[2] + k * kSpacing[2];
    }
    double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::copy(identity, identity + 9, orientation);
    volume = std::make_unique<TRawData>(voxels.data(), kDims, kSpacing, orientation, positions.data(), 500, 2000);
    volume->SetOffset(kOffset);
    xRawDataGlobal = volume.get();
  }
  ~SeriesVolume() { xRawDataGlobal = nullptr; }
  SeriesVolume(const SeriesVolume&) = delete;
  SeriesVolume& operator=(const SeriesVolume&) = delete;

  TRawData* Get() const { return volume.get(); }
  const std::vector<short>& Voxels() const { return voxels; }
  static size_t Index(int i, int j, int k) { return i + kDims[0] * (j + kDims[1] * static_cast<size_t>(k)); }

 private:
  std::vector<short> voxels;
  std::vector<double> positions;
  double orientation[9];
  std::unique_ptr<TRawData> volume;
};

}  // namespace vltest
