/*
 * Spreads a front from seed cells over a subsampled grid, in order of arrival time, and traces a
 * path back from where it ended. AddSeed queues the neighbours of a seed; March takes the earliest
 * queued cell from the heap, fixes it and updates its neighbours; TraceBack then follows falling
 * times. Each cell stores its heap slot, so a queued cell can be moved without a search. Mode,
 * limits, target and any distance map must be set before seeding, since costs are read from then
 * on. March discards the heap, so another run needs ResetCells and new seeds.
 */
#include "TFastMarchingGrid.h"

#include "ErrorReporting.h"
#include "TRawData.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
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
  // An oversized grid throws the same exception as a failed allocation, so callers need one
  // handler for both.
  if (nx > kMaxGridCells || ny > kMaxGridCells || nz > kMaxGridCells) throw std::bad_alloc();
  nxy = nx * ny;
  acceptedLimit = nxy * nz;
  if (volume) {
    voxels = volume->GetVoxelBuffer();
    for (int a = 0; a < 3; ++a) volumeDims[a] = volume->GetDims()[a];
    // With a volume, the limit on accepted cells is its full voxel count instead of the number of
    // grid cells.
    acceptedLimit = volume->GetVoxelCount();
  }
  cellCount = static_cast<std::size_t>(nx) * ny * nz;
  // At least one cell is requested, because calloc may return null for size zero and an empty grid
  // would then look like a failed allocation.
  cells.reset(static_cast<StoredCell*>(std::calloc(std::max<std::size_t>(cellCount, 1), sizeof(StoredCell))));
  if (!cells) throw std::bad_alloc();
  EnsureHeap();
}

// XOR with the bits of the largest float maps that time to 0, which is what zeroed memory must
// mean; time 0.0 is stored as 0x7F7FFFFF. A second XOR in DecodeTime undoes it.
std::uint32_t TFastMarchingGrid::EncodeTime(float time) {
  std::uint32_t bits, far;
  std::memcpy(&bits, &time, sizeof bits);
  std::memcpy(&far, &kFarTime, sizeof far);
  return bits ^ far;
}

float TFastMarchingGrid::DecodeTime(std::uint32_t code) {
  std::uint32_t far;
  std::memcpy(&far, &kFarTime, sizeof far);
  code ^= far;
  float time;
  std::memcpy(&time, &code, sizeof time);
  return time;
}

void TFastMarchingGrid::SetState(int x, int y, int z, CellState state) {
  cells[Index(x, y, z)].stateCode = EncodeState(state);
  // Going back to Far doesn't shrink the reached box; only ResetCells empties it.
  if (state == CellState::Far) return;
  const int p[3] = {x, y, z};
  // A negative high corner means that no cell has been reached, so the first one sets both
  // corners. Cells (4,5,6) and then (2,7,6) give the box (2,5,6) to (4,7,6).
  if (reachedHigh[0] < 0) {
    for (int a = 0; a < 3; ++a) reachedLow[a] = reachedHigh[a] = p[a];
    return;
  }
  for (int a = 0; a < 3; ++a) {
    reachedLow[a] = std::min(reachedLow[a], p[a]);
    reachedHigh[a] = std::max(reachedHigh[a], p[a]);
  }
}

void TFastMarchingGrid::SetCell(int x, int y, int z, float time, CellState state) {
  SetTime(x, y, z, time);
  SetState(x, y, z, state);
}

bool TFastMarchingGrid::GetReachedBounds(int low[3], int high[3]) const {
  if (reachedHigh[0] < 0) return false;
  for (int a = 0; a < 3; ++a) low[a] = reachedLow[a], high[a] = reachedHigh[a];
  return true;
}

TFastMarchingGrid::~TFastMarchingGrid() = default;

void TFastMarchingGrid::EnsureHeap() {
  // March releases the heap when it ends, so seeding and marching each make sure that one exists.
  if (!heap) heap = std::make_unique<TMarchingHeap>(*this, nx + ny + nz);
}

void TFastMarchingGrid::ResetCells() {
  std::memset(static_cast<void*>(cells.get()), 0, cellCount * sizeof(StoredCell));
  // The low corner needs no reset, since the next reached cell overwrites both.
  reachedHigh[0] = reachedHigh[1] = reachedHigh[2] = -1;
}

double TFastMarchingGrid::Cost(int x, int y, int z) const {
  switch (mode) {
    case CostMode::TissueWindow: {
      if (!voxels) return kOutsideWindowCost;
      // With fxy 2, fz 1 and slices of 512 by 512, cell (3,4,5) reads voxel 6 + 8 * 512 + 5 *
      // 262144 = 1314822.
      const short v = voxels[static_cast<long>(x) * fxy + static_cast<long>(y) * fxy * volumeDims[0] +
                             static_cast<long>(z) * fz * volumeDims[0] * volumeDims[1]];
      // Both window limits count as inside.
      return (v < left || v > right) ? kOutsideWindowCost : 1.0;
    }
    case CostMode::Uniform:
      return 1.0;
    case CostMode::Centeredness: {
      if (!distanceBytes) return 1.0;
      // This map has x running fastest, unlike the cell array, where z does; Index() can't be used
      // for it.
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
  // A seed is fixed at time 0 without passing through the heap, so March doesn't count it as
  // accepted.
  SetCell(x, y, z, 0.0f, CellState::Known);
  for (const auto& d : kFace) {
    const int a = x + d[0], b = y + d[1], c = z + d[2];
    // A neighbour already queued by another seed would get the same time, its own entry cost, and
    // must not enter the heap twice.
    if (!Contains(a, b, c) || StateAt(a, b, c) != CellState::Far) continue;
    const float time = static_cast<float>(Cost(a, b, c));
    SetCell(a, b, c, time, CellState::Trial);
    heap->Push(HeapEntry{time, static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b),
                         static_cast<std::uint16_t>(c)});
  }
}

void TFastMarchingGrid::UpdateTime(int x, int y, int z) {
  // Unreached neighbours hold this same largest time, so they can't win the minimum. With a
  // smallest neighbour time of 3 and a cost of 1 the cell gets 4.
  float smallest = kFarTime;
  for (const auto& d : kFace) {
    const int a = x + d[0], b = y + d[1], c = z + d[2];
    if (Contains(a, b, c)) smallest = std::min(smallest, TimeAt(a, b, c));
  }
  SetTime(x, y, z, static_cast<float>(static_cast<double>(smallest) + Cost(x, y, z)));
}

int TFastMarchingGrid::March() {
  acceptedCount = 0;
  EnsureHeap();
  // If nothing is accepted the coordinates stay at -1, and TraceBack then returns no points.
  lastAccepted[0] = lastAccepted[1] = lastAccepted[2] = -1;
  int result = kExhausted;
  HeapEntry top;
  while (heap->PopMin(top)) {
    const int x = top.x, y = top.y, z = top.z;
    // Marked Known before the tests below, so a cell that stops the march at a limit is Known but
    // neither counted nor made the last accepted one.
    SetState(x, y, z, CellState::Known);
    const float time = TimeAt(x, y, z);
    const bool isTarget = x == target[0] && y == target[1] && z == target[2];
    if (time > timeLimit || acceptedCount > acceptedLimit || Cost(x, y, z) > costLimit || isTarget) {
      // The target takes precedence: reaching it counts as success even if the same cell exceeds a
      // limit.
      if (isTarget) {
        ++acceptedCount;
        lastAccepted[0] = x, lastAccepted[1] = y, lastAccepted[2] = z;
        lastAcceptedTime = time;
        result = kTargetReached;
      } else {
        result = kStoppedAtLimit;
      }
      break;
    }
    ++acceptedCount;
    lastAccepted[0] = x, lastAccepted[1] = y, lastAccepted[2] = z;
    lastAcceptedTime = time;
    for (const auto& d : kFace) {
      const int a = x + d[0], b = y + d[1], c = z + d[2];
      if (!Contains(a, b, c)) continue;
      const CellState state = StateAt(a, b, c);
      if (state == CellState::Known) continue;
      UpdateTime(a, b, c);
      const float updated = TimeAt(a, b, c);
      if (state == CellState::Trial) {
        const int slot = HeapIndexAt(a, b, c);
        heap->At(slot).key = updated;
        // Neighbour times only fall during a march, so a queued cell can only move towards the top
        // of the heap.
        heap->SiftUp(slot);
      } else {
        SetState(a, b, c, CellState::Trial);
        heap->Push(HeapEntry{updated, static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b),
                             static_cast<std::uint16_t>(c)});
      }
    }
  }
  heap.reset();
  return result;
}

// The arrays must have room for kMaxTracePoints entries, as no size is passed in.
void TFastMarchingGrid::TraceBack(int* xs, int* ys, int* zs, int& count, int step) {
  count = 0;
  if (lastAccepted[0] < 0) return;
  step = std::max(1, step);
  int x = lastAccepted[0], y = lastAccepted[1], z = lastAccepted[2];
  xs[0] = x, ys[0] = y, zs[0] = z;
  count = 1;
  float f = TimeAt(x, y, z);
  long moves = 1;
  for (;;) {
    int best[3] = {-1, -1, -1};
    for (int a = std::max(0, x - 1); a <= std::min(nx - 1, x + 1); ++a) {
      for (int b = std::max(0, y - 1); b <= std::min(ny - 1, y + 1); ++b) {
        for (int c = std::max(0, z - 1); c <= std::min(nz - 1, z + 1); ++c) {
          if (a == x && b == y && c == z) continue;
          if (StateAt(a, b, c) != CellState::Known) continue;
          const float t = TimeAt(a, b, c);
          // Accepting only strictly smaller times makes each move go downhill, so the walk can't
          // circle and ends at a cell with no earlier Known neighbour, such as a seed.
          if (!(t < f)) continue;
          f = t;
          best[0] = a, best[1] = b, best[2] = c;
        }
      }
    }
    if (best[0] < 0) return;
    x = best[0], y = best[1], z = best[2];
    ++moves;
    // The starting cell counts as move 1. With step 3 the cells after 2, 5 and 8 moves are
    // written, so the end of the path may be left out.
    if (moves % step != 0) continue;
    if (count >= kMaxTracePoints) {
      CatchException(QCoreApplication::translate("TVesselSegmentator", "Not Enough memory - Centerline too long."));
      // The points written so far stay valid, with count at kMaxTracePoints.
      return;
    }
    xs[count] = x, ys[count] = y, zs[count] = z;
    ++count;
  }
}
