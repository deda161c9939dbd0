#pragma once
// The voxel counts of a relief grid of the bone filling, slowest axis first: voxel (i, j, k) is
// entry (i * nJ + j) * nK + k, so an x-fastest image of nx x ny x nz is the grid {nz, ny, nx}.

#include <cstddef>

struct ReliefGrid {
  int nI = 0;
  int nJ = 0;
  int nK = 0;

  std::size_t Count() const { return std::size_t(nI) * std::size_t(nJ) * std::size_t(nK); }
  std::size_t StrideI() const { return std::size_t(nJ) * std::size_t(nK); }
  std::size_t StrideJ() const { return std::size_t(nK); }
};
