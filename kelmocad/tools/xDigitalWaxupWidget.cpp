/*
 * Chooses the sub-tool for the reconstruction's current step and passes it to the stage host, at
 * construction and at each UpdateStage call. The base step's actions work on the reconstruction
 * and then come back to UpdateStage through RebuildLater. The reconstruction is not owned here.
 */
#include "xDigitalWaxupWidget.h"

#include "xDentureStages.h"
#include "xDigitalWaxupReconstruction.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xToothInfo.h"

namespace {

constexpr int kBaseStep = 3;
constexpr int kGingivalStep = 5;

}  // namespace

xDigitalWaxupWidget::xDigitalWaxupWidget(xObject* params)
    : reconstruction(dynamic_cast<xDigitalWaxupReconstruction*>(
          vl::cad::AddressFromParam<xReconstruction>(params, "Reconstruction"))) {
  UpdateStage(false);
}

xDigitalWaxupWidget::~xDigitalWaxupWidget() = default;

void xDigitalWaxupWidget::UpdateStage(bool notify) { ReplaceStage(BuildStage(), notify); }

std::shared_ptr<xWidget> xDigitalWaxupWidget::BuildStage() {
  // Null when the bag held a reconstruction of another type; the tool then stays without a
  // sub-tool.
  if (!reconstruction) return nullptr;
  switch (reconstruction->GetWizardStep()) {
    case kBaseStep: {
      xDenture* denture = reconstruction->GetDenture();
      if (!denture) return nullptr;
      xDigitalWaxupReconstruction* owner = reconstruction;
      vl::cad::DentureBaseActions actions;
      actions.Create = [owner](const xDentureParameters& values, vtkPoints* outline) {
        owner->CreateDentureBase(values, outline);
      };
      actions.Delete = [owner] { owner->DeleteDentureBase(); };
      actions.Rebuild = [this] { RebuildLater([this] { UpdateStage(true); }); };
      // Whether a base exists is asked anew at each build, which is how the rebuild after an
      // action switches between outline and delete panel.
      return vl::cad::MakeDentureBaseStage(*denture, reconstruction->HasDentureBase(), QString(), actions);
    }
    case kGingivalStep: {
      std::vector<xToothInfo*> teeth;
      // Null teeth may pass, as the stage skips them.
      for (const auto& tooth : reconstruction->GetTeeth()) teeth.push_back(tooth.get());
      xDigitalWaxupReconstruction* owner = reconstruction;
      return vl::cad::MakeGingivalAttachmentStage(teeth, [owner](const xToothInfo& t) { return owner->GetToothMesh(t); });
    }
    default: return nullptr;
  }
}
