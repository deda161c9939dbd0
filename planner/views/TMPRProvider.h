#pragma once
// TMPRProvider: the plane reformat of the planner's volume, the image of the axial, coronal,
// sagittal and cross-section views.
//
// The image is the cut of the plane through the volume's model box, sampled at one pixel per
// model unit (minSpacing millimetres) along the plane's x and y axes, nearest voxel.  Its extent
// is the projection of the volume's model box onto the two axes: pixel (0, 0) sits at the
// smallest projections, so the image always shows the whole cut, for axis-aligned and oblique
// planes alike.  Pixels whose point lies outside the volume hold the background value (the
// volume's scalar-range low).
//
// For an axis-aligned view of voxel spacing (sx, sy, sz) the axial image is dimX x dimY pixels
// when sx = sy = minSpacing: pixel (i, j) is voxel (i, j, k) of the slice through the origin, and
// its world point is (i, j, k * sz / minSpacing).
//
// Default planes, through the centre of the volume:
//   AXIAL          normal (0, 0, 1), x (1, 0, 0), y (0, 1, 0)
//   CORONAL        normal (0, 1, 0), x (1, 0, 0), y (0, 0, -1)   (top of the image = high z)
//   SAGITTAL       normal (1, 0, 0), x (0, 1, 0), y (0, 0, -1)
//   other types    as AXIAL until SetPlane is called
//
// The volume is the one given at construction or, without one, the planner's global volume
// xRawDataGlobal read at every Update (a provider outlives a volume change this way).  Without a
// volume the image is empty (0 x 0) and every value the background 0.
//
// @warning Nearest-voxel sampling: an oblique slice shows voxel steps.

#include "T2DProvider.h"

#include <vector>

class TRawData;

class TMPRProvider : public T2DProvider {
 public:
  explicit TMPRProvider(int imageType, TRawData* volume = nullptr);
  ~TMPRProvider() override;

  // The volume sliced: the given one, else xRawDataGlobal (may be null).
  TRawData* GetVolume() const override;

  // Puts the default plane of the image type through the centre of the volume.
  void ResetPlane();

  void Update() override;
  int GetImageWidth() override;
  int GetImageHeight() override;
  const short* GetImageValues() override;
  double GetValueAt(double x, double y) override;

  void SetPlane(const double origin[3], const double normal[3], const double xAxis[3],
                const double yAxis[3]) override;
  void SetOrigin(const double origin[3]) override;
  void WorldToImage(const double world[3], double image[2]) override;
  void ImageToWorld(const double image[2], double world[3]) override;

 private:
  // Recomputes the image extent (and marks the values out of date) when the plane or the volume
  // geometry changed.
  void UpdateGeometry();
  void ComputeImage();

  TRawData* fixedVolume = nullptr;
  // What the current image was computed from.
  const TRawData* computedVolume = nullptr;
  int computedDims[3] = {0, 0, 0};
  double computedSpacing[3] = {0, 0, 0};
  bool planeSet = false;
  // Projections of the volume box onto the axes, relative to the origin: image pixel (u, v) is
  // at origin + (uStart + u) * xAxis + (vStart + v) * yAxis.
  double uStart = 0;
  double vStart = 0;
  int width = 0;
  int height = 0;
  bool geometryValid = false;
  std::vector<short> values;
};
