#include "xDentureWidget.h"

#include "xCADKinds.h"
#include "xCADRuntime.h"
#include "xCrownBridgeInsertDirectionsWidget.h"
#include "xDentureReconstruction.h"
#include "xDentureStages.h"
#include "xDocumentState.h"
#include "xILProvisionalBlockoutWidget.h"
#include "xInputMode.h"
#include "xObject.h"
#include "xParamsWidget.h"
#include "xReconstructionParam.h"
#include "xToothInfo.h"

#include <QMetaObject>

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

xDentureWidget::xDentureWidget(xObject* params)
    : xWidget(true),
      jawSelector(std::make_unique<xDentureBlockoutParams>()),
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

void xDentureWidget::SetJaw(int selected, bool notify) {
  jaw = selected;
  jawSelector->Maxilla.state = jaw == 1;
  jawSelector->Mandible.state = jaw == 0;
  // The old stage lives until the panel has let go of its controls.
  const std::shared_ptr<xWidget> old = std::move(subTool);
  subTool = BuildStage();
  if (!notify) return;
  if (xInputMode* mode = GetInputMode()) mode->FireToolStateChanged(nullptr);
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

std::shared_ptr<xWidget> xDentureWidget::BuildStage() {
  if (!reconstruction || (jaw != 0 && jaw != 1)) return nullptr;
  switch (reconstruction->GetWizardStep()) {
    case kBlockoutStep: {
      xBlockoutReconstruction* blockout = reconstruction->GetBlockout(jaw);
      if (!blockout) return nullptr;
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
      const int side = jaw;
      actions.Create = [owner, side](const xDentureParameters& values, vtkPoints* outline) {
        owner->CreateDentureBase(side, values, outline);
      };
      actions.Delete = [owner, side] { owner->DeleteDentureBase(side); };
      actions.Rebuild = [this] { RebuildLater(); };
      return vl::cad::MakeDentureBaseStage(*denture, denture->GetDentureBase() != nullptr, QObject::tr("Denture Base"),
                                           actions);
    }
    case kInsertDirectionStep: {
      xObject bag;
      bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(reconstruction)));
      bag.SetProperty("BoneType", jaw);
      bag.SetProperty("EnableSubParams", false);
      return std::make_shared<xCrownBridgeInsertDirectionsWidget>(&bag);
    }
    case kGingivalStep: {
      std::vector<xToothInfo*> teeth;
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

void xDentureWidget::RebuildLater() {
  QMetaObject::invokeMethod(deferred.get(), [this] { SetJaw(jaw, true); }, Qt::QueuedConnection);
}

xWidget::ParameterList xDentureWidget::GetParameterObjects() const {
  ParameterList list{{GetTitle(), jawSelector.get()}};
  if (subTool)
    for (const auto& pair : subTool->GetParameterObjects()) list.push_back(pair);
  return list;
}

bool xDentureWidget::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                                 xWidgetHit* hit) {
  (void)hit;
  if (!subTool) return false;
  // With no button held the sub-tool first tells what lies under the pointer.
  xWidgetHit& record = GetHitRecord();
  if (!leftPressed && !rightPressed && !middlePressed) {
    record.Reset();
    subTool->HitTest(x, y, modifiers, view, &record);
  }
  return subTool->OnMouseMove(x, y, previousX, previousY, modifiers, view, &record);
}

bool xDentureWidget::OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  middlePressed = true;
  return xWidget::OnMiddleButtonDown(x, y, modifiers, view);
}

bool xDentureWidget::OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  middlePressed = false;
  return xWidget::OnMiddleButtonUp(x, y, modifiers, view);
}

void xDentureWidget::OnViewEvent(xViewWidget* view, int code) {
  if (subTool) subTool->OnViewEvent(view, code);
}

std::vector<std::shared_ptr<xWidget>> xDentureWidget::GetSubTools() const {
  if (!subTool) return {};
  return {subTool};
}
