#pragma once
// The tooth segmentation run: the CT inside the seed box resampled to a coarse isotropic grid,
// normalised, settled by the random walker from the tooth and background seeds, brought to a finer
// grid, thresholded, smoothed and split into components, largest first, each cut out with a 2 mm
// margin into a smoothed 16-bit mask (0 outside, up to 255 inside).  Plain images and values in,
// no CAD types: the tooth tool hands it voxel indices and its parameter values.

#include "VoxelTriple.h"

#include <string>
#include <vector>

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

class QElapsedTimer;

struct ToothRunSettings {
  float quality = 60.f;  // "Segmentation Quality" value, minimum and maximum
  float qualityMinimum = 1.f;
  float qualityMaximum = 100.f;
  float smoothing = 4.f;  // "Smoothing"
};

struct ToothRunOutput {
  int toothCount = 0;  // always masks.size()
  std::vector<vtkSmartPointer<vtkImageData>> masks;
  std::string error;  // why the run failed; empty on success (no teeth is a success)
};

// `box` is xmin, xmax, ymin, ymax, zmin, zmax in the volume's millimetres; seeds are voxel
// indices of the volume.  Never throws: a failure leaves no teeth and says why in `error`.
void SegmentTeeth(vtkImageData* volume, const double box[6], const std::vector<VoxelTriple>& toothSeeds,
                  const std::vector<VoxelTriple>& backgroundSeeds, const ToothRunSettings& settings,
                  const QElapsedTimer& clock, ToothRunOutput& output);

// N = 50 + 150 t, t the quality's place between its minimum and maximum: the coarse grid's number
// of intervals along the box's longest axis.
float ToothCoarseIntervals(const ToothRunSettings& settings);

// The normalised Gaussian taps of the smoothing value s: radius trunc(s), trunc(2s + 1) taps,
// sigma s / 3.  s <= 0 gives the single tap 1.
std::vector<float> ToothSmoothingKernel(float smoothing);

// Rounds to the nearest integer, halves away from zero.
int ToothNearestInt(double v);
