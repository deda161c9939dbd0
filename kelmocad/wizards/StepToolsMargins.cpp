#include "StepTools.h"

#include "xReconstructionParam.h"

namespace vl::cad {

namespace {

// The crown-and-bridge step whose title is "Detect Emergency Profile": each crown's second
// margin line, the emergence profile, is drawn as its first one was.
constexpr int kEmergenceProfileStep = 12;

}  // namespace

StepTool MarginStepTool(xReconstruction& reconstruction, int kind, int step) {
  // Both workflows draw the preparation margins at their first step.
  const bool margins = step == 0 && (kind == 0 || kind == 1);
  const bool emergenceProfiles = step == kEmergenceProfileStep && kind == 0;
  if (!margins && !emergenceProfiles) return {};
  StepTool tool;
  tool.params = std::make_unique<xObject>();
  tool.params->setProperty("Reconstruction", AddressParam(&reconstruction));
  if (kind == 0) {
    tool.toolId = 43;
    tool.params->setProperty("MarginLineIdx", emergenceProfiles ? 1 : 0);
  } else {
    tool.toolId = 62;
  }
  return tool;
}

}  // namespace vl::cad
