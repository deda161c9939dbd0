/*
 * Carves a swept tool into a voxel volume and smooths masked voxels, on the processor or, where
 * compiled in, on the device. Both processor routines copy the doubles to a float buffer, change
 * that in parallel over z and copy it back at the end, so a refusal comes before the caller's
 * volume is touched. Milling first prepares the path entries and sorts them into slabs; smoothing
 * alternates passes over the values with growth of its mask. The entry points check the grid, log
 * its size and hand both versions to RunOnDeviceOrProcessor.
 */
#include "xMillingKernels.h"

#include "xCudaValidate.h"
#include "xGpuFallback.h"
#include "xGpuLogCallback.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Sizes of 0 pass: milling an empty grid changes nothing and reports true.
bool ValidGrid(const int dims[3]) { return dims && dims[0] >= 0 && dims[1] >= 0 && dims[2] >= 0; }

// The cast on the first factor makes the whole product 64 bit; 2048 * 2048 * 2048 would overflow
// an int.
std::int64_t VoxelCount(const int dims[3]) {
  return static_cast<std::int64_t>(dims[0]) * dims[1] * dims[2];
}

void ToFloat(const double* volume, std::vector<float>& out, std::int64_t n) {
  out.resize(static_cast<size_t>(n));
  tbb::parallel_for(std::int64_t(0), n, [&](std::int64_t i) { out[size_t(i)] = static_cast<float>(volume[i]); });
}

void ToDouble(const std::vector<float>& values, double* volume) {
  tbb::parallel_for(std::int64_t(0), static_cast<std::int64_t>(values.size()),
                    [&](std::int64_t i) { volume[i] = values[size_t(i)]; });
}

// One path entry, prepared: its tip, direction, unit direction and voxel box [lo, hi).
struct ToolEntry {
  float P[3], D[3], u[3];
  float DD;
  int lo[3], hi[3];
};

// For the ball, R is the sphere's radius and neither c nor hh is read.
struct ToolShape {
  bool ball;
  float R, c;
  double hh;  // half the height
};

// Reduces the voxel to two numbers: rho, its distance from the tool's axis, and a, its depth
// behind the tip against u (0 at the tip, positive into the body). The rest is a flat profile in
// rho and a. For a ball with R = 2, the axis point at depth 4 gives t = 2 and a distance of 0, so
// it lies on the surface.
inline float ToolDistance(const ToolShape& shape, const ToolEntry& e, const float V[3]) {
  const float d[3] = {V[0] - e.P[0], V[1] - e.P[1], V[2] - e.P[2]};
  // s counts in lengths of D, so D need not be a unit vector: D = (0, 0, 2) and d = (1, 0, 4) give
  // s = 2 and r = (1, 0, 0).
  const float s = (e.D[0] * d[0] + e.D[1] * d[1] + e.D[2] * d[2]) / e.DD;
  const float r[3] = {d[0] - s * e.D[0], d[1] - s * e.D[1], d[2] - s * e.D[2]};
  const float rho = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  const float a = -(d[0] * e.u[0] + d[1] * e.u[1] + d[2] * e.u[2]);
  if (shape.ball) {
    const float t = a - shape.R;
    return std::sqrt(rho * rho + t * t) - shape.R;
  }
  // g is the distance from the tool's middle plane, which folds both ends onto one: with hh = 5,
  // depths 0 and 10 both give g = 5.
  const float g = static_cast<float>(std::fabs(static_cast<double>(a) - shape.hh));
  // Level with the straight wall. Inside, the nearer of wall and end decides, which is the larger
  // negative number: R = 3, hh = 5, c = 0.5, rho = 1 and g = 4 give max(-2, -1) = -1.
  if (static_cast<double>(g) <= shape.hh - shape.c)
    return rho >= shape.R ? rho - shape.R : std::max(rho - shape.R, static_cast<float>(g - shape.hh));
  // Beyond both straight parts the surface is the rim's arc of radius c, centred at (R - c, hh -
  // c). With R = hh = 3 and c = 1, the point rho = g = 3 gets sqrt(2) - 1 = 0.41 and stays
  // outside, though it touches both the wall and the end plane.
  if (!(rho <= shape.R - shape.c)) {
    const float x = rho - (shape.R - shape.c);
    const float y = static_cast<float>(g - (shape.hh - shape.c));
    return std::sqrt(x * x + y * y) - shape.c;
  }
  return std::max(rho - shape.R, static_cast<float>(g - shape.hh));
}

// The entries that touch the volume, with their boxes; entries without direction or with the tip
// outside the volume are left out.
std::vector<ToolEntry> PrepareEntries(const float* positions, const float* directions, int count, const int dims[3],
                                      const double origin[3], const double spacing[3], int extent) {
  std::vector<ToolEntry> entries;
  // A negative count would become a huge size here; the loop below already treats it as an empty
  // path.
  entries.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    ToolEntry e{};
    bool inside = true;
    for (int a = 0; a < 3; ++a) {
      e.P[a] = positions[3 * i + a];
      e.D[a] = directions[3 * i + a];
    }
    e.DD = e.D[0] * e.D[0] + e.D[1] * e.D[1] + e.D[2] * e.D[2];
    // Both the unit direction and ToolDistance divide by this length. The negated test drops a NaN
    // direction as well.
    if (!(e.DD > 0.f)) continue;
    const float length = std::sqrt(e.DD);
    for (int a = 0; a < 3; ++a) {
      e.u[a] = e.D[a] / length;
      const double voxel = (static_cast<double>(e.P[a]) - origin[a]) / spacing[a];
      // Written as negations so that a NaN tip also counts as outside, before the cast to int.
      if (!(voxel > -1.0) || !(voxel < static_cast<double>(dims[a]))) {
        inside = false;
        break;
      }
      const int c = static_cast<int>(voxel);  // toward zero: half a voxel below still maps to 0
      // With c = 10, extent = 4 and 64 voxels on the axis, lo is 6 and hi is 16, so voxels 6 to 15
      // are visited.
      e.lo[a] = std::max(c - extent, 0);
      // Up to c + extent + 1: the tool reaches 2 R = up to extent + 1 voxels from a tip that lies
      // anywhere inside its voxel, on either side (a box ending at c + extent - 1 would cut the
      // far cap off a tool whose body lies on the upper side).
      e.hi[a] = std::min(c + extent + 2, dims[a]);
      if (e.hi[a] - e.lo[a] <= 0) inside = false;
    }
    if (inside) entries.push_back(e);
  }
  return entries;
}

constexpr int kSlab = 4;  // z slices per parallel work item

}  // namespace

bool ApplyMillingToolCpu(float radius, float height, float cornerRadius, const float* positions,
                         const float* directions, int count, double* volume, const int dims[3],
                         const double origin[3], const double spacing[3]) {
  if (!volume || !ValidGrid(dims) || !origin || !spacing || (count > 0 && (!positions || !directions)))
    return false;
  const std::int64_t n = VoxelCount(dims);
  std::vector<float> values;
  ToFloat(volume, values, n);
  const double smallest = std::min({spacing[0], spacing[1], spacing[2]});
  // The finest axis sets the reach for all three, so coarser axes get a larger box than they need
  // but never a smaller one. Radius 3 at spacing 0.5 gives 12; a radius under half the smallest
  // spacing gives 0, and then no entry is prepared.
  const int extent = smallest > 0 ? static_cast<int>(2.0 * radius / smallest) : 0;
  const ToolShape shape{height == 0.f, radius, cornerRadius, static_cast<double>(height) / 2.0};
  const std::vector<ToolEntry> entries =
      n > 0 && extent > 0 ? PrepareEntries(positions, directions, count, dims, origin, spacing, extent)
                          : std::vector<ToolEntry>();

  // Each slab of z slices applies every entry whose box reaches into it, so no two tasks write
  // the same voxel; the minimum makes the order of the entries irrelevant.
  const int slabs = (dims[2] + kSlab - 1) / kSlab;
  std::vector<std::vector<int>> bySlab(static_cast<size_t>(std::max(slabs, 0)));
  // hi is exclusive, hence the - 1: a box of slices 6 to 15 (hi = 16) goes to slabs 1 to 3, not to
  // slab 4, which may not exist.
  for (size_t i = 0; i < entries.size(); ++i)
    for (int s = entries[i].lo[2] / kSlab; s <= (entries[i].hi[2] - 1) / kSlab; ++s)
      bySlab[size_t(s)].push_back(static_cast<int>(i));
  const std::int64_t sy = dims[0], sz = static_cast<std::int64_t>(dims[0]) * dims[1];
  tbb::parallel_for(0, slabs, [&](int s) {
    const int z0 = s * kSlab, z1 = std::min(z0 + kSlab, dims[2]);
    for (const int index : bySlab[size_t(s)]) {
      const ToolEntry& e = entries[size_t(index)];
      // The box is clipped to this slab; its other slices are handled by the tasks of their own
      // slabs.
      for (int k = std::max(e.lo[2], z0); k < std::min(e.hi[2], z1); ++k)
        for (int j = e.lo[1]; j < e.hi[1]; ++j) {
          float* row = values.data() + k * sz + j * sy;
          for (int i = e.lo[0]; i < e.hi[0]; ++i) {
            const float V[3] = {static_cast<float>(i * spacing[0] + origin[0]),
                                static_cast<float>(j * spacing[1] + origin[1]),
                                static_cast<float>(k * spacing[2] + origin[2])};
            const float f = ToolDistance(shape, e, V);
            // A NaN distance compares false and leaves the voxel as it was.
            if (f < row[i]) row[i] = f;
          }
        }
    }
  });
  ToDouble(values, volume);
  return true;
}

namespace {

struct Offset {
  int dx, dy, dz;
  double weight;
};

// Lists the offsets within radius, 33 for radius 2 and 123 for radius 3. The weight falls from 2
// at the centre to 1 at distance 3; unweighted, each offset counts 1.
std::vector<Offset> BallOffsets(int radius, bool weighted) {
  std::vector<Offset> offsets;
  for (int dz = -radius; dz <= radius; ++dz)
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) {
        const int d2 = dx * dx + dy * dy + dz * dz;
        if (d2 > radius * radius) continue;
        const float w = weighted ? 2.0f + std::sqrt(static_cast<float>(d2)) / -3.0f : 1.0f;
        offsets.push_back({dx, dy, dz, static_cast<double>(w)});
      }
  return offsets;
}

// One comparison tests both ends, as a negative c turns into a very large unsigned number. dim
// must be at least 1: with 0, every c would pass.
inline bool Inside(int c, int dim) { return static_cast<unsigned>(c) <= static_cast<unsigned>(dim - 1); }

}  // namespace

bool SmoothVolumeCpu(double* volume, const std::uint8_t* mask, const int dims[3], int passes, int growthPasses) {
  if (!ValidGrid(dims)) return false;
  const std::int64_t n = VoxelCount(dims);
  if (passes > 0 && n == 0) return false;  // as the device: an empty launch fails
  if (n > 0 && (!volume || !mask)) return false;
  std::vector<float> values;
  ToFloat(volume, values, n);
  std::vector<std::uint8_t> live(mask, mask + n), grownFrom;
  std::vector<float> before;
  // Built on the first call and only read afterwards, so concurrent calls can share both lists.
  static const std::vector<Offset> smooth = BallOffsets(3, true);
  static const std::vector<Offset> fill = BallOffsets(2, false);
  const std::int64_t sy = dims[0], sz = static_cast<std::int64_t>(dims[0]) * dims[1];
  // Voxels 3 or more from every face see the whole ball: their sums run over fixed index steps
  // without bounds tests, in the same order and so to the same values as at the faces.
  std::vector<std::int64_t> steps;
  // Added up in the same order as wsum below, so a whole ball is divided by the same number on
  // either path.
  double interiorWeight = 0.0;
  for (const Offset& o : smooth) {
    steps.push_back(o.dx + o.dy * sy + o.dz * sz);
    interiorWeight += o.weight;
  }
  // The 3 is the radius of the smooth ball and must change with it, or the steps would read
  // outside the grid. An axis of 7 voxels has one inner position, 3.
  const auto inner = [](int c, int dim) { return c >= 3 && c < dim - 3; };
  for (int p = 0; p < passes; ++p) {
    before = values;
    tbb::parallel_for(0, dims[2], [&](int k) {
      for (int j = 0; j < dims[1]; ++j)
        for (int i = 0; i < dims[0]; ++i) {
          const std::int64_t t = i + j * sy + k * sz;
          if (!live[size_t(t)]) continue;
          double sum = 0.0, wsum = 0.0;
          if (inner(i, dims[0]) && inner(j, dims[1]) && inner(k, dims[2])) {
            const float* centre = before.data() + t;
            // fma rounds once where a separate product and sum may round twice; both paths use it
            // so that their sums agree.
            for (size_t q = 0; q < steps.size(); ++q) sum = std::fma(smooth[q].weight, static_cast<double>(centre[steps[q]]), sum);
            // The minimum lets a voxel only fall: a value of 0.2 stays under a mean of 0.5 and
            // becomes -0.1 under a mean of -0.1.
            values[size_t(t)] = static_cast<float>(std::min(sum / interiorWeight, static_cast<double>(values[size_t(t)])));
            continue;
          }
          // Near a face part of the ball is missing; dividing by the weight actually found keeps
          // the absent voxels from counting as zeros.
          for (const Offset& o : smooth) {
            if (!Inside(i + o.dx, dims[0]) || !Inside(j + o.dy, dims[1]) || !Inside(k + o.dz, dims[2])) continue;
            sum = std::fma(o.weight, static_cast<double>(before[size_t(t + o.dx + o.dy * sy + o.dz * sz)]), sum);
            wsum += o.weight;
          }
          if (wsum == 0.0) continue;
          values[size_t(t)] = static_cast<float>(std::min(sum / wsum, static_cast<double>(values[size_t(t)])));
        }
    });
    // Voxels gained here are first smoothed in the next pass, so growth after the last pass has no
    // effect on the values.
    if (p < growthPasses) {
      // Growth reads this copy: marks set during the sweep would otherwise spread further than 2
      // voxels, and slices would read bytes that other threads are writing.
      grownFrom = live;
      // Rows (j, k) holding a mark: a row with none within the ball's reach gains nothing.
      std::vector<std::uint8_t> rowMarked(size_t(dims[1]) * size_t(dims[2]), 0);
      tbb::parallel_for(0, dims[2], [&](int k) {
        for (int j = 0; j < dims[1]; ++j) {
          const std::uint8_t* row = grownFrom.data() + j * sy + k * sz;
          rowMarked[size_t(j + k * dims[1])] = std::any_of(row, row + dims[0], [](std::uint8_t b) { return b != 0; });
        }
      });
      // Offsets with dx = 0 are enough: whenever (dx, dy, dz) lies in the ball, so does (0, dy,
      // dz), so no row in reach is missed.
      const auto nearMark = [&](int j, int k) {
        for (const Offset& o : fill)
          if (o.dx == 0 && Inside(j + o.dy, dims[1]) && Inside(k + o.dz, dims[2]) &&
              rowMarked[size_t(j + o.dy + (k + o.dz) * dims[1])])
            return true;
        return false;
      };
      // Each slice writes only its own bytes: it looks back at the marks of its neighbourhood.
      tbb::parallel_for(0, dims[2], [&](int k) {
        for (int j = 0; j < dims[1]; ++j) {
          if (!nearMark(j, k)) continue;
          for (int i = 0; i < dims[0]; ++i) {
            const std::int64_t t = i + j * sy + k * sz;
            if (live[size_t(t)]) continue;
            for (const Offset& o : fill) {
              if (!Inside(i + o.dx, dims[0]) || !Inside(j + o.dy, dims[1]) || !Inside(k + o.dz, dims[2])) continue;
              if (grownFrom[size_t(t + o.dx + o.dy * sy + o.dz * sz)]) {
                live[size_t(t)] = 1;
                break;
              }
            }
          }
        }
      });
    }
  }
  ToDouble(values, volume);
  return true;
}

namespace {

void Log(const std::string& line) { CUDA::LogCallback(QString::fromStdString(line)); }

}  // namespace

bool ApplyMillingTool(float radius, float height, float cornerRadius, const float* positions, const int* /*reserved*/,
                      const float* directions, int count, double* volume, const int dims[3], const double origin[3],
                      const double spacing[3], double /*reservedValue*/) {
  // Comes first because the size line multiplies the dimensions.
  if (!ValidGrid(dims)) return false;
  Log("ApplyMillingTool::Size::" + std::to_string(VoxelCount(dims)) + "::" + std::to_string(count));
  // Stays empty in a build without CUDA, which sends the call to the processor.
  std::function<bool()> device;
#ifdef VL_WITH_CUDA
  device = [&] {
    return CUDA::ApplyMillingToolDevice(radius, height, cornerRadius, positions, directions, count, volume, dims,
                                        origin, spacing);
  };
#endif
  return RunOnDeviceOrProcessor("ApplyMillingTool", CUDA::DeviceUsable(), device, [&] {
    return ApplyMillingToolCpu(radius, height, cornerRadius, positions, directions, count, volume, dims, origin,
                               spacing);
  });
}

bool SmoothVolume(double* volume, const std::uint8_t* mask, const int dims[3], int passes, int growthPasses) {
  if (!ValidGrid(dims)) return false;
  Log("SmoothVolume::Size::" + std::to_string(VoxelCount(dims)));
  std::function<bool()> device;
#ifdef VL_WITH_CUDA
  device = [&] { return CUDA::SmoothVolumeDevice(volume, mask, dims, passes, growthPasses); };
#endif
  // The processor version can still refuse, for a null mask or for passes on an empty grid; that
  // is logged as Refused and returned as false.
  return RunOnDeviceOrProcessor("SmoothVolume", CUDA::DeviceUsable(), device,
                                [&] { return SmoothVolumeCpu(volume, mask, dims, passes, growthPasses); });
}

// The finding of the document's device check: the routines launch nothing before it said yes.
bool CUDA::DeviceUsable() {
#ifdef VL_WITH_CUDA
  return CUDA::LastValidation();
#else
  return false;
#endif
}
