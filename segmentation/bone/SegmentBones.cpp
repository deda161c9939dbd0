/*
 * Labels each voxel of a CT as bone or not bone from user seeds, two thresholds and a random walk.
 * SegmentBones checks the images, runs the CT through the diffusion filter, then visits 64 blocks
 * in turn. For each block it builds a normalised intensity grid and two seed lists in block
 * coordinates, hands them to RandomWalkSegmentation and writes the thresholded votes back to the
 * mask.
 */
#include "SegmentBones.h"

#include "Images3D_F.h"
#include "RandomWalkSegmentation.h"
#include "VoxelTriple.h"

// TBB (beneath the SMP tools) names a member `emit`: it comes before Qt's keyword macros.
#include <vtkSMPTools.h>

#include <vtkImageAnisotropicDiffusion3D.h>
#include <vtkImageData.h>
#include <vtkType.h>

#include <QDebug>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The smoothing stays wired but off: with no iterations its output is the working CT itself.
int gDiffusionIterations = 0;

bool SameGrid(vtkImageData* a, vtkImageData* b) {
  int da[3], db[3];
  a->GetDimensions(da);
  b->GetDimensions(db);
  return da[0] == db[0] && da[1] == db[1] && da[2] == db[2];
}

}  // namespace

// Keeps lo below hi so that the two threshold bands cannot overlap: a bone threshold of 400 with a
// background threshold of 500 gives hi 400 and lo 399.
BoneThresholds SeedThresholds(float boneThreshold, float backgroundThreshold) {
  return {boneThreshold, std::min(backgroundThreshold, boneThreshold - 1.f)};
}

// For n = 10 the blocks are [0, 2), [2, 5), [4, 7) and [6, 10). A start never exceeds the previous
// end, so no voxel is left out. On a very short axis some blocks are empty: n = 1 gives three
// empty ones and then [0, 1).
BlockRange AxisBlock(int n, int b) { return {((n - 1) * b) / 4, std::min(n, (n * (b + 1)) / 4)}; }

bool SegmentBones(vtkImageData* workingCt, vtkImageData* seeds, vtkImageData* mask, float boneThreshold,
                  float backgroundThreshold, double minimum, double maximum) {
  if (!workingCt || !seeds || !mask) return false;
  if (workingCt->GetScalarType() != VTK_SHORT || seeds->GetScalarType() != VTK_UNSIGNED_CHAR ||
      mask->GetScalarType() != VTK_UNSIGNED_CHAR)
    return false;
  if (workingCt->GetNumberOfScalarComponents() != 1 || seeds->GetNumberOfScalarComponents() != 1 ||
      mask->GetNumberOfScalarComponents() != 1)
    return false;
  if (!SameGrid(workingCt, seeds) || !SameGrid(workingCt, mask)) return false;
  QElapsedTimer timer;
  timer.start();

  auto smoothing = vtkSmartPointer<vtkImageAnisotropicDiffusion3D>::New();
  smoothing->SetInputData(workingCt);
  smoothing->SetNumberOfIterations(gDiffusionIterations);
  smoothing->SetDiffusionFactor(0.5);
  smoothing->SetDiffusionThreshold(1000000.0);
  smoothing->SetGradientMagnitudeThreshold(0);
  smoothing->SetFaces(1);
  smoothing->SetEdges(1);
  smoothing->SetCorners(1);
  smoothing->Update();
  // The filter owns this image, so it must stay alive as long as the voxel pointer taken from it
  // is in use.
  vtkImageData* smoothed = smoothing->GetOutput();

  int dims[3];
  workingCt->GetDimensions(dims);
  const int nx = dims[0], ny = dims[1], nz = dims[2];
  const auto* v = static_cast<const std::int16_t*>(smoothed->GetScalarPointer());
  const auto* s = static_cast<const std::uint8_t*>(seeds->GetScalarPointer());
  auto* out = static_cast<std::uint8_t*>(mask->GetScalarPointer());
  if (!v || !s || !out) return false;
  const BoneThresholds t = SeedThresholds(boneThreshold, backgroundThreshold);
  // A single-valued CT has no range to normalise by; every intensity becomes 0 rather than 0/0.
  const double range = maximum - minimum;
  // Written as a negation so that a NaN range counts as flat too.
  const bool flat = !(range > 0.0);

  for (int bz = 0; bz < 4; ++bz)
    for (int by = 0; by < 4; ++by)
      for (int bx = 0; bx < 4; ++bx) {
        const BlockRange rx = AxisBlock(nx, bx), ry = AxisBlock(ny, by), rz = AxisBlock(nz, bz);
        const int w = rx.end - rx.start, h = ry.end - ry.start, d = rz.end - rz.start;
        if (w <= 0 || h <= 0 || d <= 0) continue;
        auto grid = std::make_shared<Images3D_F>(w, h, d, 0.f);
        const std::size_t voxels = std::size_t(w) * std::size_t(h) * std::size_t(d);
        std::vector<VoxelTriple> bone, background;
        bone.reserve(voxels);
        background.reserve(voxels);
        for (int z = 0; z < d; ++z)
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
              const std::size_t g = std::size_t(rx.start + x) +
                                    (std::size_t(ry.start + y) + std::size_t(rz.start + z) * std::size_t(ny)) * std::size_t(nx);
              const double value = v[g];
              grid->At(x, y, z) = flat ? 0.f : float((value - minimum) / range);
              // A user seed is tested before the thresholds and overrides them: a voxel of 1000
              // with seed 1 is background even at a bone threshold of 400. The thresholds compare
              // the raw CT value, not the normalised one in the grid.
              const std::uint8_t seed = s[g];
              if (seed == 1)
                background.push_back({x, y, z});
              else if (seed == 2)
                bone.push_back({x, y, z});
              else if (float(value) >= t.hi)
                bone.push_back({x, y, z});
              else if (float(value) <= t.lo)
                background.push_back({x, y, z});
            }
        const std::shared_ptr<Images3D_F> votes = RandomWalkSegmentation(grid, bone, background);
        // Each worker writes its own x columns of the block.
        vtkSMPTools::For(0, w, 1, [&](vtkIdType begin, vtkIdType end) {
          for (int x = int(begin); x < int(end); ++x)
            for (int y = 0; y < h; ++y)
              for (int z = 0; z < d; ++z) {
                const std::size_t g = std::size_t(rx.start + x) +
                                      (std::size_t(rz.start + z) * std::size_t(ny) + std::size_t(ry.start + y)) * std::size_t(nx);
                // A vote of exactly 0.5 counts as bone. Where blocks share a layer, the later
                // block overwrites the earlier result, so the blocks have to run one after
                // another.
                out[g] = votes->At(x, y, z) >= 0.5f ? 255 : 0;
              }
        });
      }
  // The voxels were written through a raw pointer, which VTK does not notice by itself.
  mask->Modified();
  qDebug().noquote() << QString::asprintf("Segment 8 %f", double(timer.nsecsElapsed()) * 1e-9);
  return true;
}
