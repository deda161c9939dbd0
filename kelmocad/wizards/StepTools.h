#pragma once
// The CAD tools the workflow pages start themselves, where a step has no step panel to start
// one: the provisional's "Bar Attachments" step opens its tool with a property bag naming the
// reconstruction's bar ("Reconstruction"); the notch of the abutments is started by the
// crown-and-bridge page's stand-in button.
//
// Each family of tools answers for its own steps in its own file; StartStepTool starts the
// answer.
//
// @warning GUI thread only.

#include "xObject.h"

#include <memory>

class xCrownBridgeReconstruction;
class xReconstruction;

namespace vl::cad {

// A tool id (0: the step has no tool of this family) and the bag it is built from.
struct StepTool {
  int toolId = 0;
  std::unique_ptr<xObject> params;
};

// ---- notches (StepToolsAbutments.cpp) ----
// The step offers the notch tool (the crown-and-bridge abutments step and the one after it, once
// the abutments have their document objects).
bool IsAbutmentNotchStep(xReconstruction& reconstruction, int kind, int step);
// Starts the notch tool (72) on the reconstruction and hands it the first tooth; true when it runs.
bool StartAbutmentNotchTool(xCrownBridgeReconstruction& reconstruction);

// ---- the bar (StepToolsBar.cpp) ----
StepTool BarStepTool(xReconstruction& reconstruction, int kind, int step);

// ---- the page side (StepTools.cpp) ----
// Starts the tool of `step` of a reconstruction of `kind` (1 provisional).  A step without a
// tool closes a tool that an earlier step started; a tool the user started stays.  True when a step tool is active afterwards.
bool StartStepTool(xReconstruction& reconstruction, int kind, int step);

}  // namespace vl::cad
