#pragma once
// A two-dimensional float image of the segmentation algorithms: width x height values, the second
// index running fastest (element (a, b) at a * height + b).

#include <cstddef>
#include <vector>

class Images2D_F {
 public:
  Images2D_F(int width, int height, float fill);

  float& At(int a, int b) { return data[std::size_t(a) * std::size_t(height) + std::size_t(b)]; }
  float At(int a, int b) const { return data[std::size_t(a) * std::size_t(height) + std::size_t(b)]; }

  const int width;
  const int height;
  std::vector<float> data;
};
