// TfrmMainForm: what the wizard steps hand back when they are left: the surfaces the surface step
// made (deleted on Exit, kept on Next) and the implant tool box's scan switches, which follow the
// scans that exist once the teeth step ends.
#include "TfrmMainForm.h"

#include "TImplant.h"
#include "TImplantToolBox.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"

#include <QCheckBox>

void TfrmMainForm::DeleteSurfacesMadeInStep() {
  const QList<QPointer<QObject>> made = surfacesMadeInStep_;
  surfacesMadeInStep_.clear();
  TItem3DCollection* items = GetItem3DCollection();
  if (!items) return;
  bool deleted = false;
  for (const QPointer<QObject>& entry : made) {
    auto* surface = qobject_cast<TImplant*>(entry.data());
    if (!surface || items->IndexOf(surface) < 0) continue;
    deleted = items->DeleteItemWithForce(surface, 1) || deleted;
  }
  if (deleted) RefreshVisibleWindows();
}

int TfrmMainForm::SurfacesMadeInStepCount() const {
  TItem3DCollection* items = tItem3DCollection.get();
  int count = 0;
  // A surface deleted again (from the object list) is no longer the step's work.
  for (const QPointer<QObject>& entry : surfacesMadeInStep_) {
    auto* surface = qobject_cast<TImplant*>(entry.data());
    if (surface && !surface->IsDeleted() && items && items->IndexOf(surface) >= 0) ++count;
  }
  return count;
}

void TfrmMainForm::UpdateSTLModelCheckboxes() {
  if (!implantToolBox || !tItem3DCollection) return;
  // Only checked, never cleared: the boxes are clicked to load or show a scan, so checking
  // one by code changes no scan.
  if (tItem3DCollection->FindItemOfType(_MODEL) && implantToolBox->ModelSwitch())
    implantToolBox->ModelSwitch()->setChecked(true);
  if (tItem3DCollection->FindItemOfType(_PROSTHESIS) && implantToolBox->ProsthesisSwitch())
    implantToolBox->ProsthesisSwitch()->setChecked(true);
}
