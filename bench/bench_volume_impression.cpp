// One preview move of the impression tool (33) on a 500 x 400 x 250 volume of doubles: the target
// put back from the tool's backup (a parallel copy of every voxel) and the default cylinder
// pressed at a new point (xVLVolumeImpressionWidget::PreviewAt, without the surface rebuild),
// against memcpy of the same voxels in the same run.  Counter `ratio` is ours / reference of the
// median times; `move_ms` is ours per move; `peak_rss_mb` the process's peak resident size.

#include "BenchMemory.h"
#include "BenchTiming.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xPropertyTable.h"
#include "xUndoManager.h"
#include "xVLVolumeImpressionWidget.h"
#include "xVolumeLabel.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

void BM_ImpressionPreviewMove(benchmark::State& state) {
  xDocument document;
  xDocumentState documentState;
  xInputMode mode;
  xUndoManager undo;
  *GetDocumentSlot() = &document;
  *GetDocumentStateSlot() = &documentState;
  *GetInputModeSlot() = &mode;
  *GetUndoManagerSlot() = &undo;
  xPropertyTable::Build();
  {
    const int dims[3] = {benchtiming::Sized(500, 100), benchtiming::Sized(400, 80), benchtiming::Sized(250, 50)};
    const double spacing[3] = {0.1, 0.1, 0.1}, origin[3] = {0, 0, 0};
    auto label = std::make_shared<xVolumeLabel>("volume", 25, 1);
    label->SetGrid(dims, spacing, origin);
    double* values = label->GetVolumeValues();
    // Material below z = 60 % of the height.
    const double top = 0.6 * (dims[2] - 1) * spacing[2];
    for (vtkIdType i = 0; i < label->GetVoxelCount(); ++i)
      values[i] = top - double(i / (vtkIdType(dims[0]) * dims[1])) * spacing[2];
    document.GetObjects().push_back(label);
    document.GetSelection() = {label.get()};
    xVLVolumeImpressionWidget tool(false);
    std::vector<double> copy(size_t(label->GetVoxelCount()));
    const double down[3] = {0, 0, -1};
    constexpr int kMoves = 5;
    std::vector<double> ours, reference;
    for (auto _ : state) {
      auto start = Clock::now();
      for (int m = 0; m < kMoves; ++m) {
        const double p[3] = {(0.3 + 0.1 * m) * dims[0] * spacing[0], 0.5 * dims[1] * spacing[1], top};
        tool.PreviewAt(p, down, nullptr);
      }
      ours.push_back(Seconds(start, Clock::now()));
      start = Clock::now();
      for (int m = 0; m < kMoves; ++m) {
        std::memcpy(copy.data(), tool.GetBackup()->GetVolumeValues(), copy.size() * sizeof(double));
        benchmark::DoNotOptimize(copy.data());
      }
      reference.push_back(Seconds(start, Clock::now()));
    }
    benchtiming::ReportRatio(state, ours, reference);
    state.counters["voxels"] = double(label->GetVoxelCount());
    state.counters["move_ms"] = 1000.0 * benchtiming::Median(ours) / kMoves;
    state.counters["peak_rss_mb"] = double(benchmemory::StatusKiB("VmHWM:")) / 1024.0;
  }
  xPropertyTable::Release();
  *GetUndoManagerSlot() = nullptr;
  *GetInputModeSlot() = nullptr;
  *GetDocumentStateSlot() = nullptr;
  *GetDocumentSlot() = nullptr;
}

}  // namespace

BENCHMARK(BM_ImpressionPreviewMove)->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(7));

BENCHMARK_MAIN();
