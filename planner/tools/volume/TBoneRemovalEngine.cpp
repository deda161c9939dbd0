// VTK's SMP tools (TBB) come before any Qt header: Qt's keyword macros break TBB's headers.
#include <vtkSMPTools.h>

#include "TBoneRemovalEngine.h"

#include "TRawData.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Limits instead of wrapping: 40000 becomes 32767, not a negative number.
short ClampToShort(int value) {
  return static_cast<short>(std::clamp(value, int(std::numeric_limits<short>::min()),
                                       int(std::numeric_limits<short>::max())));
}

}  // namespace

TBoneRemovalEngine::TBoneRemovalEngine(TRawData* volume_, unsigned char* mask_, int left_, int right_,
                                       const int strides_[3])
    : volume(volume_), left(left_), right(right_) {
  for (int a = 0; a < 3; ++a) {
    // A stride below 1 counts as 1, which keeps the divisions by it valid.
    strides[a] = std::max(1, strides_[a]);
    dims[a] = volume ? volume->GetDims()[a] : 0;
  }
  voxels = volume ? volume->GetVoxelBuffer() : nullptr;
  // Without voxels the grid is empty, so seeds fail the bounds test and voxels is not read.
  if (!voxels) dims[0] = dims[1] = dims[2] = 0;
  // Integer division drops a partial block: 5 voxels at stride 2 give 2 cells, which cover voxels
  // 0 to 3.
  nx = dims[0] / strides[0];
  ny = dims[1] / strides[1];
  nz = dims[2] / strides[2];
  // The stack keeps 16-bit coordinates: a larger grid cannot be grown.
  constexpr int kMaxCells = std::numeric_limits<std::int16_t>::max();
  if (nx > kMaxCells || ny > kMaxCells || nz > kMaxCells) throw std::bad_alloc();
  sliceCells = static_cast<long>(nx) * ny;
  const std::size_t cells = static_cast<std::size_t>(sliceCells) * nz;
  if (mask_) {
    mask = mask_;
  } else {
    ownMask.reset(new unsigned char[std::max<std::size_t>(cells, 1)]);
    mask = ownMask.get();
  }
  // A mask handed in by the caller is cleared as well, so its earlier contents do not count as
  // visited cells.
  std::memset(mask, 0, cells);
  // Only a starting capacity; push_back extends the stack when a region needs more.
  stack.reserve(static_cast<std::size_t>(std::max(1, nz * nx)));
  box[0] = 0, box[1] = nx, box[2] = 0, box[3] = ny, box[4] = 0, box[5] = nz;
}

TBoneRemovalEngine::~TBoneRemovalEngine() = default;

bool TBoneRemovalEngine::Reset(int left_, int right_, const int strides_[3]) {
  for (int a = 0; a < 3; ++a) {
    // The strides fix the grid and the mask's size, so other strides need another engine. They get
    // the constructor's lower limit of 1 before the comparison, and nothing has been changed when
    // this returns false.
    if (std::max(1, strides_[a]) != strides[a]) return false;
  }
  std::memset(mask, 0, static_cast<std::size_t>(sliceCells) * nz);
  stack.clear();
  seedCount = 0;
  std::fill(std::begin(regionSizes), std::end(regionSizes), 0);
  box[0] = 0, box[1] = nx, box[2] = 0, box[3] = ny, box[4] = 0, box[5] = nz;
  left = left_;
  right = right_;
  return true;
}

void TBoneRemovalEngine::SetBox(const int requested[6]) {
  // A clipping box reaching past the volume must not let the growth index past the mask.
  const int limits[3] = {nx, ny, nz};
  for (int a = 0; a < 3; ++a) {
    box[2 * a] = std::clamp(requested[2 * a], 0, limits[a]);
    box[2 * a + 1] = std::clamp(requested[2 * a + 1], 0, limits[a]);
  }
}

void TBoneRemovalEngine::AddSeed(int x, int y, int z) {
  // Counted before the checks, so a seed outside the grid still becomes the current one, with no
  // cells of its own.
  ++seedCount;
  if (seedCount > kMaxSeeds) return;
  // Division truncates toward zero: voxel -1 at stride 2 would land in cell 0, so negatives are
  // refused first.
  if (x < 0 || y < 0 || z < 0) return;
  const int i = x / strides[0], j = y / strides[1], k = z / strides[2];
  if (i >= nx || j >= ny || k >= nz) return;
  VisitCell(i, j, k);
}

bool TBoneRemovalEngine::IsVoxelMarked(int x, int y, int z) const {
  if (x < 0 || y < 0 || z < 0) return false;
  const int i = x / strides[0], j = y / strides[1], k = z / strides[2];
  if (i >= nx || j >= ny || k >= nz) return false;
  return mask[CellIndex(i, j, k)] > kRejected;
}

// Tests one cell for seeding and growth alike. The indices are not checked here: AddSeed compares
// them with the grid, Grow with the box.
void TBoneRemovalEngine::VisitCell(int i, int j, int k) {
  unsigned char& cell = mask[CellIndex(i, j, k)];
  if (cell != kNotVisited) return;
  // Cell indices are scaled back to voxels: with strides of 2 and 100 voxels per row, cell (3, 1,
  // 0) reads voxel 6 + 200 = 206.
  const short v = voxels[static_cast<long>(i) * strides[0] + static_cast<long>(j) * strides[1] * dims[0] +
                         static_cast<long>(k) * strides[2] * dims[0] * dims[1]];
  if (v < left || v > right) {
    cell = kRejected;
    return;
  }
  stack.push_back(Entry{static_cast<std::int16_t>(i), static_cast<std::int16_t>(j), static_cast<std::int16_t>(k)});
  // Marked when pushed, not when popped, so a cell enters the stack once even if several
  // neighbours reach it.
  cell = kGrown;
  if (seedCount >= 1 && seedCount <= kMaxSeeds) ++regionSizes[seedCount - 1];
}

int TBoneRemovalEngine::Grow() {
  const int current = std::clamp(seedCount, 1, kMaxSeeds) - 1;
  // The count restarts here, so the seed's own cell, counted when it was added, is not part of the
  // result.
  regionSizes[current] = 0;
  while (!stack.empty()) {
    const Entry e = stack.back();
    stack.pop_back();
    const int i = e.x, j = e.y, k = e.z;
    // Each step tests only the bound it moves toward, which is enough for a cell that already lies
    // inside the box.
    if (i + 1 < box[1]) VisitCell(i + 1, j, k);
    if (i > box[0]) VisitCell(i - 1, j, k);
    if (j + 1 < box[3]) VisitCell(i, j + 1, k);
    if (j > box[2]) VisitCell(i, j - 1, k);
    if (k + 1 < box[5]) VisitCell(i, j, k + 1);
    if (k > box[4]) VisitCell(i, j, k - 1);
  }
  return regionSizes[current];
}

template <class IsSource>
void TBoneRemovalEngine::ForEachInteriorSource(const std::vector<unsigned char>& copy, IsSource isSource,
                                               unsigned char value) {
  // Below three cells along an axis there is no interior cell to act as a source.
  if (nx < 3 || ny < 3 || nz < 3) return;
  // A pass reads the copy and writes only the source's own slice: slices run in parallel.
  vtkSMPTools::For(1, nz - 1, [&](vtkIdType kBegin, vtkIdType kEnd) {
    for (vtkIdType k = kBegin; k < kEnd; ++k) {
      const long slice = k * sliceCells;
      for (int j = 1; j < ny - 1; ++j) {
        const unsigned char* row = copy.data() + slice + static_cast<long>(j) * nx;
        unsigned char* live = mask + slice + static_cast<long>(j) * nx;
        for (int i = 1; i < nx - 1; ++i) {
          // Reading the copy keeps a cell written in this pass from becoming a source in it, so
          // one pass moves the region's edge by one cell. The source is off the slice's border, so
          // its eight neighbours exist.
          if (!isSource(row[i])) continue;
          unsigned char* above = live + i - nx;
          unsigned char* below = live + i + nx;
          above[-1] = above[0] = above[1] = value;
          live[i - 1] = live[i + 1] = value;
          below[-1] = below[0] = below[1] = value;
        }
      }
    }
  });
}

void TBoneRemovalEngine::DilateInPlane() {
  const std::vector<unsigned char> copy(mask, mask + static_cast<std::size_t>(sliceCells) * nz);
  // Grown cells next to another source turn into kDilated too; both states count as marked for
  // removal.
  ForEachInteriorSource(copy, [](unsigned char v) { return v > kRejected; }, kDilated);
}

void TBoneRemovalEngine::ErodeInPlane() {
  const std::vector<unsigned char> copy(mask, mask + static_cast<std::size_t>(sliceCells) * nz);
  // Here the unmarked cells are the sources: a region cell stays only if none of its eight
  // in-slice neighbours is an unmarked interior cell.
  ForEachInteriorSource(copy, [](unsigned char v) { return v <= kRejected; }, kNotVisited);
}

void TBoneRemovalEngine::InvertMask() {
  const std::size_t cells = static_cast<std::size_t>(sliceCells) * nz;
  // Opens the marked cells for another growth and blocks all others, so that growth cannot leave
  // the old region.
  for (std::size_t c = 0; c < cells; ++c) mask[c] = mask[c] > kRejected ? kNotVisited : kRejected;
}

void TBoneRemovalEngine::ApplyToVolume() {
  if (!voxels || !volume) return;
  const short empty = ClampToShort(volume->GetScalarLow());
  // Ending at the last whole block also keeps x / stride below nx, and likewise for y and z, so
  // the mask lookups stay in range.
  const int xEnd = nx * strides[0], yEnd = ny * strides[1], zEnd = nz * strides[2];
  const long voxelSlice = static_cast<long>(dims[0]) * dims[1];
  // Threads share out the voxel slices and only read the mask, so no two of them write the same
  // voxel.
  vtkSMPTools::For(0, zEnd, [&](vtkIdType zBegin, vtkIdType zStop) {
    for (vtkIdType z = zBegin; z < zStop; ++z) {
      const unsigned char* cellSlice = mask + (z / strides[2]) * sliceCells;
      for (int y = 0; y < yEnd; ++y) {
        const unsigned char* cellRow = cellSlice + static_cast<long>(y / strides[1]) * nx;
        short* row = voxels + z * voxelSlice + static_cast<long>(y) * dims[0];
        for (int x = 0; x < xEnd; ++x) {
          if (cellRow[x / strides[0]] > kRejected) row[x] = empty;
        }
      }
    }
  });
  volume->BuildImageData(1, nullptr);
}
