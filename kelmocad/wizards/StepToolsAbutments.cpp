#include "StepTools.h"

#include "IxPerToothTool.h"
#include "xCADRuntime.h"
#include "xCrownBridgeReconstruction.h"
#include "xInputMode.h"
#include "xReconstructionParam.h"
#include "xWidget.h"

namespace vl::cad {

namespace {

// The crown-and-bridge step whose title is "Abutments".
constexpr int kCrownBridgeAbutmentsStep = 15;
constexpr int kAbutmentsTool = 75;
constexpr int kNotchTool = 72;

std::unique_ptr<xObject> ReconstructionBag(xReconstruction& reconstruction) {
  auto bag = std::make_unique<xObject>();
  bag->SetProperty("Reconstruction", AddressParam(&reconstruction));
  return bag;
}

}  // namespace

StepTool AbutmentStepTool(xReconstruction& reconstruction, int kind, int step) {
  if (kind != 0 || step != kCrownBridgeAbutmentsStep || !dynamic_cast<xCrownBridgeReconstruction*>(&reconstruction))
    return {};
  return {kAbutmentsTool, ReconstructionBag(reconstruction)};
}

bool IsAbutmentNotchStep(xReconstruction& reconstruction, int kind, int step) {
  return AbutmentStepTool(reconstruction, kind, step).toolId == kAbutmentsTool;
}

bool StartAbutmentNotchTool(xCrownBridgeReconstruction& reconstruction) {
  xInputMode* mode = GetInputMode();
  if (!mode) return false;
  std::unique_ptr<xObject> bag = ReconstructionBag(reconstruction);
  if (mode->GetToolId() != kNotchTool) mode->SetTool(kNotchTool, nullptr, bag.get());
  if (mode->GetToolId() != kNotchTool) return false;
  if (auto* perTooth = dynamic_cast<IxPerToothTool*>(mode->GetActiveWidget()); perTooth && !reconstruction.GetTeeth().empty())
    perTooth->SelectTooth(reconstruction.GetTeeth().front().get());
  return true;
}

}  // namespace vl::cad
