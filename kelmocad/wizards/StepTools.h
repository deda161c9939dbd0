#pragma once
// The CAD tool a provisional workflow step starts while its wizard page stands in for the step
// panels: the margin, pillar/spacer, bar, blockout and waxup-volume steps each open their tool
// with a property bag naming the reconstruction ("Reconstruction"), then hand a per-tooth tool the
// reconstruction's first tooth.  The crown-and-bridge steps start theirs from their step panels; the notch of the
// abutments is started by the crown-and-bridge page's stand-in button.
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
// Tool 62 at the provisional margin step.
StepTool MarginStepTool(xReconstruction& reconstruction, int kind, int step);

// ---- notches (StepToolsAbutments.cpp) ----
// The step offers the notch tool (the crown-and-bridge abutments step and the one after it, once
// the abutments have their document objects).
bool IsAbutmentNotchStep(xReconstruction& reconstruction, int kind, int step);
// Starts the notch tool (72) on the reconstruction and hands it the first tooth; true when it runs.
bool StartAbutmentNotchTool(xCrownBridgeReconstruction& reconstruction);

// ---- pillars and spacers (StepToolsPillars.cpp) ----
StepTool PillarStepTool(xReconstruction& reconstruction, int kind, int step);

// ---- the bar (StepToolsBar.cpp) ----
StepTool BarStepTool(xReconstruction& reconstruction, int kind, int step);

// ---- the blockout and the waxup volume (StepToolsVolumes.cpp) ----
// Tool 68 at the provisional's "Blockout" step, on the reconstruction's blockout part.
StepTool BlockoutStepTool(xReconstruction& reconstruction, int kind, int step);
// Tool 69 at the provisional's "Waxup Volume" step.
StepTool WaxupVolumeStepTool(xReconstruction& reconstruction, int kind, int step);

// ---- the page side (StepTools.cpp) ----
// Starts the tool of `step` of a reconstruction of `kind` (1 provisional)
// and hands the tool the first tooth.  A step without a tool closes a tool that an earlier
// step started; a tool the user started stays.  True when a step tool is active afterwards.
bool StartStepTool(xReconstruction& reconstruction, int kind, int step);

}  // namespace vl::cad
