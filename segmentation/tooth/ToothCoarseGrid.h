#pragma once
// The first half of the tooth segmentation run: the CT inside the seed box cropped, resampled to
// an isotropic grid of about N intervals along its longest axis (N from "Segmentation Quality"),
// normalised by the whole volume's range, and the seeds mapped onto that grid, each grid voxel
// once per list.  The random walker settles this grid.

#include "Images3D_F.h"
#include "SegmentTeeth.h"
#include "VoxelTriple.h"

#include <memory>
#include <vector>

#include <vtkImageData.h>

struct ToothCoarseGrid {
  std::shared_ptr<Images3D_F> image;  // null when the box holds no grid
  std::vector<VoxelTriple> teeth;
  std::vector<VoxelTriple> background;
  int dims[3] = {0, 0, 0};
  double spacing[3] = {1, 1, 1};
  double origin[3] = {0, 0, 0};
};

// Throws std::invalid_argument for a volume that is not one 16-bit component.
ToothCoarseGrid MakeToothCoarseGrid(vtkImageData* volume, const double box[6], const std::vector<VoxelTriple>& toothSeeds,
                                    const std::vector<VoxelTriple>& backgroundSeeds, const ToothRunSettings& settings);
