#pragma once
// Turns the smoothed bone mask into separate bones: face-connected regions of 80 mm^3 or more,
// largest first, optionally with their cavities filled, each cut out as a signed 16-bit
// sub-volume over its box plus 2 mm whose iso-surface at the bone threshold encloses exactly that
// bone (its voxels at least T + 1, all others at most T - 1), optionally Gaussian-smoothed.
// On a working grid coarser than 2 mm the border is one voxel, so every box keeps a closed
// border and at least three points per axis.

#include <QString>

#include <vtkSmartPointer.h>

#include <vector>

class vtkImageData;

struct BoneRelabelSettings {
  bool fillHoles = true;          // BoneFilling
  float smooth = 0.f;             // Smooth: sigma 0.15 x Smooth mm
  float maximalObjects = 10.f;    // MaximalNumberOfObjects, truncated
  float boneThreshold = 400.f;    // T, CT units
};

struct BoneRelabelResult {
  bool failed = false;
  QString problem;  // what went wrong (the question box's title)
  QString advice;   // what the user can do
  std::vector<vtkSmartPointer<vtkImageData>> bones;  // bone k at k - 1, largest first
};

// The smallest kept bone in voxels of spacing s: the truncation of 80 / s^3.
unsigned long long MinimumBoneVoxels(double spacing);

// `workingCt` and `maskSmooth` are signed 16-bit images of one grid; a mask value above 128 is
// bone.  A failure of the filling keeps the unfilled bones and reports its texts; any other
// failure reports texts and returns no bones (whatever was made is freed).
BoneRelabelResult RelabelBones(vtkImageData* workingCt, vtkImageData* maskSmooth, const BoneRelabelSettings& settings);
