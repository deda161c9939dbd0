#include "StepTools.h"

#include "xILProvisionalReconstruction.h"
#include "xReconstructionParam.h"

namespace vl::cad {

namespace {

// The provisional's steps with a pillar, spacer or slot tool: "Pillar Construction",
// "Spacer Construction" and "Spacer/Slot Construction".
int PillarToolOfStep(int step) {
  switch (step) {
    case 1: return 63;
    case 7: return 64;
    case 8: return 65;
    default: return 0;
  }
}

}  // namespace

StepTool PillarStepTool(xReconstruction& reconstruction, int kind, int step) {
  StepTool tool;
  if (kind != 1) return tool;
  const int id = PillarToolOfStep(step);
  // The tool reaches the pillars and spacers through this interface only.
  auto* pillars = dynamic_cast<xIPillarReconstruction*>(&reconstruction);
  if (!id || !pillars) return tool;
  tool.toolId = id;
  tool.params = std::make_unique<xObject>();
  tool.params->SetProperty("Reconstruction", AddressParam(pillars));
  return tool;
}

}  // namespace vl::cad
