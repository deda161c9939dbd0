#pragma once
// xVolumeGenerationResult: what GenerateVolumeFromMeshes reports besides the new body.

struct xVolumeGenerationResult {
  float mainOffset = 0.0f;     // the main offset the body was made with
  double distanceLimit = 0.0;  // the distance volume's cap over its largest side
  double distanceCap = 0.0;    // the distance volume's cap in millimetres (voxels beyond keep it)
};
