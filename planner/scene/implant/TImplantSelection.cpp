// TImplant: selection and emphasis, and which part a pick in the 3D view hit.

#include "TImplant.h"

#include "TCurveVTK.h"
#include "TImplantVTK.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TRenderWindow.h"

#include <vtkActor.h>
#include <vtkBoxWidget2.h>

int TImplant::GetPickedPart(const vtkProp* actor) const {
  if (!body || !actor) return kPickNone;
  const auto is = [actor](const TPolyObjectVTK* mesh) {
    return mesh && static_cast<const vtkProp*>(mesh->GetActor()) == actor;
  };
  if (is(body.get())) return kPickBody;
  for (const auto& tube : centerlines) {
    if (tube && static_cast<const vtkProp*>(tube->GetActor()) == actor) return kPickCenterline;
  }
  if (is(parts[kAbutment].get())) return kPickAbutment;
  if (is(parts[kScanAbutment].get())) return kPickScanAbutment;
  if (is(parts[kSleeve].get()) || is(parts[kSleeveShape].get())) return kPickSleeve;
  if (is(parts[kSafetyZone].get())) return kPickSafetyZone;
  if (is(parts[kSecondaryAbutment].get())) return kPickSecondaryAbutment;
  return kPickNone;
}

void TImplant::SetSelected(int value) {
  TItem3D::SetSelected(value);
  ApplyPartColours(color);
  RequestRender();
  vtkBoxWidget2* boxWidget = GetBoxWidget();
  if (!value) {
    // The box's handles belong to the selection: they go with it.
    if (boxWidget) boxWidget->EnabledOff();
    return;
  }
  TRenderWindow* window = PlannerServices().GetRenderWindow();
  // A tooth or an imported implant is moved by its box: the 3D view's box tool takes over.
  if (boxWidget && IsEnabled() && window) PlannerServices().Set3DToolMode(1);
  // The 3D view's value label belongs to the selected object of the main view.
  if (window && renderer && window->GetRenderer() == renderer) Show3DIndicator(1);
}

void TImplant::SetEnabled(int value) {
  TItem3D::SetEnabled(value);
  vtkBoxWidget2* boxWidget = GetBoxWidget();
  if (value || !boxWidget) return;
  // A locked object cannot be moved by its box either.
  boxWidget->EnabledOff();
  RequestRender();
}

void TImplant::SetHighlighted(int value) {
  TItem3D::SetHighlighted(value);
  ApplyPartColours(color);
  RequestRender();
}
