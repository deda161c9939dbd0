// The 3D view's pick requests: a left press on an object answers what a panel asked for.
//
// The export with a chosen reference (pick-request state 2) writes the exported object in the
// clicked object's coordinate system; the matching panel's use-transformation-from button (layout
// 19) gives the clicked object's registration transformation to the current scan.

#include "TfrmMainForm.h"

#include "TLayoutManager.h"
#include "Ui_matchingWizardFrm.h"

#include "T3DToolPanels.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TWidget3D.h"

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>

namespace {

// The placed object whose part the press hit; null when none or deleted.
TImplant* ClickedObject(TItem3DCollection* items, const TWidget3DPress& press) {
  if (!items || !press.prop) return nullptr;
  TImplant* object = items->FindImplantByPart(vtkActor::SafeDownCast(press.prop), nullptr);
  return object && !object->IsDeleted() ? object : nullptr;
}

// The actor that places the object as a whole (its mesh), else the part that was hit.
vtkActor* PlacementOf(TImplant* object, const TWidget3DPress& press) {
  if (object->GetImplantMesh() && object->GetImplantMesh()->GetActor()) {
    return object->GetImplantMesh()->GetActor();
  }
  return vtkActor::SafeDownCast(press.prop);
}

}  // namespace

bool TfrmMainForm::PickRequestTake(const TWidget3DPress& press) {
  T3DToolPanels& panels = Get3DToolPanels();
  if (panels.pickRequestState != 2) return false;
  TImplant* reference = ClickedObject(tItem3DCollection.get(), press);
  if (!reference) return false;
  vtkActor* referenceActor = PlacementOf(reference, press);
  tItem3DCollection->exportReferenceObject = reference;
  // The request ends before anything is written: a failed export must not leave it pending.
  panels.pickRequestState = 0;
  view3D_->unsetCursor();

  auto* exported = dynamic_cast<TImplant*>(panels.GetPickRequestExported());
  const QString file = panels.pickRequestFile;
  const QString format = panels.pickRequestFormat;
  panels.SetPickRequestExported(nullptr);
  panels.pickRequestFile.clear();
  panels.pickRequestFormat.clear();
  if (!exported || exported->IsDeleted() || !exported->GetImplantMesh() || file.isEmpty()) {
    return true;  // nothing (left) to export: the answer alone
  }
  TImplantVTK* mesh = exported->GetImplantMesh();
  tItem3DCollection->SaveVisibility();
  exported->SetVisible(1);
  // An OBJ takes the object's picture along.
  tItem3DCollection->ExportToTempFile(mesh, mesh->GetActor(),
                                      referenceActor ? referenceActor->GetMatrix() : nullptr,
                                      file, format,
                                      format == "obj" ? mesh->GetTextureFileName() : QString());
  tItem3DCollection->RestoreVisibility();
  RedrawAllViews();
  return true;
}

bool TfrmMainForm::UseTransformationFromPress(const TWidget3DPress& press) {
  if (GetLayoutType() != kLayoutMatching || !PicksTransformationSource()) return false;
  TImplant* object = ClickedObject(tItem3DCollection.get(), press);
  if (!object) return false;
  matchingForm->btnSelectObjectForTransformation->setChecked(false);
  STLRegistrationUseTransformationFrom(object);
  return true;
}

bool TfrmMainForm::STLRegistrationUseTransformationFrom(TObject3D* object) {
  auto* source = dynamic_cast<TImplant*>(object);
  if (!source || source->IsDeleted() || !source->GetImplantMesh() ||
      !source->GetImplantMesh()->GetActor()) {
    return false;
  }
  // A running registration gives its scan the object's registration and moves on.
  if (tLayoutManager && !tLayoutManager->currentScanFile.isEmpty()) {
    if (matchingForm && matchingForm->btnSelectObjectForTransformation)
      matchingForm->btnSelectObjectForTransformation->setChecked(false);
    tLayoutManager->UseTransformationFrom(source);
    return true;
  }
  TPolyObjectVTK* scan = GetUndercutItemMesh();
  if (!scan && tItem3DCollection) {
    auto* selected = dynamic_cast<TImplant*>(tItem3DCollection->FindSelectedItem(0, 0));
    if (selected && !selected->IsDeleted()) scan = selected->GetImplantMesh();
  }
  if (!scan || !scan->GetActor() || scan == source->GetImplantMesh()) return false;

  // The registration transformation is the object's placement as a whole: the scan's own
  // position, orientation and scale give way to a copy of that matrix.
  vtkNew<vtkMatrix4x4> registration;
  registration->DeepCopy(source->GetImplantMesh()->GetActor()->GetMatrix());
  vtkActor* actor = scan->GetActor();
  actor->SetUserTransform(nullptr);
  actor->SetOrigin(0, 0, 0);
  actor->SetPosition(0, 0, 0);
  actor->SetOrientation(0, 0, 0);
  actor->SetScale(1, 1, 1);
  actor->SetUserMatrix(registration);
  scan->PrepareSliceCut();
  RedrawAllViews();
  return true;
}
