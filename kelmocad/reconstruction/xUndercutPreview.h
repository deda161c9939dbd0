#pragma once
// xUndercutPreview: the undercut volumes of a model seen along an insertion direction.  So far
// it builds the blockout volume: the model, grown by an offset, with everything that lies in its
// shadow along the direction filled, as a voxel volume in the frame that turns the direction
// onto -X (the frame the milling tool works in).
//
// @warning GUI thread only (the distance map may open its progress dialog).

#include <vtkSmartPointer.h>

class vtkPolyData;
class xVolumeLabel;

class xUndercutPreview {
 public:
  // The model's world mesh is copied; the direction need not be unit length.
  xUndercutPreview(vtkPolyData* worldModel, const double direction[3]);

  void SetSampleCount(int count) { sampleCount = count; }
  int GetSampleCount() const { return sampleCount; }

  // Fills the surface's volume (positive inside, the zero level the blockout surface) and sets
  // its transform to the volume's frame.  The model is smoothed with repairPasses passes first;
  // margins (x-low, x-high, y-low, y-high, z-low, z-high, millimetres) widen the grid.  A
  // negative retention leaves the undercuts open (only the grown model); otherwise the shadow is
  // filled.  False, the surface untouched, for a model without triangles or no sample count.
  bool BuildBlockoutVolume(xVolumeLabel* surface, float offset, float retention, float smooth, float repairPasses,
                           const float margins[6], bool withProgress);

  // The shadow reaches the grid's far side: the border voxels are made outside, so that the
  // surface is a closed solid (the booleans of later steps need one).  Run again after an edit
  // that may have reached the border (the milling).
  static void CloseBorder(xVolumeLabel* surface);

 private:
  vtkSmartPointer<vtkPolyData> model;
  double direction[3];
  int sampleCount = 0;
};
