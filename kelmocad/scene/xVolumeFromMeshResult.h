#pragma once
// xVolumeFromMeshResult: what GenerateVolumeFromMeshes reports besides the new volume object.

#include <QString>

#include <utility>

struct xVolumeFromMeshResult {
  float MainOffset = 0.0f;  // the inner offset the object was made with
  // The distance volume's limits: its cap over the largest side of its bounds, and the cap in
  // millimetres (voxels beyond the cap keep it).
  std::pair<double, double> DistanceInfo{0.0, 0.0};
  // Why no object came out (a lower-case phrase), for the caller to show; empty after a success.
  QString Message;

  float GetMainOffset() const { return MainOffset; }
};
