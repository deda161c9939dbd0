// xKelmoCAD: the way into the bone segmentation workflow.  The document's bone segmentation
// reconstruction (read with the project, else made here) becomes the selected one, its step
// shows (the slice views beside the 3D view), and in its first step the bone segmentation tool
// starts on it, its controls in the active tool's panel.

#include "xKelmoCAD.h"

#include "xBoneSegmentationReconstruction.h"
#include "xDocument.h"
#include "xObject.h"
#include "xReconstructionParam.h"

#include <QCoreApplication>

xBoneSegmentationReconstruction* xKelmoCAD::StartBoneSegmentation() {
  xDocument* doc = GetDocument();
  if (!IsCreated() || !doc) return nullptr;
  xBoneSegmentationReconstruction* workflow = nullptr;
  for (const auto& reconstruction : doc->GetReconstructions())
    if ((workflow = dynamic_cast<xBoneSegmentationReconstruction*>(reconstruction.get()))) break;
  if (!workflow) {
    auto made = std::make_unique<xBoneSegmentationReconstruction>();
    made->SetIdentity(QCoreApplication::translate("xKelmoCAD", "Bone Segmentation"), QString(), 0);
    workflow = static_cast<xBoneSegmentationReconstruction*>(doc->AddReconstruction(std::move(made)));
  }
  if (!workflow) return nullptr;
  doc->SetReconstructionSelection({workflow}, nullptr, false);
  SetTool(0);
  workflow->UpdateDisplay(1, -1);
  if (workflow->GetWizardStep() == 0) {
    xObject bag;
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(workflow));
    xObject* params = &bag;
    SetTool(60, &params);
  }
  return workflow;
}
