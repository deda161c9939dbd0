#pragma once
// CutOffsetTuning: the six process-wide smoothing values of the cut-and-offset sweep (frame
// smoothing passes and window, base smoothing window and passes, vector smoothing window and
// passes).  The volume generation and the tray region cut set them before a sweep; a sweep takes
// them as its settings through Settings().  They start at the sweep's own defaults.
//
// A caller that changes them for its own sweep only keeps a Scope, which puts back the six
// values it found when it ends.

#include "xCutOffsetProfile.h"

#include <array>

namespace CutOffsetTuning {

using Values = std::array<int, 6>;

Values Get();
void Set(const Values& values);
// The sampling and collision settings of a fresh xCutOffsetSettings with the six values in place.
xCutOffsetSettings Settings();

class Scope {
 public:
  Scope() : saved(Get()) {}
  explicit Scope(const Values& values) : saved(Get()) { Set(values); }
  ~Scope() { Set(saved); }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  Values saved;
};

}  // namespace CutOffsetTuning
