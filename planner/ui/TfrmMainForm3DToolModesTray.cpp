// The tray handle of the free-form tray (layout 34): while one of the tray panel's handle buttons
// is checked and the handle is not placed yet, it follows the pointer over the surfaces, facing
// the viewer; the first left press places it for good.

#include "TfrmMainForm.h"

#include "T3DToolPanels.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TPresenter3D.h"
#include "TWidget3D.h"

#include <QMouseEvent>

#include <vtkActor.h>
#include <vtkMath.h>

namespace {

const char* const kTrayHandleName = "tray_handle";
// The handle sits this share of its height toward the viewer from the surface point.
constexpr double kHandleLift = 0.5 - 0.2;

}  // namespace

void TfrmMainForm::TrayHandleHover(QMouseEvent* event) {
  const T3DToolPanels& panels = Get3DToolPanels();
  if (trayHandlePlaced3D_ || !tItem3DCollection ||
      !(panels.trayHandleButtons[0] || panels.trayHandleButtons[1])) {
    return;
  }
  auto* handle = dynamic_cast<TImplant*>(tItem3DCollection->FindItemByName(kTrayHandleName));
  if (handle && handle->IsDeleted()) handle = nullptr;
  // The pick looks past the handle itself, or it would climb toward the viewer on every move.
  vtkActor* handleActor =
      handle && handle->GetImplantMesh() ? handle->GetImplantMesh()->GetActor() : nullptr;
  const int pickable = handleActor ? handleActor->GetPickable() : 0;
  if (handleActor) handleActor->PickableOff();
  double hit[3];
  vtkProp* prop = nullptr;
  const bool picked = Pick3DAt(event->pos(), 0, hit, &prop) > 0 && prop;
  if (handleActor) handleActor->SetPickable(pickable);
  if (!picked) return;

  if (!handle) {
    handle = tItem3DCollection->AddTrayHandle(hit, panels.trayHandleButtons[0] ? 0 : 1);
    if (!handle || !handle->GetImplantMesh()) return;
  }
  TPresenter3D* presenter = view3D_->GetPresenter();
  double normal[3], up[3], across[3];
  presenter->GetViewPlaneNormal(normal);
  vtkMath::Normalize(normal);
  presenter->GetCameraViewUp(up);
  vtkMath::Cross(up, normal, across);
  vtkMath::Normalize(across);
  TImplantVTK* mesh = handle->GetImplantMesh();
  mesh->AlignAxis(normal, across);
  double size[3];
  mesh->GetSize(size);
  double place[3];
  for (int i = 0; i < 3; ++i) place[i] = hit[i] + kHandleLift * size[2] * normal[i];
  handle->SetPosition(place);
  presenter->RenderInteractive();
}

bool TfrmMainForm::TrayHandlePress(const TWidget3DPress&) {
  if (trayHandlePlaced3D_ || !tItem3DCollection) return false;
  TObject3D* handle = tItem3DCollection->FindItemByName(kTrayHandleName);
  if (!handle || handle->IsDeleted()) return false;
  trayHandlePlaced3D_ = 1;
  Get3DToolPanels().trayConfirmEnabled = true;
  RefreshPickList();
  return true;
}

bool TfrmMainForm::UseAsModelPress(const TWidget3DPress& press) {
  T3DToolPanels& panels = Get3DToolPanels();
  if (!panels.trayUseAsModel || !press.prop || !tItem3DCollection) return false;
  TImplant* object =
      tItem3DCollection->FindImplantByPart(vtkActor::SafeDownCast(press.prop), nullptr);
  if (!object || object->IsDeleted() || !object->GetImplantMesh()) return false;
  panels.trayUseAsModel = false;
  SetUndercutItem(object->GetImplantMesh());
  object->SetVisible(1);
  // The tray layout starts over on its new model.
  if (tLayoutManager) tLayoutManager->SetLayoutType(_WIZARD_CREATE_UNDERCUT);
  RedrawAllViews();
  return true;
}
