// SculptCut: the sculpting cut through the volume, on vtkMultiThreader workers.

#include "SculptCut.h"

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

// What the workers share.  Written on the calling thread before each pass, read by the workers;
// each worker writes only its own ray list and error slot.
struct CutJob {
  TRawData* volume = nullptr;
  const SculptSelection* isSelected = nullptr;
  int width = 0;
  int height = 0;
  // Voxel coordinates of the point under display (0, 0) and their change per display pixel in
  // x and in y (upward).
  double origin[3] = {0, 0, 0};
  double perX[3] = {0, 0, 0};
  double perY[3] = {0, 0, 0};
  double direction[3] = {0, 0, 0};
  int axis = 0;
  // Whether the rays are stored row by row (else column by column): along the screen direction
  // in which the first other voxel axis, the mask's contiguous one, changes the most.  Rays next
  // to each other in a list then mark the same mask lines at each step.
  bool byRows = true;
  double component = 0;
  double thickness = 1;
  bool marking = false;  // false: test pixels and prepare rays; true: cut
  short value = 0;       // what the cut voxels get
  std::atomic<int> nextLine{0};
  std::vector<std::vector<TRawData::SculptRay>> rays;  // per worker
  std::vector<std::exception_ptr> errors;              // per worker
};

void PrepareRays(CutJob& job, int worker) {
  std::vector<TRawData::SculptRay>& rays = job.rays[worker];
  const SculptSelection& isSelected = *job.isSelected;
  const int lines = job.byRows ? job.height : job.width;
  const int length = job.byRows ? job.width : job.height;
  for (;;) {
    const int first = job.nextLine.fetch_add(kLineChunk, std::memory_order_relaxed);
    if (first >= lines) return;
    const int last = std::min(first + kLineChunk, lines);
    for (int line = first; line < last; ++line) {
      for (int along = 0; along < length; ++along) {
        const int x = job.byRows ? along : line;
        const int y = job.byRows ? line : along;
        if (!isSelected(x, y)) continue;
        // Display coordinates count y upward.
        const double up = job.height - y;
        double point[3];
        for (int c = 0; c < 3; ++c) point[c] = job.origin[c] + x * job.perX[c] + up * job.perY[c];
        TRawData::SculptRay ray;
        if (job.volume->PrepareSculptRay(point, job.direction, job.axis, job.component, worker,
                                         ray)) {
          rays.push_back(ray);
        }
      }
    }
  }
}

void MarkRays(CutJob& job, int worker, int workers) {
  const long depth = job.volume->GetDims()[job.axis];
  const int first = static_cast<int>(depth * worker / workers);
  const int last = static_cast<int>(depth * (worker + 1) / workers);
  // Each worker walks every ray over its own steps: the marks of different steps never share a
  // mask byte.
  for (const auto& rays : job.rays) {
    job.volume->CutSculptRays(rays.data(), rays.size(), job.thickness, job.direction, job.axis,
                              first, last, job.value);
  }
}

VTK_THREAD_RETURN_TYPE CutWorker(void* arg) {
  auto* info = static_cast<vtkMultiThreader::ThreadInfo*>(arg);
  auto* job = static_cast<CutJob*>(info->UserData);
  const int worker = info->ThreadID;
  // An exception must not leave a worker thread: it is handed to the calling thread.
  try {
    if (job->marking) {
      MarkRays(*job, worker, info->NumberOfThreads);
    } else {
      PrepareRays(*job, worker);
    }
  } catch (...) {
    job->errors[worker] = std::current_exception();
  }
  return VTK_THREAD_RETURN_VALUE;
}

void RunWorkers(CutJob& job, int workers) {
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
    double direction[3];
    view.GetCameraDirection(direction);
    volume.ModelToVoxel(direction, job.direction);
    const double length = Norm(job.direction);
    if (!(length > 1e-12) || !std::isfinite(length)) return SculptCutResult::kNothingSelected;
    for (double& c : job.direction) c /= length;
    job.component = MaxAbsComponent(job.direction, &job.axis);

    // Voxel coordinates of every pixel's world point from three conversions (the map from the
    // display to the world at depth 0 is affine; the model-to-voxel map is linear).
    double perX[3], perY[3];
    for (int c = 0; c < 3; ++c) {
      perX[c] = unitX[c] - origin[c];
      perY[c] = unitY[c] - origin[c];
    }
    volume.ModelToVoxel(origin, job.origin);
    volume.ModelToVoxel(perX, job.perX);
    volume.ModelToVoxel(perY, job.perY);
    const int contiguous = job.axis == 0 ? 1 : 0;
    job.byRows = std::fabs(job.perX[contiguous]) >= std::fabs(job.perY[contiguous]);
    int size[2];
    view.GetWindowSize(size);
    job.width = std::max(size[0], 0);
    job.height = std::max(size[1], 0);

    const int workers = std::clamp(
        threadCount > 0 ? threadCount : vtkMultiThreader::GetGlobalDefaultNumberOfThreads(), 1,
        VTK_MAX_THREADS);
    if (TSculptSurface* surface = volume.GetSculptObject()) surface->PrepareThreads(workers);
    job.rays.resize(workers);
    job.errors.resize(workers);

    job.marking = false;
    RunWorkers(job, workers);
    const bool anySelected = std::any_of(job.rays.begin(), job.rays.end(),
                                         [](const auto& rays) { return !rays.empty(); });
    if (!anySelected) return SculptCutResult::kNothingSelected;
    // The voxels change only now, once every ray is ready: a failure above left them as they were.
    job.marking = true;
    job.value = LowestValue(volume);
    RunWorkers(job, workers);
  }
  volume.EndSculptCut();
  return SculptCutResult::kCut;
}
