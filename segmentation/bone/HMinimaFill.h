#pragma once
// The grayscale reconstruction by erosion of signed 16-bit reliefs (two raster scans, then a FIFO
// over the voxels that still change) and the h-minima fill built on it, which removes every basin
// shallower than h.  Face (6-) connectivity; only voxels above `floor` take part in the scans.

#include "ReliefGrid.h"

#include <cstdint>
#include <vector>

// `marker` becomes the reconstruction by erosion of itself over `mask` (marker >= mask voxelwise).
void ReconstructByErosion(std::vector<std::int16_t>& marker, const std::vector<std::int16_t>& mask,
                          const ReliefGrid& grid, int floor);

// destination = reconstruction by erosion of source + h over source.  The caller keeps source + h
// inside the 16-bit range.
void HMinimaFill(const std::vector<std::int16_t>& source, std::vector<std::int16_t>& destination, std::int16_t h,
                 const ReliefGrid& grid, int floor);
