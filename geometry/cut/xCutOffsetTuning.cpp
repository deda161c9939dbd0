#include "xCutOffsetTuning.h"

#include <atomic>

namespace {

// Written on the GUI thread before a job starts and read by the job's worker: atomics keep the
// reads whole without a lock.
struct TuningSlots {
  TuningSlots() {
    const xCutOffsetSettings d;
    const int values[6] = {d.FrameSmoothPasses,  d.FrameSmoothWindow,  d.BaseSmoothWindow,
                           d.BaseSmoothPasses,   d.VectorSmoothWindow, d.VectorSmoothPasses};
    for (size_t i = 0; i < 6; ++i) cells[i].store(values[i]);
  }
  std::array<std::atomic<int>, 6> cells;
};

std::array<std::atomic<int>, 6>& Slots() {
  static TuningSlots tuning;
  return tuning.cells;
}

}  // namespace

namespace CutOffsetTuning {

Values Get() {
  Values out{};
  for (size_t i = 0; i < out.size(); ++i) out[i] = Slots()[i].load();
  return out;
}

void Set(const Values& values) {
  for (size_t i = 0; i < values.size(); ++i) Slots()[i].store(values[i]);
}

xCutOffsetSettings Settings() {
  const Values v = Get();
  xCutOffsetSettings s;
  s.FrameSmoothPasses = v[0];
  s.FrameSmoothWindow = v[1];
  s.BaseSmoothWindow = v[2];
  s.BaseSmoothPasses = v[3];
  s.VectorSmoothWindow = v[4];
  s.VectorSmoothPasses = v[5];
  return s;
}

}  // namespace CutOffsetTuning
