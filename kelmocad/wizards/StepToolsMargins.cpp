#include "StepTools.h"

#include "xReconstructionParam.h"

namespace vl::cad {

StepTool MarginStepTool(xReconstruction& reconstruction, int kind, int step) {
  // The provisional draws its preparation margins at its first step; the crown-and-bridge steps
  // start theirs from their step panels.
  if (step != 0 || kind != 1) return {};
  StepTool tool;
  tool.params = std::make_unique<xObject>();
  tool.params->setProperty("Reconstruction", AddressParam(&reconstruction));
  tool.toolId = 62;
  return tool;
}

}  // namespace vl::cad
