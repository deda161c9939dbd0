#pragma once
// The benchmarks' CBCT-sized volume: 512 x 512 x 400 voxels of 0.3 mm (256 x 256 x 200 in a
// smoke run), filled on all cores from a value function of the voxel index, with the volume model
// over it when asked.

#include "BenchTiming.h"
#include "PlannerGlobals.h"
#include "TRawData.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace benchvolume {

inline const int kDims[3] = {benchtiming::Sized(512, 256), benchtiming::Sized(512, 256),
                             benchtiming::Sized(400, 200)};
constexpr double kSpacing[3] = {0.3, 0.3, 0.3};

class Volume {
 public:
  using ValueOf = std::function<short(int i, int j, int k)>;

  // windowLevel and windowWidth go to the volume model; withModel false keeps only the voxels.
  Volume(const ValueOf& value, int windowLevel, int windowWidth, bool withModel = true) {
    const std::size_t count = std::size_t(kDims[0]) * kDims[1] * kDims[2];
    voxels.reset(new short[count]);
    // Slices dealt round-robin to one thread per core (std::thread: TBB's headers clash with
    // Qt's macros in files that include both).
    const int threads = int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
      workers.emplace_back([&, t] {
        for (int k = t; k < kDims[2]; k += threads) {
          short* slice = voxels.get() + std::size_t(k) * kDims[0] * kDims[1];
          for (int j = 0; j < kDims[1]; ++j)
            for (int i = 0; i < kDims[0]; ++i) slice[j * kDims[0] + i] = value(i, j, k);
        }
      });
    }
    for (std::thread& worker : workers) worker.join();
    if (!withModel) return;
    positions.assign(3 * kDims[2], 0.0);
    for (int k = 0; k < kDims[2]; ++k) positions[2 * kDims[2] + k] = k * kSpacing[2];
    model = std::make_unique<TRawData>(voxels.get(), kDims, kSpacing, orientation, positions.data(),
                                       windowLevel, windowWidth);
  }

  short* Voxels() const { return voxels.get(); }
  TRawData* Model() const { return model.get(); }

 private:
  std::unique_ptr<short[]> voxels;
  std::vector<double> positions;
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::unique_ptr<TRawData> model;
};

}  // namespace benchvolume
