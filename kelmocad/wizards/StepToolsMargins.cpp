#include "StepTools.h"

#include "xReconstructionParam.h"

namespace vl::cad {

StepTool MarginStepTool(xReconstruction& reconstruction, int kind, int step) {
  // Both workflows draw the preparation margins at their first step.
  if (step != 0 || (kind != 0 && kind != 1)) return {};
  StepTool tool;
  tool.params = std::make_unique<xObject>();
  tool.params->setProperty("Reconstruction", AddressParam(&reconstruction));
  if (kind == 0) {
    tool.toolId = 43;
    tool.params->setProperty("MarginLineIdx", 0);
  } else {
    tool.toolId = 62;
  }
  return tool;
}

}  // namespace vl::cad
