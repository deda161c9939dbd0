#pragma once
// A small generated CBCT volume for the 2D view tests: anisotropic voxels of 0.2 x 0.2 x 0.3 mm
// (one model unit = 0.2 mm, one slice = 1.5 model units), a distinct value per voxel that spans
// the window and beyond it, window width 2000 at level 500.  Installed as the planner's global
// volume for the life of the object.

#include "PlannerGlobals.h"
#include "TRawData.h"

#include <cmath>
#include <memory>
#include <vector>

namespace vltest {

class ViewVolume {
 public:
  static constexpr int kDims[3] = {24, 20, 12};
  static constexpr double kSpacing[3] = {0.2, 0.2, 0.3};
  static constexpr int kWindowWidth = 2000;
  static constexpr int kWindowLevel = 500;

  // Every voxel differs from its neighbours; the range -1000..1969 reaches both window ends.
  static int Value(int i, int j, int k) { return -1000 + 37 * i + 53 * j + 101 * k; }

  ViewVolume() : voxels(static_cast<size_t>(kDims[0]) * kDims[1] * kDims[2]) {
    for (int k = 0; k < kDims[2]; ++k)
      for (int j = 0; j < kDims[1]; ++j)
        for (int i = 0; i < kDims[0]; ++i)
          voxels[i + kDims[0] * (j + kDims[1] * static_cast<size_t>(k))] = static_cast<short>(Value(i, j, k));
    const int dz = kDims[2];
    positions.assign(3 * dz, 0.0);
    for (int k = 0; k < dz; ++k) positions[2 * dz + k] = k * kSpacing[2];
    double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::copy(orientation, orientation + 9, this->orientation);
    volume = std::make_unique<TRawData>(voxels.data(), kDims, kSpacing, this->orientation,
                                        positions.data(), kWindowLevel, kWindowWidth);
    volume->SetWindow(kWindowWidth, kWindowLevel);
    xRawDataGlobal = volume.get();
  }
  ~ViewVolume() { xRawDataGlobal = nullptr; }
  ViewVolume(const ViewVolume&) = delete;
  ViewVolume& operator=(const ViewVolume&) = delete;

  TRawData* Get() const { return volume.get(); }

  // Model coordinates of a voxel, written out: index * spacing / minSpacing.
  static void Model(int i, int j, int k, double out[3]) {
    out[0] = i * 0.2 / 0.2;
    out[1] = j * 0.2 / 0.2;
    out[2] = k * 0.3 / 0.2;
  }
  // The voxel a model point rounds to, or false outside the volume.
  static bool VoxelOf(const double model[3], int index[3]) {
    const double step[3] = {1.0, 1.0, 1.5};
    for (int a = 0; a < 3; ++a) {
      index[a] = static_cast<int>(std::floor(model[a] / step[a] + 0.5));
      if (index[a] < 0 || index[a] >= kDims[a]) return false;
    }
    return true;
  }
  // The displayed grey of a value, written out.
  static int Grey(int value) {
    const double g = std::round((value - (kWindowLevel - kWindowWidth / 2.0)) * 255.0 / kWindowWidth);
    return static_cast<int>(g < 0 ? 0 : (g > 255 ? 255 : g));
  }

 private:
  std::vector<short> voxels;
  std::vector<double> positions;
  double orientation[9];
  std::unique_ptr<TRawData> volume;
};

}  // namespace vltest
