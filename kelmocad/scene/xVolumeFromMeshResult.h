#pragma once
// xVolumeFromMeshResult: what GenerateVolumeFromMeshes reports besides the new volume object.

#include <QString>

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <utility>

struct xVolumeFromMeshResult {
  float MainOffset = 0.0f;  // the inner offset the object was made with
  // The distance volume's limits: its cap over the largest side of its bounds, and the cap in
  // millimetres (voxels beyond the cap keep it).
  std::pair<double, double> DistanceInfo{0.0, 0.0};
  // Why no object came out (a lower-case phrase), for the caller to show; empty after a success.
  QString Message;
  // The user cancelled the distance volume's progress: no object, and no Message either (a
  // cancel is nothing to complain about).
  bool Cancelled = false;
  // The part of the model the contour encloses (in the model mesh's frame; its points inside the
  // rim are the model's own), or empty when the preparation did not run.
  vtkSmartPointer<vtkPolyData> EnclosedPart;

  float GetMainOffset() const { return MainOffset; }
};
