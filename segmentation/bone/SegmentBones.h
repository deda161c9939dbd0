#pragma once
// The seeded bone segmentation on the working grid: voxels at or above the bone threshold and bone
// seeds are bone, voxels at or below the background threshold and background seeds are not, and
// the random walker settles the voxels between them, block by block (4 x 4 x 4 blocks that touch
// or overlap in one layer) so that its per-voxel state exists for one block at a time.

#include <vtkSmartPointer.h>

class vtkImageData;

struct BoneThresholds {
  float hi = 0.f;  // at or above: bone
  float lo = 0.f;  // at or below: not bone
};

// hi = bone threshold, lo = min(background threshold, hi - 1).
BoneThresholds SeedThresholds(float boneThreshold, float backgroundThreshold);

// Block b (0..3) of an axis of n voxels: [((n - 1) * b) / 4, min(n, (n * (b + 1)) / 4)).
struct BlockRange {
  int start = 0;
  int end = 0;
};
BlockRange AxisBlock(int n, int b);

// Writes every voxel of `mask` (unsigned 8-bit, the grid of `workingCt`): 255 bone, 0 not bone.
// `workingCt` is signed 16-bit; `seeds` unsigned 8-bit (1 background, 2 bone, else none).
// `minimum`/`maximum` normalise the intensities; a flat range (maximum <= minimum) normalises to 0.
// Returns false (mask untouched) when the images are missing or their grids or types differ.
bool SegmentBones(vtkImageData* workingCt, vtkImageData* seeds, vtkImageData* mask, float boneThreshold,
                  float backgroundThreshold, double minimum, double maximum);
