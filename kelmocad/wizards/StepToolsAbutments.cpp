#include "StepTools.h"

#include "IxPerToothTool.h"
#include "xAbutmentParametric.h"
#include "xCADRuntime.h"
#include "xCrownBridgeReconstruction.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xReconstructionParam.h"
#include "xWidget.h"

namespace vl::cad {

namespace {

// The crown-and-bridge step whose title is "Abutments".
constexpr int kCrownBridgeAbutmentsStep = 15;
// The step after it, where the abutments have their document objects.
constexpr int kCrownBridgeAbutmentsDoneStep = 16;
constexpr int kNotchTool = 72;

std::unique_ptr<xObject> ReconstructionBag(xReconstruction& reconstruction) {
  auto bag = std::make_unique<xObject>();
  bag->SetProperty("Reconstruction", AddressParam(&reconstruction));
  return bag;
}

}  // namespace

bool IsAbutmentNotchStep(xReconstruction& reconstruction, int kind, int step) {
  auto* crownBridge = dynamic_cast<xCrownBridgeReconstruction*>(&reconstruction);
  if (kind != 0 || !crownBridge || (step != kCrownBridgeAbutmentsStep && step != kCrownBridgeAbutmentsDoneStep))
    return false;
  // A notch stands on an abutment's document object, which the workflow makes only on leaving
  // the abutments step: before that the tool would have nothing to place the notch on.
  for (const auto& entry : crownBridge->Abutments)
    if (entry.second && entry.second->GetAbutmentMesh()) return true;
  return false;
}

bool StartAbutmentNotchTool(xCrownBridgeReconstruction& reconstruction) {
  xInputMode* mode = GetInputMode();
  if (!mode) return false;
  std::unique_ptr<xObject> bag = ReconstructionBag(reconstruction);
  if (mode->GetToolId() != kNotchTool) mode->SetTool(kNotchTool, nullptr, bag.get());
  if (mode->GetToolId() != kNotchTool) return false;
  // The notch is put on the abutments: they are shown, whatever the step showed, and the
  // objects panel is told.
  for (const auto& entry : reconstruction.Abutments)
    if (xMeshLabel* mesh = entry.second ? entry.second->GetAbutmentMesh() : nullptr) {
      xWidget::SetObjectOpacity(mesh, 1);
      xWidget::SetObjectVisible(mesh, true);
    }
  if (auto* perTooth = dynamic_cast<IxPerToothTool*>(mode->GetActiveWidget()); perTooth && !reconstruction.GetTeeth().empty())
    perTooth->SelectTooth(reconstruction.GetTeeth().front().get());
  return true;
}

}  // namespace vl::cad
