#pragma once
// The painting operations of the tooth segmentation tool: voxel lines of tooth or background
// seeds, the lasso of the brush mode (a chain of disks while drawing, then two bands of seeds
// along the line: tooth seeds inside, background seeds outside), erasing, and the label passes
// at the end of a stroke.  They work on a seed image (signed 16-bit: 1 background, 2 tooth,
// 3 lasso being drawn, 4 and 5 background and tooth strokes being painted) seen through a
// canvas: the slice views paint in world coordinates on the CT grid, the dental-curve view in
// curve-volume coordinates on the curve volume's grid.  A voxel that already holds a value is
// never painted over, so a voxel carries at most one seed.
//
// @warning GUI thread only (the label passes loop in parallel and wait).

#include "xToothSeed.h"

#include <array>
#include <functional>

class vtkImageData;

// The seed image of one kind of view and how its coordinates meet the seeds.
struct xSeedCanvas {
  vtkImageData* image = nullptr;  // signed 16-bit, one component
  // The view's slice plane in canvas coordinates.
  double planeOrigin[3] = {0, 0, 0};
  double planeNormal[3] = {0, 0, 1};
  // Canvas point of a voxel of the image, and voxel of a point; false outside the image.
  std::function<bool(const int voxel[3], double point[3])> voxelToPoint;
  std::function<bool(const double point[3], int voxel[3])> pointToVoxel;
  // The voxel of a stored seed in the image's grid; false when it falls outside.
  std::function<bool(const ToothSeed& seed, int voxel[3])> seedVoxel;
  // The seed stored for a canvas point; false (skipped) when its world point lies outside the CT.
  std::function<bool(const double point[3], ToothSeed& seed)> makeSeed;

  short ValueAt(const int voxel[3]) const;
  void SetValue(const int voxel[3], short value) const;
  void ProjectOntoPlane(double point[3]) const;
};

// A voxel line of seeds from the list's last seed to the cursor (or, when the pointer did not
// move, the single voxel under it).  `cursorVoxel` is the cursor's voxel in the canvas image,
// `cursorSeed` the record a single stamp appends.  False when the stamp was refused (its voxel
// holds a value) or, for a move, when the list is empty.
bool PaintSeedLine(const xSeedCanvas& canvas, const int cursorVoxel[3], const ToothSeed& cursorSeed, bool moved,
                   ToothSeedList& seeds, short value);

// Writes 3 into the disk of the brush diameter around `centre` (canvas coordinates) in the view's
// plane, on a grid of step `spacing`; the caller appends the cursor to its stroke.
void StampLassoDisk(const xSeedCanvas& canvas, const double centre[3], double diameter, double spacing);

// Draws the closed polygon (raster units of size `spacing`) with a round pen of `radius`,
// `halfWindow` pixels either way, writing `value` into the 2D image.
void RasterizeClosedStroke(vtkImageData* raster, const std::vector<std::array<double, 3>>& polygon, double spacing,
                           double radius, int halfWindow, short value);

// What a closed lasso becomes.  `stroke` holds the cursor points in canvas coordinates,
// `largest` and `smallest` the canvas image's spacings.  Each band pixel maps back to a canvas
// point, then to the world by `toWorld`, then to the CT voxel by `toCTVoxel`; where `sliceSeeds`
// (CT geometry) holds 0 the seed joins `foreSeeds` (inside the lasso, value 2) or `backSeeds`
// (outside, value 1).  Fewer than two distinct raster points make no seeds.
struct xLassoInput {
  std::vector<std::array<double, 3>> stroke;
  double planeNormal[3] = {0, 0, 1};
  double diameter = 2;
  double largest = 1, smallest = 1;
  std::function<bool(const double canvas[3], double world[3])> toWorld;
  std::function<bool(const double world[3], int voxel[3])> toCTVoxel;
};
void ConvertLasso(const xLassoInput& lasso, vtkImageData* sliceSeeds, ToothSeedList& foreSeeds,
                  ToothSeedList& backSeeds);

// Removes, keeping the order of the others, every seed whose CT voxel is `voxel` and whose
// distance from the plane (world) is at most `tolerance`; the number removed.
int EraseSeedsAt(ToothSeedList& seeds, const int voxel[3], const double planeOrigin[3], const double planeNormal[3],
                 double tolerance);
// Removes every seed whose voxel in a canvas (`seedVoxel`) is `voxel`; the number removed.
int EraseSeedsMappedTo(ToothSeedList& seeds, const int voxel[3],
                       const std::function<bool(const ToothSeed&, int[3])>& seedVoxel);

// End of a stroke: 5 -> 2 and 4 -> 1 (voxel strokes), or 3 -> 0 (the lasso drawing).
void CommitStrokeLabels(vtkImageData* seedImage);
void ClearLassoLabels(vtkImageData* seedImage);
// Every `from` becomes `to`.
void ReplaceSeedLabel(vtkImageData* seedImage, short from, short to);

// Rounds half away from zero to a voxel index, clamped to the int range (non-finite: the
// smallest int, outside every image).  Not the geometry library's RoundHalfAway, which returns
// a double: one name with two return types would be one symbol to the linker.
int RoundToVoxelIndex(double v);
