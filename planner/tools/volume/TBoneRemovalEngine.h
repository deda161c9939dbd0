#pragma once
// TBoneRemovalEngine: grows the connected region of voxels whose value lies in a window
// [Left, Right] from a seed voxel, over a byte mask on a subsampled copy of the volume's grid,
// and writes the region back into the volume as its minimum value.
//
// Cell (i, j, k) samples voxel (i * sx, j * sy, k * sz); the mask holds one MaskState per cell
// (index i + j * nx + k * nx * ny).  Growth is a depth-first fill over the six face neighbours
// with an explicit stack (no recursion), limited to the box [x min, x max) x [y min, y max) x
// [z min, z max).  The in-plane dilation and erosion work slice by slice over the eight in-slice
// neighbours; the first and last slice and the border rows and columns are never their sources.
//
// Memory failures (mask, stack, mask copies) come out as std::bad_alloc.  GUI thread only.

#include <cstdint>
#include <memory>
#include <vector>

class TRawData;

class TBoneRemovalEngine {
 public:
  enum MaskState : unsigned char {
    kNotVisited = 0,
    kRejected = 1,  // outside the window, or blocked by InvertMask
    kDilated = 2,
    kGrown = 3
  };
  static constexpr int kMaxSeeds = 20;

  // mask: nx * ny * nz bytes the caller keeps alive, or null for one of the engine's own.
  // strides: sx, sy, sz (1 or 2).
  TBoneRemovalEngine(TRawData* volume, unsigned char* mask, int left, int right, const int strides[3]);
  ~TBoneRemovalEngine();
  TBoneRemovalEngine(const TBoneRemovalEngine&) = delete;
  TBoneRemovalEngine& operator=(const TBoneRemovalEngine&) = delete;

  // False when the strides differ from the engine's; otherwise clears the mask, the stack and the
  // seeds, opens the whole grid and keeps the new window.
  bool Reset(int left, int right, const int strides[3]);
  // Full-resolution voxel indices; the cell is visited when it lies in the grid and no more than
  // kMaxSeeds seeds were added (the box does not limit the seed itself).
  void AddSeed(int x, int y, int z);
  void VisitCell(int i, int j, int k);
  // Expands the stack; the number of cells added for the current seed.
  int Grow();
  // Narrows the cells a growth may enter; every bound is clamped to the grid.
  void SetBox(const int box[6]);
  const int* GetBox() const { return box; }

  void DilateInPlane();
  void ErodeInPlane();
  void InvertMask();
  // Every voxel of a whole block whose cell is above kRejected gets the volume's minimum value;
  // then the volume's image is rebuilt.  Voxels of a partial block at an axis end stay.
  void ApplyToVolume();

  // Whether the cell of a full-resolution voxel is marked for removal; false outside the grid.
  bool IsVoxelMarked(int x, int y, int z) const;
  const unsigned char* GetMask() const { return mask; }
  int GetNx() const { return nx; }
  int GetNy() const { return ny; }
  int GetNz() const { return nz; }
  const int* GetStrides() const { return strides; }
  int GetSeedCount() const { return seedCount; }
  int GetRegionSize(int seed) const { return seed >= 0 && seed < kMaxSeeds ? regionSizes[seed] : 0; }

 private:
  struct Entry {
    std::int16_t x, y, z;
  };
  long CellIndex(int i, int j, int k) const { return i + static_cast<long>(j) * nx + static_cast<long>(k) * sliceCells; }
  // Calls set(neighbour index) for every in-slice neighbour of every interior source cell.
  template <class IsSource>
  void ForEachInteriorSource(const std::vector<unsigned char>& copy, IsSource isSource, unsigned char value);

  TRawData* volume = nullptr;
  short* voxels = nullptr;
  int dims[3] = {0, 0, 0};
  int strides[3] = {1, 1, 1};
  int nx = 0, ny = 0, nz = 0;
  long sliceCells = 0;
  int left = 0, right = 0;
  int box[6] = {0, 0, 0, 0, 0, 0};
  std::vector<Entry> stack;
  unsigned char* mask = nullptr;
  std::unique_ptr<unsigned char[]> ownMask;
  int regionSizes[kMaxSeeds] = {};
  int seedCount = 0;
};
