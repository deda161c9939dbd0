#pragma once
// The CAD tool a reconstruction workflow step starts while the wizard pages stand in for the step
// panels: the margin, abutment, notch, pillar/spacer and bottom-margin steps each open their
// per-tooth tool with a property bag naming the reconstruction ("Reconstruction", and
// "MarginLineIdx" for the margin lines), then hand it the reconstruction's first tooth.
//
// Each family of tools answers for its own steps in its own file; StartStepTool asks them in
// turn and starts the first answer.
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

// ---- margin lines (StepToolsMargins.cpp) ----
// Tool 43 at the crown-and-bridge margin step (line 0) and its emergence-profile step (line 1), 62
// at the provisional margin step.
StepTool MarginStepTool(xReconstruction& reconstruction, int kind, int step);

// ---- abutments, bottom margins, notches (StepToolsAbutments.cpp) ----
StepTool AbutmentStepTool(xReconstruction& reconstruction, int kind, int step);
// The step offers the notch tool (the crown-and-bridge abutments step and the one after it, once
// the abutments have their document objects).
bool IsAbutmentNotchStep(xReconstruction& reconstruction, int kind, int step);
// Starts the notch tool (72) on the reconstruction and hands it the first tooth; true when it runs.
bool StartAbutmentNotchTool(xCrownBridgeReconstruction& reconstruction);

// ---- pillars and spacers (StepToolsPillars.cpp) ----
StepTool PillarStepTool(xReconstruction& reconstruction, int kind, int step);

// ---- the bar (StepToolsBar.cpp) ----
StepTool BarStepTool(xReconstruction& reconstruction, int kind, int step);

// ---- the page side (StepTools.cpp) ----
// Starts the tool of `step` of a reconstruction of `kind` (0 crown and bridge, 1 provisional)
// and hands the tool the first tooth.  A step without a tool closes a tool that an earlier
// step started; a tool the user started stays.  True when a step tool is active afterwards.
bool StartStepTool(xReconstruction& reconstruction, int kind, int step);

}  // namespace vl::cad
