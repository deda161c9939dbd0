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
// The cells are one flat array, z contiguous per (x, y) column, kept so that a cell that was
// never reached is all zero bytes: the array comes from calloc, whose untouched pages the system
// hands out on first write, so a march that reaches a small part of a large grid costs only
// that part, not a pass over the whole grid.  Grid dimensions must fit in 16 bits (heap
// entries).  The constructor throws std::bad_alloc when the cells cannot be had.
//
// GUI thread only.
//
// @sa TVesselSegmentator, TMarchingHeap

#include "TMarchingHeap.h"

#include <cstdint>
#include <cstdlib>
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

  // The cell's time, heap index and state.
  MarchCell Cell(int x, int y, int z) const {
    const StoredCell& c = cells[Index(x, y, z)];
    return MarchCell{DecodeTime(c.timeCode), c.heapSlot - 1, DecodeState(c.stateCode)};
  }
  void SetCell(int x, int y, int z, float time, CellState state);
  // The box of every cell that has left Far since construction or the last ResetCells; false
  // when there is none.
  bool GetReachedBounds(int low[3], int high[3]) const;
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
  // Zero bytes are a Far cell at the largest time outside the heap.
  struct StoredCell {
    std::uint32_t timeCode;  // the time's bits XOR those of the largest float
    std::int32_t heapSlot;   // heap index + 1
    std::uint8_t stateCode;  // 0 Far, 1 Trial, 2 Known
  };
  struct FreeCells {
    void operator()(StoredCell* cells) const noexcept { std::free(cells); }
  };
  static std::uint32_t EncodeTime(float time);
  static float DecodeTime(std::uint32_t code);
  static CellState DecodeState(std::uint8_t code) {
    return code == 0 ? CellState::Far : (code == 1 ? CellState::Trial : CellState::Known);
  }
  static std::uint8_t EncodeState(CellState state) {
    return state == CellState::Far ? 0 : (state == CellState::Trial ? 1 : 2);
  }
  std::size_t Index(int x, int y, int z) const {
    return (static_cast<std::size_t>(x) * ny + static_cast<std::size_t>(y)) * nz + static_cast<std::size_t>(z);
  }
  float TimeAt(int x, int y, int z) const { return DecodeTime(cells[Index(x, y, z)].timeCode); }
  CellState StateAt(int x, int y, int z) const { return DecodeState(cells[Index(x, y, z)].stateCode); }
  int HeapIndexAt(int x, int y, int z) const { return cells[Index(x, y, z)].heapSlot - 1; }
  void SetHeapIndex(int x, int y, int z, int index) { cells[Index(x, y, z)].heapSlot = index + 1; }
  void SetTime(int x, int y, int z, float time) { cells[Index(x, y, z)].timeCode = EncodeTime(time); }
  void SetState(int x, int y, int z, CellState state);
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
  std::unique_ptr<StoredCell[], FreeCells> cells;
  std::size_t cellCount = 0;
  int reachedLow[3] = {0, 0, 0};
  int reachedHigh[3] = {-1, -1, -1};
};
