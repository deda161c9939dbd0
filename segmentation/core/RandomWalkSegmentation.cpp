/*
 * Estimates foreground probabilities by random walks run in parallel waves. RandomWalkSegmentation
 * settles the seeds, computes the step weights, then hands each wave of the front to
 * WalkFromVoxel, whose paths end at a settled voxel, the grid's edge or a length limit and vote
 * through CastPathVotes. Voxels that lean towards foreground append their neighbours, which form
 * the next wave. The walkers share one RandomWalkState: VoteLock guards the votes and a mutex
 * guards appends to the front, while the weights are read without a lock and so must be complete
 * before the first wave.
 */
#include "RandomWalkSegmentation.h"

#include "ByteSpinLock.h"
#include "RandomFloat.h"

#include <algorithm>
#include <cmath>

#include <vtkSMPTools.h>

namespace {

// The float nearest 1/130: keeps a path open across any intensity step.
constexpr float kWeightFloor = 0.0076923077f;

// CastPathVotes can mark a voxel settled before it has rescaled the votes; taking the lock makes a
// walker that saw the flag wait for the final value.
float ReadForeground(RandomWalkState& state, std::size_t voxel) {
  const ByteSpinGuard guard(state.VoteLock(voxel));
  return state.Foreground(voxel);
}

}  // namespace

NeighbourOffsets MakeNeighbourOffsets() {
  NeighbourOffsets offsets;
  std::size_t k = 0;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dz = -1; dz <= 1; ++dz)
        if (dx != 0 || dy != 0 || dz != 0) offsets[k++] = {dx, dy, dz};
  return offsets;
}

float ComputeIntensitySigma(const Images3D_F& image) {
  const double count = double(image.width) * image.height * image.depth;
  if (count <= 0) return 0.f;
  float sum = 0.f;
  for (const auto& slice : image.slices)
    for (float v : slice->data) sum += v;
  const float mean = sum / float(count);
  float squares = 0.f;
  for (const auto& slice : image.slices)
    for (float v : slice->data) squares += (mean - v) * (mean - v);
  return 0.33f * std::sqrt(squares / float(count));
}

void ComputeTransitionWeights(const Images3D_F& image, RandomWalkState& state) {
  const NeighbourOffsets offsets = MakeNeighbourOffsets();
  const float sigma = ComputeIntensitySigma(image);
  // Written as a negated comparison so that a NaN sigma counts as flat too.
  const bool flat = !(sigma > 0.f) || !std::isfinite(sigma);
  // Each x belongs to one task and a voxel's weights are written only by that task, so no lock is
  // taken.
  vtkSMPTools::For(0, state.width, 1, [&](vtkIdType begin, vtkIdType end) {
    for (int x = int(begin); x < int(end); ++x)
      for (int y = 0; y < state.height; ++y)
        for (int z = 0; z < state.depth; ++z) {
          float* w = state.Weights(state.Index(x, y, z));
          const float ip = image.At(x, y, z);
          float sum = 0.f;
          for (std::size_t k = 0; k < offsets.size(); ++k) {
            const int qx = x + offsets[k].dx, qy = y + offsets[k].dy, qz = z + offsets[k].dz;
            if (!state.IsInside(qx, qy, qz)) continue;
            float weight = 1.f + kWeightFloor;
            if (!flat) {
              // With half the voxels at 0 and half at 1, sigma is 0.165: a step of 0.165 weighs
              // exp(-1) + 0.0077 = 0.376, a step of 1 little more than the floor.
              const float d = (ip - image.At(qx, qy, qz)) / sigma;
              weight = std::exp(-d * d) + kWeightFloor;
            }
            w[k] = weight;
            sum += weight;
          }
          // Off-grid neighbours are left out of the sum, so the in-grid weights add up to 1: a
          // corner of a flat image has 7, each 1/7. A single-voxel grid has none, and its sum of 0
          // must not divide.
          if (sum > 0.f)
            for (std::size_t k = 0; k < offsets.size(); ++k) w[k] /= sum;
        }
  });
}

void CastPathVotes(const std::vector<VoxelTriple>& path, float vote, RandomWalkState& state) {
  // A voxel the path crossed several times is listed, and votes, several times. Only one lock is
  // held at a time, so crossing paths cannot deadlock.
  for (const VoxelTriple& q : path) {
    const std::size_t i = state.Index(q);
    const ByteSpinGuard guard(state.VoteLock(i));
    float& f = state.Foreground(i);
    float& b = state.Background(i);
    f += vote;
    b += 1.f - vote;
    if (f + b >= 100.f) state.MarkSettled(i);
    // Votes of 50.5 against 9.5 settle early and scale by 100/60 to about 84.2 and 15.8. Late
    // votes from other paths push the sum past 100 and are scaled back, so the pair still reads as
    // a percentage.
    if (f > 50.f || b > 50.f) {
      const float scale = 100.f / (f + b);
      f *= scale;
      b *= scale;
      state.MarkSettled(i);
    }
  }
}

void QueueNeighbourVoxels(RandomWalkState& state, const VoxelTriple& p, std::vector<VoxelTriple>& active,
                          std::mutex& waveLock) {
  for (int x = std::max(p.x - 1, 0); x <= std::min(p.x + 1, state.width - 1); ++x)
    for (int y = std::max(p.y - 1, 0); y <= std::min(p.y + 1, state.height - 1); ++y)
      for (int z = std::max(p.z - 1, 0); z <= std::min(p.z + 1, state.depth - 1); ++z) {
        const std::size_t i = state.Index(x, y, z);
        // Queued flags only ever get set: a set one needs no lock to skip.
        if (state.IsQueued(i)) continue;
        const std::lock_guard<std::mutex> guard(waveLock);
        // Checked again under the lock, since another walker may have queued the voxel after the
        // first check and it would then be appended twice.
        if (state.IsQueued(i)) continue;
        state.MarkQueued(i);
        active.push_back({x, y, z});
      }
}

void WalkFromVoxel(const NeighbourOffsets& offsets, RandomWalkState& state, const VoxelTriple& p,
                   std::vector<VoxelTriple>& active, std::mutex& waveLock) {
  const std::size_t limit = 50 * (std::size_t(state.width) + std::size_t(state.height) + std::size_t(state.depth));
  const std::size_t start = state.Index(p);
  std::vector<VoxelTriple> path;
  path.reserve(512);
  // Every path starts with p, so each walk adds a vote to p and the loop ends; other walkers'
  // paths may settle it sooner. Seeds are settled already, so they skip the loop and go straight
  // to queueing.
  while (!state.IsSettled(start)) {
    path.clear();
    path.push_back(p);
    VoxelTriple c = p;
    for (;;) {
      // Keeps t between 0.001 and 0.999: above 0, so leading zero weights are not picked, and
      // below 1, so a cumulative sum rounded slightly under 1 still reaches it.
      const float t = std::max(RandomFloat() - 0.001f, 0.001f);
      const float* w = state.Weights(state.Index(c));
      std::size_t k = offsets.size() - 1;
      float sum = 0.f;
      for (std::size_t i = 0; i < offsets.size(); ++i) {
        sum += w[i];
        if (sum >= t) {
          k = i;
          break;
        }
      }
      c = {c.x + offsets[k].dx, c.y + offsets[k].dy, c.z + offsets[k].dz};
      if (!state.IsInside(c.x, c.y, c.z)) {
        CastPathVotes(path, 0.f, state);
        break;
      }
      const std::size_t ci = state.Index(c);
      if (state.IsSettled(ci)) {
        CastPathVotes(path, ReadForeground(state, ci) / 100.f, state);
        break;
      }
      path.push_back(c);
      // Caps a path that wanders without reaching a settled voxel, at 3600 entries on a 24 x 24 x
      // 24 grid, and counts it as background, just like one that leaves the grid.
      if (path.size() > limit) {
        CastPathVotes(path, 0.f, state);
        break;
      }
    }
  }
  bool favoursForeground = false;
  {
    const ByteSpinGuard guard(state.VoteLock(start));
    favoursForeground = state.Foreground(start) > state.Background(start);
  }
  // A tie does not grow the front, nor does a foreground seed that the background list overwrote.
  if (favoursForeground) QueueNeighbourVoxels(state, p, active, waveLock);
}

std::shared_ptr<Images3D_F> RandomWalkSegmentation(const std::shared_ptr<Images3D_F>& image,
                                                   const std::vector<VoxelTriple>& foregroundSeeds,
                                                   const std::vector<VoxelTriple>& backgroundSeeds) {
  const int w = image->width, h = image->height, d = image->depth;
  const NeighbourOffsets offsets = MakeNeighbourOffsets();
  RandomWalkState state(w, h, d);
  // A seed off the grid would write outside the state: such seeds are dropped.
  const auto inside = [&](const std::vector<VoxelTriple>& seeds) {
    std::vector<VoxelTriple> kept;
    kept.reserve(seeds.size());
    for (const VoxelTriple& s : seeds)
      if (state.IsInside(s.x, s.y, s.z)) kept.push_back(s);
    return kept;
  };
  const std::vector<VoxelTriple> foreground = inside(foregroundSeeds);
  const std::vector<VoxelTriple> background = inside(backgroundSeeds);

  // Reserved for every voxel up front: walkers read entries while others append, so the storage
  // must never move.
  std::vector<VoxelTriple> active;
  active.reserve(state.Count());
  // Only foreground seeds start the front; background seeds serve as places where walks end.
  active.insert(active.end(), foreground.begin(), foreground.end());

  vtkSMPTools::For(0, vtkIdType(foreground.size()), 1, [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType s = begin; s < end; ++s) {
      const std::size_t i = state.Index(foreground[std::size_t(s)]);
      const ByteSpinGuard guard(state.VoteLock(i));
      state.Foreground(i) = 100.f;
      state.Background(i) = 0.f;
      state.MarkSettled(i);
    }
  });
  // After the foreground: a voxel in both lists ends as background.
  vtkSMPTools::For(0, vtkIdType(background.size()), 1, [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType s = begin; s < end; ++s) {
      const std::size_t i = state.Index(background[std::size_t(s)]);
      const ByteSpinGuard guard(state.VoteLock(i));
      state.Foreground(i) = 0.f;
      state.Background(i) = 100.f;
      state.MarkSettled(i);
    }
  });

  ComputeTransitionWeights(*image, state);
  // Without these flags the first wave would append the seeds again as each other's neighbours.
  for (const VoxelTriple& v : active) state.MarkQueued(state.Index(v));

  std::size_t begin = 0;
  std::size_t end = active.size();
  while (begin < end) {
    std::mutex waveLock;
    // Walkers read through this pointer, not through the vector object that others are appending
    // to.
    const VoxelTriple* entries = active.data();
    vtkSMPTools::For(vtkIdType(begin), vtkIdType(end), 1, [&](vtkIdType first, vtkIdType last) {
      for (vtkIdType e = first; e < last; ++e) WalkFromVoxel(offsets, state, entries[e], active, waveLock);
    });
    const std::size_t n = active.size();
    // Nothing was appended, so the front has stopped. Otherwise the new entries are the next wave:
    // 3 seeds that queue 20 voxels give the ranges 0..3 and then 3..23.
    if (n == end) break;
    begin = end;
    end = n;
  }

  auto result = std::make_shared<Images3D_F>(w, h, d, 0.f);
  vtkSMPTools::For(0, w, 1, [&](vtkIdType first, vtkIdType last) {
    // Voxels that paths crossed without settling keep a partial count: 12 foreground votes out of
    // 20 give 0.12, not 0.6.
    for (int x = int(first); x < int(last); ++x)
      for (int y = 0; y < h; ++y)
        for (int z = 0; z < d; ++z) result->At(x, y, z) = state.Foreground(state.Index(x, y, z)) / 100.f;
  });
  return result;
}
