// The study loader's whole road from a file list to the planner start (TLoader::Run with the
// planner stubbed: it takes the volume and returns) on a generated 512 x 512 x 400 CBCT series,
// against a plain read of the same files' bytes on 8 threads into one fresh buffer, in the same
// run.  Counters (median times): `ratio` = loader / plain read (below 1: the loader is faster),
// `speedup` = plain read / loader.  The loader takes the memory of the volume it released before
// (VolumeMemory), as it does from the second load in a session on; for context
// `plain8_touched_ms` is the plain read into a buffer whose pages were touched before, without the
// page faults of fresh memory, and `ratio_touched` = loader / that.  Times assume a warm page
// cache (the first load warms it).
#include "BenchCbctSeries.h"
#include "BenchTiming.h"
#include "PlannerModuleTable.h"
#include "TDllLoader.h"
#include "TLoader.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Median;
using benchtiming::Seconds;

std::atomic<long long> g_created{0};

// The planner stand-in: looks at the volume and declines, so the loader gives its buffer back.
int StubCreate(const void* volume, const int* dims, const double*, const double*, const double*, int, int,
               const char*, PlannerReleaseCallback, int, QWidget*) {
  benchmark::DoNotOptimize(volume);
  g_created += dims[0];
  return 0;
}

// The reference: every file read whole with stdio, the files split over 8 threads, into one
// fresh buffer of all their bytes.
// `into`: a buffer touched before, or null for a fresh one.
void PlainRead8(const benchseries::Series& s, char* into = nullptr) {
  constexpr int kThreads = 8;
  std::unique_ptr<char[]> fresh(into ? nullptr : new char[size_t(s.bytes)]);
  char* buffer = into ? into : fresh.get();
  std::vector<int64_t> offsets(s.names.size() + 1, 0);
  for (size_t i = 0; i < s.names.size(); ++i) offsets[i + 1] = offsets[i] + QFileInfo(s.files[int(i)]).size();
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (size_t i = size_t(t); i < s.names.size(); i += kThreads) {
        FILE* file = std::fopen(s.names[i].c_str(), "rb");
        if (file == nullptr) std::abort();
        const size_t want = size_t(offsets[i + 1] - offsets[i]);
        if (std::fread(buffer + offsets[i], 1, want, file) != want) std::abort();
        std::fclose(file);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  benchmark::DoNotOptimize(buffer);
}

void BM_LoaderRun(benchmark::State& state) {
  const benchseries::Series& s = benchseries::GetSeries(false);
  TLoader loader(nullptr);
  PlannerModuleTable table;
  table.fCreate = &StubCreate;
  loader.dllLoader->Table() = table;
  loader.maxSlices = 800;
  const auto run = [&] {
    loader.fileList = s.files;
    loader.mode = 1;
    if (loader.Run() != 1 || loader.dims[2] != benchseries::kSlices) {
      std::fprintf(stderr, "TLoader::Run failed\n");
      std::abort();
    }
  };
  run();
  PlainRead8(s);  // both warm the page cache

  std::vector<char> touched(size_t(s.bytes), 1);
  std::vector<double> ours, plain, plainTouched;
  int turn = 0;
  for (auto _ : state) {
    for (int side = 0; side < 2; ++side) {
      const auto t0 = Clock::now();
      if ((side + turn) % 2 == 0) {
        run();
        ours.push_back(Seconds(t0, Clock::now()));
      } else {
        PlainRead8(s);
        plain.push_back(Seconds(t0, Clock::now()));
      }
    }
    const auto t0 = Clock::now();
    PlainRead8(s, touched.data());
    plainTouched.push_back(Seconds(t0, Clock::now()));
    ++turn;
    state.SetIterationTime(ours.back());
  }
  state.counters["ours_ms"] = 1000.0 * Median(ours);
  state.counters["plain8_ms"] = 1000.0 * Median(plain);
  state.counters["ratio"] = Median(ours) / Median(plain);
  state.counters["speedup"] = Median(plain) / Median(ours);
  state.counters["plain8_touched_ms"] = 1000.0 * Median(plainTouched);
  state.counters["ratio_touched"] = Median(ours) / Median(plainTouched);
}

BENCHMARK(BM_LoaderRun)->Iterations(benchtiming::Iterations(9))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
