#pragma once
// Peak-memory helpers the benchmarks share: the resident size lines of /proc/self/status, a reset
// of the process's peak to its present size, and a measurement of one side's time and the peak
// memory it added.

#include "BenchTiming.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace benchmemory {

// Kilobytes of a "Vm...:" line of /proc/self/status.
inline long StatusKiB(const char* key) {
  FILE* file = std::fopen("/proc/self/status", "r");
  if (!file) return 0;
  char line[256];
  long value = 0;
  const std::size_t length = std::strlen(key);
  while (std::fgets(line, sizeof line, file)) {
    if (std::strncmp(line, key, length) == 0) {
      value = std::atol(line + length);
      break;
    }
  }
  std::fclose(file);
  return value;
}

// Hands freed memory back and resets the process's peak resident size to its present size.
inline void ResetPeak() {
  malloc_trim(0);
  if (FILE* file = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", file);
    std::fclose(file);
  }
}

struct Measured {
  double seconds = 0;
  double peakMiB = 0;
};

template <typename Work>
Measured Measure(Work&& work) {
  ResetPeak();
  const long before = StatusKiB("VmRSS:");
  const auto t0 = benchtiming::Clock::now();
  work();
  Measured m;
  m.seconds = benchtiming::Seconds(t0, benchtiming::Clock::now());
  m.peakMiB = double(StatusKiB("VmHWM:") - before) / 1024.0;
  return m;
}

// The counters of both sides' peaks: `ours_peak_mb`, `reference_peak_mb` (medians) and their
// `memory_ratio`.
inline void ReportPeaks(benchmark::State& state, const std::vector<double>& ours,
                        const std::vector<double>& reference) {
  const double oursPeak = benchtiming::Median(ours), referencePeak = benchtiming::Median(reference);
  state.counters["ours_peak_mb"] = oursPeak;
  state.counters["reference_peak_mb"] = referencePeak;
  state.counters["memory_ratio"] = referencePeak > 0 ? oursPeak / referencePeak : 0.0;
}

}  // namespace benchmemory
