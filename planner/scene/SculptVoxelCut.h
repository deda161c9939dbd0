#pragma once
// SculptVoxelCut: the sculpting cut of one-voxel-thick rays decided once per voxel instead of
// walked ray by ray.  Where a pixel is smaller than a voxel, several rays cross every voxel and a
// walk visits each voxel several times; here every voxel of the volume is visited once and asks
// the few pixels whose rays can reach it.  The voxels cut are exactly those the ray walk
// (TRawData::CutSculptRays with thickness 1) cuts for the same rays:
//
// At step g of the dominant axis, the ray of pixel (x, y) lands in the voxel (u, v) the walk
// truncates its two other coordinates to; the walk cuts that voxel and its neighbours (u + 1, v)
// and (u, v + 1).  So voxel (u, v) is cut when a selected ray lands in (u, v), (u - 1, v) or
// (u, v - 1).  The landing point is an affine function of the pixel (the rays are parallel and
// their points come from one affine display-to-world map), so the pixel whose ray lands nearest
// the voxel's centre follows from the inverse map.  Where that ray lands well inside the voxel
// (the common case inside a selection: the rays lie closer together than a voxel), the voxel is
// cut without further work.  Otherwise (near the edge of the selection) every pixel whose ray
// can land in the three voxels is tested; a landing within rounding distance of a voxel boundary
// is recomputed exactly as TRawData::PrepareSculptRay and the walk compute it.  A screen mask
// of the pixels near a selected one lets voxels far from the selection go without a test.
//
// Use: construct, check Usable(), Allocate(), then on workers SetRay for every selected pixel
// whose ray is prepared (rows on any workers), then SpreadRows and SpreadColumns (any split
// of the rows), then CutSlices (any split of the slices), one phase after the other.
//
// @sa SculptCut, TRawData::PrepareSculptRay, TRawData::CutSculptRays

#include <cstddef>
#include <vector>

class TRawData;

class SculptVoxelCut {
 public:
  // The rays: pixel (x, y) (Qt coordinates, y downward) of a width x height view passes through
  // the voxel point origin + x * perX + (height - y) * perY along direction (voxel units, its
  // dominant axis `axis`, `component` the absolute value there).  limited: the volume has a
  // sculpt object, so every ray has its own step range (SetRay's first and last).
  struct Rays {
    int width = 0;
    int height = 0;
    double origin[3] = {0, 0, 0};
    double perX[3] = {0, 0, 0};
    double perY[3] = {0, 0, 0};
    double direction[3] = {0, 0, 0};
    int axis = 0;
    double component = 0;
    bool limited = false;
  };

  SculptVoxelCut(const TRawData& volume, const Rays& rays);

  // The voxel point the ray of pixel (x, y) passes through (the one computation of it that both
  // methods use, so that they prepare the same rays).
  static void PixelPoint(const Rays& rays, int x, int y, double point[3]);

  // Whether the method fits the view: the rays lie closer together than half a voxel in both
  // other axes, so that the nearest ray lands inside nearly every voxel of a selection.  When
  // false, the ray walk is the better method (and nothing else may be called).
  bool Usable() const { return usable; }

  // The screen masks (throws std::bad_alloc).
  void Allocate();

  // Pixel (x, y) is selected and its ray prepared, with the step range [first, last) (used only
  // when limited).  Pixels of different rows may be set from different threads at once.
  void SetRay(int x, int y, int first, int last);

  // Marks the pixels near a selected one: rows [y0, y1) of the view, then rows [y0, y1) of the
  // padded mask (0 .. PaddedHeight()).
  void SpreadRows(int y0, int y1);
  void SpreadColumns(int y0, int y1);
  int PaddedHeight() const { return paddedHeight; }

  // Gives `value` to every voxel of slices [k0, k1) (the volume's third index) that a ray cuts.
  // threadIndex: the worker's index for the exact recomputation (the sculpt object's search
  // structure).  Slices may be cut on different threads at once.
  void CutSlices(short* voxels, int k0, int k1, short value, int threadIndex) const;

 private:
  bool Landed(int u, int v, int g, int x, int up, int threadIndex) const;
  bool CutFromAround(int u, int v, int g, double px, double pup, int threadIndex) const;
  std::size_t ScreenIndex(int x, int up) const {
    return static_cast<std::size_t>(rays.height - up + spreadY) * paddedWidth +
           static_cast<std::size_t>(x + spreadX);
  }

  const TRawData& volume;
  Rays rays;
  bool usable = false;
  int dims[3] = {0, 0, 0};
  int o0 = 0, o1 = 0;
  double slope[2] = {0, 0};
  // The landing point of pixel (x, up) at step g: g * slope + base + x * perPixel[0] +
  // up * perPixel[1] (u, v); inverse[] maps a (u, v) offset back to a pixel offset.
  double base[2] = {0, 0};
  double perPixel[2][2] = {{0, 0}, {0, 0}};
  double inverse[2][2] = {{0, 0}, {0, 0}};
  // Pixel offsets from the pixel point of a voxel's centre that hold every ray landing in the
  // voxel or its two lower neighbours.
  double aroundLow[2] = {0, 0};
  double aroundHigh[2] = {0, 0};
  int spreadX = 0, spreadY = 0;  // how far "near" reaches, and the padding of the mask
  int paddedWidth = 0, paddedHeight = 0;
  // Per padded pixel: bit 0 the pixel's ray is selected, bit 1 a selected ray lies near.
  std::vector<unsigned char> screen;
  std::vector<unsigned char> rowNear;  // rows of the view, padded in x: near along the row
  std::vector<int> first, last;        // per pixel of the view, when limited
};
