#include "StepTools.h"

namespace vl::cad {

StepTool MarginStepTool(xReconstruction& reconstruction, int kind, int step) {
  (void)reconstruction, (void)kind, (void)step;
  return {};
}

}  // namespace vl::cad
