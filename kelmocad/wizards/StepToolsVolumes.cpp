#include "StepTools.h"

#include "xBlockoutReconstruction.h"
#include "xReconstruction.h"
#include "xReconstructionParam.h"

namespace vl::cad {

namespace {

// The provisional's "Blockout" and "Waxup Volume" steps and their tools.
constexpr int kBlockoutStep = 4;
constexpr int kBlockoutTool = 68;
constexpr int kWaxupVolumeStep = 5;
constexpr int kWaxupVolumeTool = 69;

}  // namespace

StepTool BlockoutStepTool(xReconstruction& reconstruction, int kind, int step) {
  StepTool tool;
  if (kind != 1 || step != kBlockoutStep) return tool;
  // The tool reaches the blockout through the reconstruction's blockout part only.
  auto* blockout = dynamic_cast<xBlockoutReconstruction*>(&reconstruction);
  if (!blockout) return tool;
  tool.toolId = kBlockoutTool;
  tool.params = std::make_unique<xObject>();
  tool.params->SetProperty("Reconstruction", AddressParam(blockout));
  return tool;
}

StepTool WaxupVolumeStepTool(xReconstruction& reconstruction, int kind, int step) {
  StepTool tool;
  if (kind != 1 || step != kWaxupVolumeStep) return tool;
  tool.toolId = kWaxupVolumeTool;
  tool.params = std::make_unique<xObject>();
  tool.params->SetProperty("Reconstruction", AddressParam(&reconstruction));
  return tool;
}

}  // namespace vl::cad
