#pragma once
// A three-dimensional float image held as depth slices of width x height (voxel (x, y, z) is
// element (x, y) of slice z), shared between the stages of a segmentation run.

#include "Images2D_F.h"

#include <memory>
#include <vector>

class Images3D_F {
 public:
  Images3D_F(int width, int height, int depth, float fill);

  bool IsInside(int x, int y, int z) const;
  float& At(int x, int y, int z) { return slices[std::size_t(z)]->At(x, y); }
  float At(int x, int y, int z) const { return slices[std::size_t(z)]->At(x, y); }

  const int width;
  const int height;
  const int depth;
  std::vector<std::shared_ptr<Images2D_F>> slices;
};
