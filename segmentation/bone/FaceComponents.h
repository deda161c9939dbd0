#pragma once
// Face-connected (6-neighbour) components of the nonzero voxels of an x-fastest volume, labelled
// 1 .. count in the order of their first voxel; 0 stays background.

#include <cstdint>
#include <vector>

template <typename Label>
struct FaceComponents {
  std::vector<Label> labels;
  std::size_t count = 0;
};

// Throws std::length_error when the components outnumber the label type.
template <typename Label, typename Pixel>
FaceComponents<Label> LabelFaceComponents(const std::vector<Pixel>& image, int nx, int ny, int nz);
