#include "StepTools.h"

#include "xCADRuntime.h"
#include "xInputMode.h"

namespace vl::cad {

namespace {

// The id the last step tool was started with: leaving its step closes it, but never a tool the
// user picked in between.
int lastStepToolId = 0;
// The step and record it was started for: the same tool id at another step is a tool built from
// another bag.
int lastStep = -1;
const xReconstruction* lastReconstruction = nullptr;

}  // namespace

bool StartStepTool(xReconstruction& reconstruction, int kind, int step) {
  xInputMode* mode = GetInputMode();
  if (!mode) return false;
  StepTool tool = BarStepTool(reconstruction, kind, step);
  if (!tool.toolId) {
    if (lastStepToolId && mode->GetToolId() == lastStepToolId) mode->SetTool(0);
    lastStepToolId = 0;
    return false;
  }
  const bool sameStart = mode->GetToolId() == tool.toolId && lastStepToolId == tool.toolId && lastStep == step &&
                         lastReconstruction == &reconstruction;
  if (!sameStart) {
    // The input mode keeps a running tool of the same id: it is ended first to take the new bag.
    if (mode->GetToolId() == tool.toolId) mode->SetTool(0);
    mode->SetTool(tool.toolId, nullptr, tool.params.get());
  }
  if (mode->GetToolId() != tool.toolId) return false;
  lastStepToolId = tool.toolId;
  lastStep = step;
  lastReconstruction = &reconstruction;
  return true;
}

}  // namespace vl::cad
