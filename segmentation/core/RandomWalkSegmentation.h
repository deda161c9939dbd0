#pragma once
// The Monte Carlo random-walk core of the bone and tooth segmentations: on a grid of intensities
// normalised to 0..1 it estimates, for the voxels of a front grown from the foreground seeds, the
// probability that a walker over the 26 neighbours (weighted by intensity difference) reaches
// foreground before background.  Voxels the front never reaches stay 0.

#include "Images3D_F.h"
#include "RandomWalkState.h"
#include "VoxelTriple.h"

#include <array>
#include <memory>
#include <mutex>
#include <vector>

struct NeighbourOffset {
  int dx = 0;
  int dy = 0;
  int dz = 0;
};
using NeighbourOffsets = std::array<NeighbourOffset, RandomWalkState::kNeighbours>;

// The shared result: F / 100 of every voxel (0 where nothing was voted).
std::shared_ptr<Images3D_F> RandomWalkSegmentation(const std::shared_ptr<Images3D_F>& image,
                                                   const std::vector<VoxelTriple>& foreground,
                                                   const std::vector<VoxelTriple>& background);

// Every offset of -1, 0, 1 but (0, 0, 0); dx slowest, dz fastest.
NeighbourOffsets MakeNeighbourOffsets();

// 0.33 x the standard deviation of all values.
float ComputeIntensitySigma(const Images3D_F& image);

// Writes the normalised weights of every voxel into the state.  A flat image (sigma 0) gets equal
// weights over the in-grid neighbours instead of 0/0.
void ComputeTransitionWeights(const Images3D_F& image, RandomWalkState& state);

// Walks from `voxel` until it is settled, voting into every voxel of each path; a voxel that ends
// favouring the foreground queues its block of neighbours.
void WalkFromVoxel(const NeighbourOffsets& offsets, RandomWalkState& state, const VoxelTriple& voxel,
                   std::vector<VoxelTriple>& active, std::mutex& waveLock);

// Adds the vote v (foreground) and 1 - v (background) to every entry of the path, settling a voxel
// at 100 votes or once either side passes 50 (then scaled to sum 100).
void CastPathVotes(const std::vector<VoxelTriple>& path, float vote, RandomWalkState& state);

// Appends every not yet queued voxel of the 3 x 3 x 3 block around `voxel` (clipped to the grid).
void QueueNeighbourVoxels(RandomWalkState& state, const VoxelTriple& voxel, std::vector<VoxelTriple>& active,
                          std::mutex& waveLock);
