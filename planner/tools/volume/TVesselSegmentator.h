#pragma once
// TVesselSegmentator: finds a path through a tubular structure of the volume (a nerve canal, a
// vessel) between a start and an end voxel.  Voxels whose value lies in the tissue window
// [Left, Right] are cheap to cross.
//
// ExecuteMarch propagates arrival times on a grid subsampled by fxy in x and y and fz in z from
// the start cell until it pops the end cell, then walks back down the times: the first path,
// one point every 3 cells.  CalculateVesselCenterline then replaces it by a centreline: a
// distance-to-wall map of the reached region, a second march whose cost is low in the middle of
// the structure, a back-track with the `Segmentation`/`Centerline_Step` step, a centring against
// the local radius and a thinning filter.  Path points are full-resolution voxel indices, at
// most 2000, from the start side to the end side.
//
// One object per run.  GUI thread only; every call runs to completion.
//
// @sa TFastMarchingGrid, TPathTrackerToolBox

#include "TFastMarchingGrid.h"

#include <array>
#include <memory>
#include <vector>

class TRawData;

class TVesselSegmentator {
 public:
  static constexpr int kMaxPoints = TFastMarchingGrid::kMaxTracePoints;
  static constexpr int kNoGrid = -1;

  // A grid too large for memory (or for 16-bit cell coordinates) leaves HasMainGrid() false.
  TVesselSegmentator(TRawData* volume, int fxy, int fz, int left, int right);
  ~TVesselSegmentator();
  TVesselSegmentator(const TVesselSegmentator&) = delete;
  TVesselSegmentator& operator=(const TVesselSegmentator&) = delete;

  bool HasMainGrid() const { return mainGrid != nullptr; }
  // Full-resolution voxel indices.  False, and no seed, when the cell lies outside the grid (the
  // last voxel of an odd dimension at factor 2 has no cell).
  bool SetSeed(int x, int y, int z);
  // False, and no target, when the cell lies outside the grid.
  bool SetTarget(const double point[3]);
  // The first march and path: 1 target reached, 2 stopped at a limit, 0 front exhausted (also
  // without a seed or a target in the grid), -1 no main grid.
  int ExecuteMarch(int mode);
  void ComputeMarchedBox();
  void CalculateVesselCenterline();

  // The local width of the structure at p (voxel indices) in millimetres; 0 within 16 voxels of a
  // face or outside the window.
  double LocalRadius(const double p[3]) const;

  bool marched = false;
  int pathCount = 0;
  std::array<int, kMaxPoints> pathX{}, pathY{}, pathZ{};

  const int* GetBoxOrigin() const { return boxOrigin; }
  const int* GetBoxExtent() const { return boxExtent; }
  const int* GetSeedCell() const { return seedCell; }
  int GetTraceStep() const { return traceStep; }
  TFastMarchingGrid* GetMainGrid() const { return mainGrid.get(); }

  // The distance march of the centreline: over a box of bx * by * bz cells whose main-march
  // states are given (x fastest), every Far cell is a wall at time 0 and every Trial cell a
  // source; the Known cells get their face-neighbour distance to the nearest non-Known cell in
  // cells, up to 100.  Exposed for the checks of the distance map.
  static void MarchWallDistance(TFastMarchingGrid& grid, const std::vector<unsigned char>& states);

 private:
  using Points = std::vector<std::array<double, 3>>;
  void CenterPoints(Points& points) const;
  void ThinPoints(Points& points, double filterSize) const;
  double SearchAlong(const double centre[3], const double direction[3], double best, double bestPoint[3]) const;
  bool InWindow(int x, int y, int z) const;

  TRawData* volume = nullptr;
  int left = 0, right = 0;
  std::unique_ptr<TFastMarchingGrid> mainGrid;
  std::unique_ptr<TFastMarchingGrid> centerlineGrid;
  int fxy = 1, fz = 1;
  int nx = 0, ny = 0, nz = 0;
  int seedCell[3] = {-1, -1, -1};
  bool hasSeed = false, hasTarget = false;
  int boxExtent[3] = {0, 0, 0};
  int boxOrigin[3] = {0, 0, 0};
  int boxMargin = 2;
  int traceStep = 10;
};
