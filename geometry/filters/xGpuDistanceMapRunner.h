#pragma once
// xGpuDistanceMapRunner: how the distance maps of this library reach the GPU distance map job,
// which lives above it (gpu/) and runs only where the CAD document's device check said yes.  The
// CAD module installs a runner at its start that takes the work when the document's GPU-support
// flag is set and runs the job, behind the progress dialog when a title is given; without a
// runner, or when it declines, the processor filter (xDistanceMap) does the work.

#include "xDistanceMapCallback.h"

#include <QString>

#include <functional>

class vtkImageData;
class vtkPolyData;

struct xGpuDistanceMapRun {
  vtkPolyData* mesh = nullptr;       // closed, triangles only
  const double* bounds = nullptr;    // six values; read only without geometryGiven
  vtkImageData* image = nullptr;
  int resolution = -1;               // spacings along the longest side of bounds, or -1
  bool geometryGiven = false;        // the image's origin, spacing, dimensions and scalars are set
  DistanceMapCallback voxelFunction; // may be empty
  QString title;                     // non-empty: behind the progress dialog
};

// True when the runner computed the signed distances into image (laid out from bounds unless
// geometryGiven) and wrote the far distance: the distance of voxels no triangle reaches.
using xGpuDistanceMapRunner = std::function<bool(const xGpuDistanceMapRun& run, double& farDistance)>;

// Installs the runner; an empty function removes it.
void SetGpuDistanceMapRunner(xGpuDistanceMapRunner runner);

// Runs the installed runner; false, image untouched, without one or when it declines.
bool RunGpuDistanceMap(const xGpuDistanceMapRun& run, double& farDistance);
