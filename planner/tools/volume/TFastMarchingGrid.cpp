#include "TFastMarchingGrid.h"

#include "ErrorReporting.h"
#include "TRawData.h"

#include <QCoreApplication>

#include <algorithm>
#include <new>

namespace {

constexpr float kFarTime = std::numeric_limits<float>::max();
constexpr int kMaxGridCells = 65535;  // heap entries keep 16-bit coordinates
constexpr double kOutsideWindowCost = 10000.0;
constexpr double kWallCost = 1.0e8;

// The face neighbours in the order the march visits them: x-1, x+1, y-1, y+1, z-1, z+1.
constexpr int kFace[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};

}  // namespace

TFastMarchingGrid::TFastMarchingGrid(int nx_, int ny_, int nz_, int fxy_, int fz_, int left_, int right_,
                                     TRawData* volume_)
    : nx(std::max(0, nx_)), ny(std::max(0, ny_)), nz(std::max(0, nz_)), fxy(fxy_), fz(fz_), left(left_),
      right(right_), volume(volume_) {
  if (nx > kMaxGridCells || ny > kMaxGridCells || nz > kMaxGridCells) throw std::bad_alloc();
  nxy = nx * ny;
  acceptedLimit = nxy * nz;
  if (volume) {
    voxels = volume->GetVoxelBuffer();
    for (int a = 0; a < 3; ++a) volumeDims[a] = volume->GetDims()[a];
    acceptedLimit = volume->GetVoxelCount();
  }
  cells.resize(static_cast<std::size_t>(nx) * ny * nz);
  EnsureHeap();
}

TFastMarchingGrid::~TFastMarchingGrid() = default;

void TFastMarchingGrid::EnsureHeap() {
  if (!heap) heap = std::make_unique<TMarchingHeap>(*this, nx + ny + nz);
}

void TFastMarchingGrid::ResetCells() { std::fill(cells.begin(), cells.end(), MarchCell{}); }

double TFastMarchingGrid::Cost(int x, int y, int z) const {
  switch (mode) {
    case CostMode::TissueWindow: {
      if (!voxels) return kOutsideWindowCost;
      const short v = voxels[static_cast<long>(x) * fxy + static_cast<long>(y) * fxy * volumeDims[0] +
                             static_cast<long>(z) * fz * volumeDims[0] * volumeDims[1]];
      return (v < left || v > right) ? kOutsideWindowCost : 1.0;
    }
    case CostMode::Uniform:
      return 1.0;
    case CostMode::Centeredness: {
      if (!distanceBytes) return 1.0;
      const int b = distanceBytes[static_cast<std::size_t>(z) * nxy + static_cast<std::size_t>(y) * nx + x];
      if (b == 255) return kWallCost;
      return static_cast<double>(b * b * b * b * b * b + 1);
    }
  }
  return 1.0;
}

void TFastMarchingGrid::AddSeed(int x, int y, int z) {
  if (!Contains(x, y, z)) return;
  EnsureHeap();
  MarchCell& seed = Cell(x, y, z);
  seed.time = 0.0f;
  seed.state = CellState::Known;
  for (const auto& d : kFace) {
    const int a = x + d[0], b = y + d[1], c = z + d[2];
    if (!Contains(a, b, c)) continue;
    MarchCell& n = Cell(a, b, c);
    if (n.state != CellState::Far) continue;
    n.time = static_cast<float>(Cost(a, b, c));
    n.state = CellState::Trial;
    heap->Push(HeapEntry{n.time, static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b),
                         static_cast<std::uint16_t>(c)});
  }
}

void TFastMarchingGrid::UpdateTime(int x, int y, int z) {
  float smallest = kFarTime;
  for (const auto& d : kFace) {
    const int a = x + d[0], b = y + d[1], c = z + d[2];
    if (Contains(a, b, c)) smallest = std::min(smallest, Cell(a, b, c).time);
  }
  Cell(x, y, z).time = static_cast<float>(static_cast<double>(smallest) + Cost(x, y, z));
}

int TFastMarchingGrid::March() {
  acceptedCount = 0;
  EnsureHeap();
  lastAccepted[0] = lastAccepted[1] = lastAccepted[2] = -1;
  int result = kExhausted;
  HeapEntry top;
  while (heap->PopMin(top)) {
    const int x = top.x, y = top.y, z = top.z;
    MarchCell& cell = Cell(x, y, z);
    cell.state = CellState::Known;
    const bool isTarget = x == target[0] && y == target[1] && z == target[2];
    if (cell.time > timeLimit || acceptedCount > acceptedLimit || Cost(x, y, z) > costLimit || isTarget) {
      if (isTarget) {
        ++acceptedCount;
        lastAccepted[0] = x, lastAccepted[1] = y, lastAccepted[2] = z;
        lastAcceptedTime = cell.time;
        result = kTargetReached;
      } else {
        result = kStoppedAtLimit;
      }
      break;
    }
    ++acceptedCount;
    lastAccepted[0] = x, lastAccepted[1] = y, lastAccepted[2] = z;
    lastAcceptedTime = cell.time;
    for (const auto& d : kFace) {
      const int a = x + d[0], b = y + d[1], c = z + d[2];
      if (!Contains(a, b, c)) continue;
      MarchCell& n = Cell(a, b, c);
      if (n.state == CellState::Known) continue;
      UpdateTime(a, b, c);
      if (n.state == CellState::Trial) {
        heap->At(n.heapIndex).key = n.time;
        heap->SiftUp(n.heapIndex);
      } else {
        n.state = CellState::Trial;
        heap->Push(HeapEntry{n.time, static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b),
                             static_cast<std::uint16_t>(c)});
      }
    }
  }
  heap.reset();
  return result;
}

void TFastMarchingGrid::TraceBack(int* xs, int* ys, int* zs, int& count, int step) {
  count = 0;
  if (lastAccepted[0] < 0) return;
  step = std::max(1, step);
  int x = lastAccepted[0], y = lastAccepted[1], z = lastAccepted[2];
  xs[0] = x, ys[0] = y, zs[0] = z;
  count = 1;
  float f = Cell(x, y, z).time;
  long moves = 1;
  for (;;) {
    int best[3] = {-1, -1, -1};
    for (int a = std::max(0, x - 1); a <= std::min(nx - 1, x + 1); ++a) {
      for (int b = std::max(0, y - 1); b <= std::min(ny - 1, y + 1); ++b) {
        for (int c = std::max(0, z - 1); c <= std::min(nz - 1, z + 1); ++c) {
          if (a == x && b == y && c == z) continue;
          const MarchCell& n = Cell(a, b, c);
          if (n.state != CellState::Known || !(n.time < f)) continue;
          f = n.time;
          best[0] = a, best[1] = b, best[2] = c;
        }
      }
    }
    if (best[0] < 0) return;
    x = best[0], y = best[1], z = best[2];
    ++moves;
    if (moves % step != 0) continue;
    if (count >= kMaxTracePoints) {
      CatchException(QCoreApplication::translate("TVesselSegmentator", "Not Enough memory - Centerline too long."));
      return;
    }
    xs[count] = x, ys[count] = y, zs[count] = z;
    ++count;
  }
}
