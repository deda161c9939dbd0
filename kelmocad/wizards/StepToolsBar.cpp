#include "StepTools.h"

#include "xILProvisionalReconstruction.h"
#include "xReconstructionParam.h"

namespace vl::cad {

namespace {

// The provisional's "Bar Attachments" step; its "Bar Construction" step (2) has a panel of its
// own that starts tool 66 and hands it the cross-section handlers.
int BarToolOfStep(int step) {
  switch (step) {
    case 10: return 67;
    default: return 0;
  }
}

}  // namespace

StepTool BarStepTool(xReconstruction& reconstruction, int kind, int step) {
  StepTool tool;
  if (kind != 1) return tool;
  const int id = BarToolOfStep(step);
  // The tools reach the bar through this interface only.
  auto* bars = dynamic_cast<xIBarReconstruction*>(&reconstruction);
  if (!id || !bars) return tool;
  tool.toolId = id;
  tool.params = std::make_unique<xObject>();
  tool.params->SetProperty("Reconstruction", AddressParam(bars));
  return tool;
}

}  // namespace vl::cad
