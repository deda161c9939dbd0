// Loading a CBCT series of 512 x 512 x 400 16-bit images (uncompressed, and a JPEG-lossless copy)
// into one volume with DicomSeriesReader, against ITK's ImageSeriesReader (GDCM) on the same files
// and against a plain single-thread read of the same bytes, all in the same run.  Our reader takes
// its memory as the loader does (VolumeMemory: the buffer of the volume read before, when it
// fits).  Counters (median times per iteration): `ratio` = ours / plain read, `ratio_itk` = ours /
// ITK; for context `ours_1t_ms` (our reader on one thread), `ours_fresh_ms` (our reader into
// fresh memory from VolumeMemory, as the first load in a process gets it), `ours_fresh_new_ms`
// (the same into a plain `new[]` buffer), `fresh_ratio` = ours_fresh_ms / plain_touched_ms, and
// `plain_touched_ms` (the plain read into a buffer whose pages were touched before, so without the
// page faults of fresh memory).  The two fresh reads differ in where their pages come from: right
// after VolumeMemory freed its buffer the kernel hands the same, just freed pages out again, while
// the plain buffer that follows gets pages from the free pool, which on a virtual machine may have
// to come from the host first; that, not the reader, makes ours_fresh_new_ms the larger one.
//
// The series are generated once and kept in <temp>/varnolith-bench-data (about 300 MB); delete the
// folder to write them again.  Times assume a warm page cache (the first iteration warms it).
#include "CbctSeriesWriter.h"
#include "DicomSeriesReader.h"
#include "VolumeMemory.h"

#include <itkGDCMImageIO.h>
#include <itkImage.h>
#include <itkImageSeriesReader.h>

#include "BenchCbctSeries.h"
#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using vl::DicomSeriesReader;
using ItkVolume = itk::Image<int16_t, 3>;

using benchseries::kColumns;
using benchseries::kRows;
using benchseries::kSlices;

using benchtiming::Clock;
using benchtiming::Median;
using benchtiming::Seconds;

using benchseries::GetSeries;
using benchseries::Series;

// The volume our reader filled, in the loader's memory or in a fresh buffer.
struct OurVolume {
  vl::VolumeMemory::Buffer loaderMemory;
  std::unique_ptr<int16_t[]> fresh;
  const int16_t* get() const { return loaderMemory ? loaderMemory.get() : fresh.get(); }
};

// Our reader into memory as the loader gives it (or into a fresh buffer).
OurVolume ReadOurs(const Series& s, int threads, bool freshMemory = false, DicomSeriesReader::Result* out = nullptr) {
  OurVolume volume;
  DicomSeriesReader::Request request;
  request.files = s.files;
  request.threads = threads;
  request.allocate = [&](size_t count) -> int16_t* {
    if (freshMemory) {
      volume.fresh.reset(new int16_t[count]);
      return volume.fresh.get();
    }
    volume.loaderMemory = vl::VolumeMemory::Acquire(count);
    return volume.loaderMemory.get();
  };
  DicomSeriesReader::Result result = DicomSeriesReader::Read(request);
  if (result.status != DicomSeriesReader::Status::Ok) {
    std::fprintf(stderr, "DicomSeriesReader failed: %s\n", qPrintable(result.errorText));
    std::abort();
  }
  if (out != nullptr) *out = std::move(result);
  return volume;
}

ItkVolume::Pointer ReadItk(const Series& s) {
  auto reader = itk::ImageSeriesReader<ItkVolume>::New();
  reader->SetImageIO(itk::GDCMImageIO::New());
  reader->SetFileNames(s.names);
  reader->Update();
  return reader->GetOutput();
}

// The reference: every file read whole, one after the other on one thread, into one fresh
// buffer of all their bytes (or into `into`, a buffer touched before).
std::unique_ptr<char[]> PlainRead(const Series& s, char* into = nullptr) {
  std::unique_ptr<char[]> buffer(into == nullptr ? new char[size_t(s.bytes)] : nullptr);
  char* at = into != nullptr ? into : buffer.get();
  for (const std::string& name : s.names) {
    FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) std::abort();
    size_t got = 0;
    while (size_t n = std::fread(at, 1, size_t(s.largestFile), file)) {
      at += n;
      got += n;
    }
    std::fclose(file);
    benchmark::DoNotOptimize(got);
  }
  benchmark::DoNotOptimize(at);
  return buffer;
}

// Once, untimed: both readers give the same volume (ours starts at the last file of the list).
void CheckSameVolume(const Series& s) {
  const auto ours = ReadOurs(s, 0);
  const auto itkVolume = ReadItk(s);
  const size_t slice = size_t(kColumns) * kRows;
  for (int k = 0; k < kSlices; ++k) {
    const int16_t* a = ours.get() + slice * size_t(k);
    const int16_t* b = itkVolume->GetBufferPointer() + slice * size_t(kSlices - 1 - k);
    if (!std::equal(a, a + slice, b)) {
      std::fprintf(stderr, "our volume differs from ITK's at slice %d\n", k);
      std::abort();
    }
  }
}

void BM_SeriesLoad(benchmark::State& state) {
  const bool jpeg = state.range(0) != 0;
  const Series& s = GetSeries(jpeg);
  state.SetLabel(jpeg ? "JPEG lossless" : "uncompressed");
  CheckSameVolume(s);
  PlainRead(s);  // warms the page cache for everyone

  // For context: the plain read without the page faults of a fresh buffer.
  std::vector<char> touched(size_t(s.bytes), 1);
  std::vector<double> ours, oursOneThread, oursFresh, oursFreshNew, plain, plainTouched, itkTimes;
  int turn = 0;
  for (auto _ : state) {
    double o = 0;
    // Rotate the order so that no side always runs right after another's allocations.
    for (int side = 0; side < 3; ++side) {
      switch ((side + turn) % 3) {
        case 0: {
          const auto t0 = Clock::now();
          auto volume = ReadOurs(s, 0);
          o = Seconds(t0, Clock::now());
          benchmark::DoNotOptimize(volume.get());
          break;
        }
        case 1: {
          const auto t0 = Clock::now();
          auto bytes = PlainRead(s);
          plain.push_back(Seconds(t0, Clock::now()));
          break;
        }
        case 2: {
          const auto t0 = Clock::now();
          auto volume = ReadItk(s);
          itkTimes.push_back(Seconds(t0, Clock::now()));
          benchmark::DoNotOptimize(volume->GetBufferPointer());
          break;
        }
      }
    }
    if (!jpeg) {
      const auto t0 = Clock::now();
      auto volume = ReadOurs(s, 1);
      oursOneThread.push_back(Seconds(t0, Clock::now()));
    }
    if (!jpeg) {
      vl::VolumeMemory::Trim();  // nothing kept: the loader's memory is fresh, as on a first load
      const auto t0 = Clock::now();
      auto volume = ReadOurs(s, 0);
      oursFresh.push_back(Seconds(t0, Clock::now()));
    }
    if (!jpeg) {
      const auto t0 = Clock::now();
      auto volume = ReadOurs(s, 0, true);
      oursFreshNew.push_back(Seconds(t0, Clock::now()));
    }
    {
      const auto t0 = Clock::now();
      PlainRead(s, touched.data());
      plainTouched.push_back(Seconds(t0, Clock::now()));
    }
    ++turn;
    ours.push_back(o);
    state.SetIterationTime(o);
  }
  state.counters["ours_ms"] = 1000.0 * Median(ours);
  state.counters["plain_ms"] = 1000.0 * Median(plain);
  state.counters["plain_touched_ms"] = 1000.0 * Median(plainTouched);
  state.counters["itk_ms"] = 1000.0 * Median(itkTimes);
  if (!jpeg) state.counters["ours_1t_ms"] = 1000.0 * Median(oursOneThread);
  if (!jpeg) state.counters["ours_fresh_ms"] = 1000.0 * Median(oursFresh);
  if (!jpeg) state.counters["ours_fresh_new_ms"] = 1000.0 * Median(oursFreshNew);
  if (!jpeg) state.counters["fresh_ratio"] = Median(oursFresh) / Median(plainTouched);
  state.counters["ratio"] = Median(ours) / Median(plain);
  state.counters["ratio_itk"] = Median(ours) / Median(itkTimes);
  state.SetBytesProcessed(int64_t(state.iterations()) * kColumns * kRows * kSlices * 2);
}

BENCHMARK(BM_SeriesLoad)->Arg(0)->Arg(1)->Iterations(benchtiming::Iterations(7))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
