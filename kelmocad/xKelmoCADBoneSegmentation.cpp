// xKelmoCAD: the way into the bone segmentation workflow.  The document's bone segmentation
// reconstruction (read with the project, else made here) becomes the selected one, its step
// shows, and the step's tool starts on it: the bone segmentation tool in step 0, the bone graft
// tool in step 2, none in the others.

#include "xKelmoCAD.h"

#include "xBoneSegmentationReconstruction.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xObject.h"
#include "xReconstructionParam.h"

#include <QCoreApplication>

namespace {

constexpr int kBoneSegmentationTool = 60;
constexpr int kBoneGraftTool = 80;

}  // namespace

xBoneSegmentationReconstruction* xKelmoCAD::GetBoneSegmentation() const {
  xDocument* doc = IsCreated() ? document.get() : nullptr;
  if (!doc) return nullptr;
  for (const auto& reconstruction : doc->GetReconstructions())
    if (auto* workflow = dynamic_cast<xBoneSegmentationReconstruction*>(reconstruction.get())) return workflow;
  return nullptr;
}

xBoneSegmentationReconstruction* xKelmoCAD::StartBoneSegmentation() {
  xDocument* doc = GetDocument();
  if (!IsCreated() || !doc) return nullptr;
  xBoneSegmentationReconstruction* workflow = GetBoneSegmentation();
  if (!workflow) {
    auto made = std::make_unique<xBoneSegmentationReconstruction>();
    made->SetIdentity(QCoreApplication::translate("xKelmoCAD", "Bone Segmentation"), QString(), 0);
    workflow = static_cast<xBoneSegmentationReconstruction*>(doc->AddReconstruction(std::move(made)));
  }
  if (!workflow) return nullptr;
  doc->SetReconstructionSelection({workflow}, nullptr, false);
  SetTool(0);
  workflow->UpdateDisplay(1, -1);
  StartBoneSegmentationStepTool();
  // The views draw what the step shows (bones read with the project included).
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(true, nullptr);
  return workflow;
}

int xKelmoCAD::StartBoneSegmentationStepTool() {
  xBoneSegmentationReconstruction* workflow = GetBoneSegmentation();
  if (!workflow) return 0;
  const int step = workflow->GetWizardStep();
  // The step may have switched between the 3D view alone and the 3D view beside the slices.
  ApplyViewWindowCenter();
  const int wanted = step == 0 ? kBoneSegmentationTool : step == 2 ? kBoneGraftTool : 0;
  // A tool already running on the step keeps its working images.
  if (GetCurrentToolId() == wanted) return wanted;
  if (wanted == 0) {
    SetTool(0);
    return 0;
  }
  xObject bag;
  bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(workflow)));
  xObject* params = &bag;
  SetTool(wanted, &params);
  return GetCurrentToolId();
}
