#pragma once
// TFastMarchingGrid: the cells of one fast-marching front over a subsampled grid of the volume
// (cell (i, j, k) samples voxel (i * fxy, j * fxy, k * fz), no averaging).
//
// A cell's arrival time is the smallest time among its six face neighbours (unreached ones count
// as the largest float) plus the cost of entering it; the march accepts the trial cell of the
// smallest time until it pops the target or a limit stops it.  TraceBack walks from the last
// accepted cell down the arrival times over the 26 neighbours.
//
// Costs (CostMode): TissueWindow 10000 outside [Left, Right] and 1 inside; Uniform 1;
// Centeredness from a byte map (255: 1e8, else b^6 + 1).
//
// The cells are one flat array, z contiguous per (x, y) column.  Grid dimensions must fit in
// 16 bits (heap entries).  The constructor throws std::bad_alloc when the cells cannot be had.
//
// GUI thread only.
//
// @sa TVesselSegmentator, TMarchingHeap

#include "TMarchingHeap.h"

#include <limits>
#include <memory>
#include <vector>

class TRawData;

enum class CellState : unsigned char { Known = 0, Trial = 1, Far = 2 };

enum class CostMode : int { TissueWindow = 2, Uniform = 3, Centeredness = 4 };

struct MarchCell {
  float time = std::numeric_limits<float>::max();
  int heapIndex = -1;
  CellState state = CellState::Far;
};

class TFastMarchingGrid {
 public:
  static constexpr int kMaxTracePoints = 2000;
  // March results.
  static constexpr int kExhausted = 0;
  static constexpr int kTargetReached = 1;
  static constexpr int kStoppedAtLimit = 2;

  TFastMarchingGrid(int nx, int ny, int nz, int fxy, int fz, int left, int right, TRawData* volume);
  ~TFastMarchingGrid();
  TFastMarchingGrid(const TFastMarchingGrid&) = delete;
  TFastMarchingGrid& operator=(const TFastMarchingGrid&) = delete;

  double Cost(int x, int y, int z) const;
  void AddSeed(int x, int y, int z);
  int March();
  // Writes up to kMaxTracePoints cells into xs, ys, zs and their number into count.
  void TraceBack(int* xs, int* ys, int* zs, int& count, int step);

  MarchCell& Cell(int x, int y, int z) { return cells[Index(x, y, z)]; }
  const MarchCell& Cell(int x, int y, int z) const { return cells[Index(x, y, z)]; }
  bool Contains(int x, int y, int z) const {
    return x >= 0 && y >= 0 && z >= 0 && x < nx && y < ny && z < nz;
  }
  int GetNx() const { return nx; }
  int GetNy() const { return ny; }
  int GetNz() const { return nz; }

  void SetMode(CostMode value) { mode = value; }
  CostMode GetMode() const { return mode; }
  void SetTimeLimit(double value) { timeLimit = value; }
  void SetCostLimit(double value) { costLimit = value; }
  void SetTarget(int x, int y, int z) { target[0] = x, target[1] = y, target[2] = z; }
  const int* GetTarget() const { return target; }
  // The byte map of the Centeredness cost, index z * nx * ny + y * nx + x; not owned.
  void SetDistanceBytes(const unsigned char* bytes) { distanceBytes = bytes; }
  const int* GetLastAccepted() const { return lastAccepted; }
  double GetLastAcceptedTime() const { return lastAcceptedTime; }
  int GetAcceptedCount() const { return acceptedCount; }
  bool HasHeap() const { return heap != nullptr; }
  // Every cell back to the largest time and Far.
  void ResetCells();

 private:
  friend class TMarchingHeap;
  std::size_t Index(int x, int y, int z) const {
    return (static_cast<std::size_t>(x) * ny + static_cast<std::size_t>(y)) * nz + static_cast<std::size_t>(z);
  }
  void EnsureHeap();
  void UpdateTime(int x, int y, int z);

  std::unique_ptr<TMarchingHeap> heap;
  int nxy = 0, nx = 0, ny = 0, nz = 0;
  int fxy = 1, fz = 1;
  int left = 0, right = 0;
  TRawData* volume = nullptr;
  const short* voxels = nullptr;
  int volumeDims[3] = {0, 0, 0};
  CostMode mode = CostMode::TissueWindow;
  const unsigned char* distanceBytes = nullptr;
  int lastAccepted[3] = {-1, -1, -1};
  int target[3] = {-1, -1, -1};
  double timeLimit = std::numeric_limits<double>::max();
  double costLimit = std::numeric_limits<double>::max();
  double lastAcceptedTime = 0.0;
  int acceptedCount = 0;
  int acceptedLimit = 0;
  std::vector<MarchCell> cells;
};
