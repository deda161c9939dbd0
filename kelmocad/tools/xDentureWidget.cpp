/*
 * Maps the selected jaw and the workflow step to one sub-tool and hands it to the stage host. The
 * constructor and the selector buttons both go through SetJaw, which updates the radio pair and
 * then lets BuildStage read the step as it is at that moment. The base step closes the circle: its
 * Rebuild action comes back to SetJaw by way of RebuildLater. The reconstruction is a plain
 * pointer that the tool does not own.
 */
#include "xDentureWidget.h"

#include "xCADKinds.h"
#include "xCrownBridgeInsertDirectionsWidget.h"
#include "xDentureReconstruction.h"
#include "xDentureStages.h"
#include "xILProvisionalBlockoutWidget.h"
#include "xObject.h"
#include "xParamsWidget.h"
#include "xReconstructionParam.h"
#include "xToothInfo.h"

namespace {

// The workflow's steps that have a stage of this tool.
constexpr int kBlockoutStep = 0;
constexpr int kBaseStep = 3;
constexpr int kInsertDirectionStep = 4;
constexpr int kGingivalStep = 5;
constexpr int kFinalizeStep = 7;

QString JawName(int jaw) {
  const auto& names = GetJawNames();
  const auto found = names.find(jaw);
  return found == names.end() ? QString() : QObject::tr(found->second.toUtf8().constData());
}

}  // namespace

// A reconstruction of another type becomes null in the dynamic_cast; both buttons are then hidden,
// the jaw stays -1 and no stage is built.
xDentureWidget::xDentureWidget(xObject* params)
    : jawSelector(std::make_unique<xDentureBlockoutParams>()),
      reconstruction(dynamic_cast<xDentureReconstruction*>(vl::cad::AddressFromParam<xReconstruction>(params, "Reconstruction"))) {
  const bool lower = reconstruction && !reconstruction->GetTeethOfJaw(0).empty();
  const bool upper = reconstruction && !reconstruction->GetTeethOfJaw(1).empty();
  // Written directly: no panel shows the selector yet.
  jawSelector->Maxilla.visible = upper;
  jawSelector->Mandible.visible = lower;
  jawSelector->Maxilla.OnInvoke = [this] { SetJaw(1, true); };
  jawSelector->Mandible.OnInvoke = [this] { SetJaw(0, true); };
  if (lower)
    SetJaw(0, false);
  else if (upper)
    SetJaw(1, false);
}

xDentureWidget::~xDentureWidget() = default;

// The jaw is stored first because BuildStage reads it. There is no early return for an unchanged
// jaw, since Rebuild relies on this call to replace the stage of the same jaw.
void xDentureWidget::SetJaw(int selected, bool notify) {
  jaw = selected;
  jawSelector->Maxilla.state = jaw == 1;
  jawSelector->Mandible.state = jaw == 0;
  ReplaceStage(BuildStage(), notify);
}

std::shared_ptr<xWidget> xDentureWidget::BuildStage() {
  if (!reconstruction || (jaw != 0 && jaw != 1)) return nullptr;
  switch (reconstruction->GetWizardStep()) {
    case kBlockoutStep: {
      xBlockoutReconstruction* blockout = reconstruction->GetBlockout(jaw);
      if (!blockout) return nullptr;
      // The bag ends with this block, so the tool has to take what it needs from it while being
      // constructed.
      xObject bag;
      bag.SetProperty("Reconstruction", vl::cad::AddressParam(blockout));
      bag.SetProperty("Label", JawName(jaw));
      return std::make_shared<xILProvisionalBlockoutWidget>(&bag);
    }
    case kBaseStep: {
      xDenture* denture = reconstruction->GetDenture(jaw);
      if (!denture) return nullptr;
      vl::cad::DentureBaseActions actions;
      xDentureReconstruction* owner = reconstruction;
      // Creation and deletion keep the jaw this stage was built for, whereas Rebuild reads the
      // member when it runs and so shows the jaw selected by then.
      const int side = jaw;
      actions.Create = [owner, side](const xDentureParameters& values, vtkPoints* outline) {
        owner->CreateDentureBase(side, values, outline);
      };
      actions.Delete = [owner, side] { owner->DeleteDentureBase(side); };
      actions.Rebuild = [this] { RebuildLater([this] { SetJaw(jaw, true); }); };
      return vl::cad::MakeDentureBaseStage(*denture, denture->GetDentureBase() != nullptr, QObject::tr("Denture Base"),
                                           actions);
    }
    case kInsertDirectionStep: {
      xObject bag;
      // The cast passes the address as xReconstruction, the type under which this tool's own
      // constructor reads the same property.
      bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(reconstruction)));
      bag.SetProperty("BoneType", jaw);
      bag.SetProperty("EnableSubParams", false);
      return std::make_shared<xCrownBridgeInsertDirectionsWidget>(&bag);
    }
    case kGingivalStep: {
      std::vector<xToothInfo*> teeth;
      // Translates the tooth's flag to the jaw numbering: an upper tooth gives 1 and is kept only
      // when the jaw is 1.
      for (const auto& tooth : reconstruction->GetTeeth())
        if (tooth && (tooth->IsMaxilla() ? 1 : 0) == jaw) teeth.push_back(tooth.get());
      xDentureReconstruction* owner = reconstruction;
      return vl::cad::MakeGingivalAttachmentStage(teeth, [owner](const xToothInfo& t) { return owner->GetToothMesh(t); });
    }
    case kFinalizeStep: {
      xDenture* denture = reconstruction->GetDenture(jaw);
      return denture ? vl::cad::MakeDentureFinalizeStage(*denture, JawName(jaw)) : nullptr;
    }
    default: return nullptr;
  }
}

xWidget::ParameterList xDentureWidget::GetParameterObjects() const {
  ParameterList list{{GetTitle(), jawSelector.get()}};
  // The qualified call fetches the host's list; without the qualifier this override would call
  // itself endlessly.
  for (const auto& pair : xStageHostWidget::GetParameterObjects()) list.push_back(pair);
  return list;
}
