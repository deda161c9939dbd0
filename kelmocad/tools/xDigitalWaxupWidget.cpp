#include "xDigitalWaxupWidget.h"

#include "xCADRuntime.h"
#include "xDentureStages.h"
#include "xDigitalWaxupReconstruction.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xToothInfo.h"

#include <QMetaObject>

namespace {

constexpr int kBaseStep = 3;
constexpr int kGingivalStep = 5;

}  // namespace

xDigitalWaxupWidget::xDigitalWaxupWidget(xObject* params)
    : xWidget(true),
      reconstruction(dynamic_cast<xDigitalWaxupReconstruction*>(
          vl::cad::AddressFromParam<xReconstruction>(params, "Reconstruction"))) {
  UpdateStage(false);
}

xDigitalWaxupWidget::~xDigitalWaxupWidget() = default;

void xDigitalWaxupWidget::UpdateStage(bool notify) {
  // The old stage lives until the panel has let go of its controls.
  const std::shared_ptr<xWidget> old = std::move(subTool);
  subTool = BuildStage();
  if (!notify) return;
  if (xInputMode* mode = GetInputMode()) mode->FireToolStateChanged(nullptr);
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

std::shared_ptr<xWidget> xDigitalWaxupWidget::BuildStage() {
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
      actions.Rebuild = [this] { RebuildLater(); };
      return vl::cad::MakeDentureBaseStage(*denture, reconstruction->HasDentureBase(), QString(), actions);
    }
    case kGingivalStep: {
      std::vector<xToothInfo*> teeth;
      for (const auto& tooth : reconstruction->GetTeeth()) teeth.push_back(tooth.get());
      xDigitalWaxupReconstruction* owner = reconstruction;
      return vl::cad::MakeGingivalAttachmentStage(teeth, [owner](const xToothInfo& t) { return owner->GetToothMesh(t); });
    }
    default: return nullptr;
  }
}

void xDigitalWaxupWidget::RebuildLater() {
  QMetaObject::invokeMethod(deferred.get(), [this] { UpdateStage(true); }, Qt::QueuedConnection);
}

xWidget::ParameterList xDigitalWaxupWidget::GetParameterObjects() const {
  return subTool ? subTool->GetParameterObjects() : ParameterList{};
}

bool xDigitalWaxupWidget::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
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

bool xDigitalWaxupWidget::OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  middlePressed = true;
  return xWidget::OnMiddleButtonDown(x, y, modifiers, view);
}

bool xDigitalWaxupWidget::OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  middlePressed = false;
  return xWidget::OnMiddleButtonUp(x, y, modifiers, view);
}

void xDigitalWaxupWidget::OnViewEvent(xViewWidget* view, int code) {
  if (subTool) subTool->OnViewEvent(view, code);
}

std::vector<std::shared_ptr<xWidget>> xDigitalWaxupWidget::GetSubTools() const {
  if (!subTool) return {};
  return {subTool};
}
