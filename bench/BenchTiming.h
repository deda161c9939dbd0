#pragma once
// Timing helpers the benchmarks share: each times its own code and its reference by hand (so
// both see the same warm data) and reports medians.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace benchtiming {

// A smoke run (VL_BENCH_SMOKE set and not "0", as the test command sets it) shows that every
// benchmark still runs: one iteration each, on the small data the benchmark picks with Sized, and
// no timing judged.
inline bool Smoke() {
  const char* value = std::getenv("VL_BENCH_SMOKE");
  return value && *value && std::strcmp(value, "0") != 0;
}

// The iterations a benchmark registers: `full` in a measuring run, one in a smoke run.
inline int Iterations(int full) { return Smoke() ? 1 : full; }

// The data size of a measuring run, or the small one of a smoke run.
template <typename T>
T Sized(T full, T smoke) {
  return Smoke() ? smoke : full;
}

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0.0 : (n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]));
}

// The counters every benchmark reports: the medians of both runs in milliseconds and their ratio
// (ours / reference).
inline void ReportRatio(benchmark::State& state, const std::vector<double>& ours,
                        const std::vector<double>& reference) {
  state.counters["ours_ms"] = 1000.0 * Median(ours);
  state.counters["reference_ms"] = 1000.0 * Median(reference);
  state.counters["ratio"] = Median(ours) / Median(reference);
}

// One benchmark iteration per state step: our side and the reference each run once, in an order
// that alternates between iterations so neither always finds the caches the other left.  Each
// side returns the seconds it measured (so it can leave its own set-up out); our time is the
// iteration's manual time.
inline void RunAlternating(benchmark::State& state, const std::function<double()>& oursSide,
                           const std::function<double()>& referenceSide, std::vector<double>& ours,
                           std::vector<double>& reference) {
  bool oursFirst = true;
  for (auto _ : state) {
    double o = 0, r = 0;
    if (oursFirst) {
      o = oursSide();
      r = referenceSide();
    } else {
      r = referenceSide();
      o = oursSide();
    }
    oursFirst = !oursFirst;
    ours.push_back(o);
    reference.push_back(r);
    state.SetIterationTime(o);
  }
}

}  // namespace benchtiming
