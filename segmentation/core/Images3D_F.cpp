/*
 * Builds a volume from separately allocated, equally filled slices and answers bounds queries on
 * it.
 */
#include "Images3D_F.h"

#include <algorithm>

Images3D_F::Images3D_F(int width_, int height_, int depth_, float fill)
    : width(std::max(width_, 0)), height(std::max(height_, 0)), depth(std::max(depth_, 0)) {
  slices.reserve(std::size_t(depth));
  for (int z = 0; z < depth; ++z) slices.push_back(std::make_shared<Images2D_F>(width, height, fill));
}

bool Images3D_F::IsInside(int x, int y, int z) const {
  // Tested first, because z picks the slice whose own size is read next.
  if (z < 0 || z >= depth) return false;
  const Images2D_F& slice = *slices[std::size_t(z)];
  return x >= 0 && x < slice.width && y >= 0 && y < slice.height;
}
