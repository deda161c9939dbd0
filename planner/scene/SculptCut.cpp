// SculptCut: the sculpting cut through the volume, on vtkMultiThreader workers.

#include "SculptCut.h"

#include "SculptVoxelCut.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TSculptSurface.h"
#include "VectorFunctions.h"

#include <vtkMultiThreader.h>
#include <vtkNew.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <exception>
#include <vector>

namespace {

// Pixel lines (rows or columns) a worker takes at a time while it tests pixels: small enough to
// even out a selection that covers part of the view, large enough to keep the counter quiet.
constexpr int kLineChunk = 4;
// Mask rows a worker spreads at a time.
constexpr int kSpreadChunk = 16;

// What the workers do in one run of them.
enum class Phase {
  kPrepareRays,    // ray walk: test pixels and prepare the rays of the selected ones
  kCutRays,        // ray walk: cut
  kSelectPixels,   // per voxel: test pixels and note the selected ones with their rays
  kSpreadRows,     // per voxel: the mask of pixels near a selected one, along rows
  kSpreadColumns,  // ... and along columns
  kCutVoxels,      // per voxel: cut
};

// What the workers share.  Written on the calling thread before each pass, read by the workers;
// each worker writes only its own ray list and error slot (and in the per-voxel passes its own
// lines of the screen masks and its own slices).
struct CutJob {
  TRawData* volume = nullptr;
  const SculptSelection* isSelected = nullptr;
  // The rays of the view's pixels (voxel units): the point under display (0, 0) and its change
  // per display pixel in x and in y (upward), the viewing direction and its dominant axis.
  SculptVoxelCut::Rays geometry;
  // Whether the rays are stored row by row (else column by column): along the screen direction
  // in which the first other voxel axis, the mask's contiguous one, changes the most.  Rays next
  // to each other in a list then mark the same mask lines at each step.
  bool byRows = true;
  double thickness = 1;
  Phase phase = Phase::kPrepareRays;
  short value = 0;  // what the cut voxels get
  std::atomic<int> nextLine{0};
  std::vector<std::vector<TRawData::SculptRay>> rays;  // per worker (ray walk)
  SculptVoxelCut* voxelCut = nullptr;                  // per voxel
  std::atomic<bool> anyRay{false};                     // per voxel: a selected ray meets the volume
  std::vector<std::exception_ptr> errors;              // per worker
};

// Hands out [first, last) ranges of `chunk` lines of [0, lines) until none is left.
template <class Work>
void ForChunks(CutJob& job, int lines, int chunk, const Work& work) {
  for (;;) {
    const int first = job.nextLine.fetch_add(chunk, std::memory_order_relaxed);
    if (first >= lines) return;
    work(first, std::min(first + chunk, lines));
  }
}

void PrepareRays(CutJob& job, int worker) {
  std::vector<TRawData::SculptRay>& rays = job.rays[worker];
  const SculptSelection& isSelected = *job.isSelected;
  const SculptVoxelCut::Rays& g = job.geometry;
  const int lines = job.byRows ? g.height : g.width;
  const int length = job.byRows ? g.width : g.height;
  ForChunks(job, lines, kLineChunk, [&](int first, int last) {
    for (int line = first; line < last; ++line) {
      for (int along = 0; along < length; ++along) {
        const int x = job.byRows ? along : line;
        const int y = job.byRows ? line : along;
        if (!isSelected(x, y)) continue;
        double point[3];
        SculptVoxelCut::PixelPoint(g, x, y, point);
        TRawData::SculptRay ray;
        if (job.volume->PrepareSculptRay(point, g.direction, g.axis, g.component, worker, ray)) {
          rays.push_back(ray);
        }
      }
    }
  });
}

// Notes the selected pixels for the per-voxel cut.  Whole rays need no preparing: the cut finds
// where they land itself, and one prepared ray tells that the selection meets the volume.
void SelectPixels(CutJob& job, int worker) {
  const SculptSelection& isSelected = *job.isSelected;
  const SculptVoxelCut::Rays& g = job.geometry;
  ForChunks(job, g.height, kLineChunk, [&](int first, int last) {
    for (int y = first; y < last; ++y) {
      for (int x = 0; x < g.width; ++x) {
        if (!isSelected(x, y)) continue;
        if (!g.limited) {
          job.voxelCut->SetRay(x, y, 0, 0);
          if (job.anyRay.load(std::memory_order_relaxed)) continue;
        }
        double point[3];
        SculptVoxelCut::PixelPoint(g, x, y, point);
        TRawData::SculptRay ray;
        if (!job.volume->PrepareSculptRay(point, g.direction, g.axis, g.component, worker, ray)) {
          continue;
        }
        if (g.limited) job.voxelCut->SetRay(x, y, ray.first, ray.last);
        job.anyRay.store(true, std::memory_order_relaxed);
      }
    }
  });
}

void MarkRays(CutJob& job, int worker, int workers) {
  const long depth = job.volume->GetDims()[job.geometry.axis];
  const int first = static_cast<int>(depth * worker / workers);
  const int last = static_cast<int>(depth * (worker + 1) / workers);
  // Each worker walks every ray over its own steps: the marks of different steps never share a
  // mask byte.
  for (const auto& rays : job.rays) {
    job.volume->CutSculptRays(rays.data(), rays.size(), job.thickness, job.geometry.direction,
                              job.geometry.axis, first, last, job.value);
  }
}

VTK_THREAD_RETURN_TYPE CutWorker(void* arg) {
  auto* info = static_cast<vtkMultiThreader::ThreadInfo*>(arg);
  auto* job = static_cast<CutJob*>(info->UserData);
  const int worker = info->ThreadID;
  // An exception must not leave a worker thread: it is handed to the calling thread.
  try {
    SculptVoxelCut* cut = job->voxelCut;
    switch (job->phase) {
      case Phase::kPrepareRays:
        PrepareRays(*job, worker);
        break;
      case Phase::kCutRays:
        MarkRays(*job, worker, info->NumberOfThreads);
        break;
      case Phase::kSelectPixels:
        SelectPixels(*job, worker);
        break;
      case Phase::kSpreadRows:
        ForChunks(*job, job->geometry.height, kSpreadChunk,
                  [cut](int first, int last) { cut->SpreadRows(first, last); });
        break;
      case Phase::kSpreadColumns:
        ForChunks(*job, cut->PaddedHeight(), kSpreadChunk,
                  [cut](int first, int last) { cut->SpreadColumns(first, last); });
        break;
      case Phase::kCutVoxels: {
        short* voxels = job->volume->GetVoxelBuffer();
        const short value = job->value;
        ForChunks(*job, job->volume->GetDims()[2], 1, [&](int first, int last) {
          cut->CutSlices(voxels, first, last, value, worker);
        });
        break;
      }
    }
  } catch (...) {
    job->errors[worker] = std::current_exception();
  }
  return VTK_THREAD_RETURN_VALUE;
}

void RunWorkers(CutJob& job, Phase phase, int workers) {
  job.phase = phase;
  job.nextLine.store(0);
  vtkNew<vtkMultiThreader> threader;
  threader->SetNumberOfThreads(workers);
  threader->SetSingleMethod(&CutWorker, &job);
  threader->SingleMethodExecute();
  for (const std::exception_ptr& error : job.errors) {
    if (error) std::rethrow_exception(error);
  }
}

short LowestValue(const TRawData& volume) {
  return static_cast<short>(std::clamp(volume.GetScalarLow(), int(SHRT_MIN), int(SHRT_MAX)));
}

}  // namespace

SculptCutResult SculptCut(TRawData& volume, const TRenderWindow& view,
                          const SculptSelection& isSelected, int threadCount) {
  if (!volume.GetVoxelBuffer() || volume.GetVoxelCount() <= 0 || !isSelected) {
    return SculptCutResult::kNothingSelected;
  }
  {
    CutJob job;
    job.volume = &volume;
    job.isSelected = &isSelected;

    // Thickness: the world length of one pixel, rounded up.
    double origin[3], unitX[3], unitY[3];
    view.DisplayToWorldPoint(0, 0, 0, origin);
    view.DisplayToWorldPoint(1, 0, 0, unitX);
    view.DisplayToWorldPoint(0, 1, 0, unitY);
    job.thickness = std::ceil(std::sqrt((unitX[0] - origin[0]) * (unitX[0] - origin[0]) +
                                        (unitX[1] - origin[1]) * (unitX[1] - origin[1]) +
                                        (unitX[2] - origin[2]) * (unitX[2] - origin[2])));

    // The viewing direction in voxel units, normalised.
    SculptVoxelCut::Rays& g = job.geometry;
    double direction[3];
    view.GetCameraDirection(direction);
    volume.ModelToVoxel(direction, g.direction);
    const double length = Norm(g.direction);
    if (!(length > 1e-12) || !std::isfinite(length)) return SculptCutResult::kNothingSelected;
    for (double& c : g.direction) c /= length;
    g.component = MaxAbsComponent(g.direction, &g.axis);

    // Voxel coordinates of every pixel's world point from three conversions (the map from the
    // display to the world at depth 0 is affine; the model-to-voxel map is linear).
    double perX[3], perY[3];
    for (int c = 0; c < 3; ++c) {
      perX[c] = unitX[c] - origin[c];
      perY[c] = unitY[c] - origin[c];
    }
    volume.ModelToVoxel(origin, g.origin);
    volume.ModelToVoxel(perX, g.perX);
    volume.ModelToVoxel(perY, g.perY);
    const int contiguous = g.axis == 0 ? 1 : 0;
    job.byRows = std::fabs(g.perX[contiguous]) >= std::fabs(g.perY[contiguous]);
    int size[2];
    view.GetWindowSize(size);
    g.width = std::max(size[0], 0);
    g.height = std::max(size[1], 0);

    const int workers = std::clamp(
        threadCount > 0 ? threadCount : vtkMultiThreader::GetGlobalDefaultNumberOfThreads(), 1,
        VTK_MAX_THREADS);
    TSculptSurface* surface = volume.GetSculptObject();
    if (surface) surface->PrepareThreads(workers);
    g.limited = surface != nullptr;
    job.errors.resize(workers);
    job.value = LowestValue(volume);

    // Rays one voxel thick and closer together than a voxel cross every voxel several times:
    // then each voxel is decided once.  Thicker rays (pixels larger than a voxel) are walked.
    SculptVoxelCut voxelCut(volume, g);
    if (job.thickness == 1.0 && voxelCut.Usable()) {
      voxelCut.Allocate();
      job.voxelCut = &voxelCut;
      RunWorkers(job, Phase::kSelectPixels, workers);
      if (!job.anyRay.load()) return SculptCutResult::kNothingSelected;
      RunWorkers(job, Phase::kSpreadRows, workers);
      RunWorkers(job, Phase::kSpreadColumns, workers);
      // The voxels change only now: a failure above left them as they were.
      RunWorkers(job, Phase::kCutVoxels, workers);
    } else {
      job.rays.resize(workers);
      RunWorkers(job, Phase::kPrepareRays, workers);
      const bool anySelected = std::any_of(job.rays.begin(), job.rays.end(),
                                           [](const auto& rays) { return !rays.empty(); });
      if (!anySelected) return SculptCutResult::kNothingSelected;
      // The voxels change only now, once every ray is ready: a failure above left them as they
      // were.
      RunWorkers(job, Phase::kCutRays, workers);
    }
  }
  volume.EndSculptCut();
  return SculptCutResult::kCut;
}
