// TfrmMainForm: which props of the 3D view the pickers can hit.  The planning meshes (implants,
// pins and their abutments and sleeves, teeth, scans and guides of sub kind 33, nerves) go into
// both pick lists whether shown or not; an item kept for undo goes into neither.  The entries
// other parts add (the ruler's spheres, the slab markers) stay where their owners put them.
#include "TfrmMainForm.h"

#include "T3DMeasurement.h"
#include "T3DMeasurementActors.h"
#include "TCurveVTK.h"
#include "TFreeModellation.h"
#include "TGroupWidget.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TNerve.h"
#include "TObjectType.h"
#include "TRenderWindow.h"

#include <QToolButton>

#include <vtkActor.h>
#include <vtkCellPicker.h>
#include <vtkPropCollection.h>
#include <vtkWorldPointPicker.h>

#include <algorithm>

namespace {

bool Checked(const QToolButton* button) { return button && button->isChecked(); }

}  // namespace

void TfrmMainForm::RefreshPickList() { UpdatePickList(); }

void TfrmMainForm::OnChangeItemCount(int updateListOnly) {
  if (TGroupWidget* group = GetGroupWidget()) {
    // The groups open before stay open when their text is unchanged.
    const QStringList expanded = group->GetExpandedGroups();
    group->ClearGroups();
    group->RebuildTree();
    group->RestoreExpandedGroups(expanded);
    group->ShowFirstPage();
    group->AdjustHeight(nullptr);
  }
  // An item added or taken away shows in the implant table strip at once.
  if (tLayoutManager) tLayoutManager->RefreshMadeImplantTables();
  if (updateListOnly != 0) return;
  if (tItem3DCollection) tItem3DCollection->CheckCollisions(nullptr, 0);
  UpdatePickList();
  // The views show the new item set.
  RefreshVisibleWindows();
}

void TfrmMainForm::UpdatePickList() {
  TRenderWindow* window = GetRenderWindow();
  vtkWorldPointPicker* pointPicker = window ? window->GetWorldPointPicker() : nullptr;
  vtkCellPicker* cellPicker = window ? window->GetCellPicker() : nullptr;
  if (!pointPicker || !cellPicker) return;
  for (const auto& prop : objectPickProps_) pointPicker->DeletePickList(prop);
  for (const auto& prop : cellPickProps_) cellPicker->DeletePickList(prop);
  objectPickProps_.clear();
  cellPickProps_.clear();
  pickListItemCount_ = tItem3DCollection ? tItem3DCollection->GetCount() : 0;

  T3DMeasurement* ruler = Get3DMeasurement();
  // The cell picker keeps to its list while a ruler is being measured, so a ruler point lands on
  // a planning mesh or a ruler sphere; otherwise it hits any prop (the volume included).
  cellPicker->SetPickFromList(ruler ? 1 : 0);

  const auto addPoint = [&](vtkProp* prop) {
    if (!prop || pointPicker->GetPickList()->IsItemPresent(prop)) return;
    pointPicker->AddPickList(prop);
    objectPickProps_.emplace_back(prop);
  };
  const auto addCell = [&](vtkProp* prop) {
    if (!prop || cellPicker->GetPickList()->IsItemPresent(prop)) return;
    cellPicker->AddPickList(prop);
    cellPickProps_.emplace_back(prop);
  };
  const auto addBoth = [&](vtkProp* prop) {
    addPoint(prop);
    addCell(prop);
  };

  for (int i = 0; i < pickListItemCount_; ++i) {
    TObject3D* item = tItem3DCollection->GetItem(i);
    if (!item || item->IsDeleted()) continue;
    const int type = item->GetType();
    if (type == _IMPLANT || type == _TOOTH || item->GetSubType() == _MESH_OBJECT) {
      auto* implant = dynamic_cast<TImplant*>(item);
      if (!implant || !implant->GetImplantMesh()) continue;
      addBoth(implant->GetImplantMesh()->GetActor());
      // Its parts (abutments, sleeve, guide and model tools); the translucent safety zone wraps
      // the implant, so picks go through it to what it shows.
      for (int slot = 0; slot < TImplant::kPartCount; ++slot)
        if (slot != TImplant::kSafetyZone)
          if (TPolyObjectVTK* part = implant->GetPart(slot)) addBoth(part->GetActor());
      // The axis lines are grabbed by their points only.
      for (int which = 0; which < 2; ++which)
        if (TCurveVTK* line = implant->GetCenterlineObject(which)) addPoint(line->GetActor());
    } else if (type == _NERVE) {
      auto* nerve = dynamic_cast<TNerve*>(item);
      if (nerve && nerve->GetTube()) addBoth(nerve->GetTube()->GetActor());
    }
  }
  if (ruler && ruler->GetActors())
    for (int i = 0; i < 3; ++i)
      if (vtkActor* sphere = ruler->GetActors()->GetSphereActor(i)) addCell(sphere);

  // Drawing an extrusion on the guide: the point picker looks through the guide to the scan
  // under it, while the cell picker still finds the guide.
  if (TObject3D* guide = ExtrusionGuide()) {
    auto* mesh = dynamic_cast<TImplant*>(guide);
    vtkActor* actor = mesh && mesh->GetImplantMesh() ? mesh->GetImplantMesh()->GetActor() : nullptr;
    if (actor) {
      pointPicker->DeletePickList(actor);
      objectPickProps_.erase(std::remove_if(objectPickProps_.begin(), objectPickProps_.end(),
                                            [actor](const vtkSmartPointer<vtkProp>& p) { return p.Get() == actor; }),
                             objectPickProps_.end());
    }
  }
}

TObject3D* TfrmMainForm::ExtrusionGuide() const {
  if (!tLayoutManager || !tItem3DCollection || !traySourceObject) return nullptr;
  const int layout = tLayoutManager->GetLayoutType();
  if (layout != _WIZARD_CREATE_UNDERCUT && layout != _WIZARD_CREATE_GUIDE && layout != _WIZARD_CREATE_TRAY)
    return nullptr;
  const TFreeModellation* tools = tLayoutManager->freeModellation;
  if (!tools || !Checked(tools->btnExtrusions) || Checked(tools->btnVolumeSmooth) || Checked(tools->btnVolumeFill) ||
      Checked(tools->btnVolumeAdd))
    return nullptr;
  // The extrusions are drawn into the sampled volume of the tray's source.
  auto* source = dynamic_cast<TImplant*>(traySourceObject.data());
  if (!source || !source->GetImplantMesh() || !source->GetImplantMesh()->GetShellVolume()) return nullptr;
  TObject3D* guide = tItem3DCollection->FindItemByName(QString::fromLatin1(kGuideObjectName));
  const bool mesh = guide && (guide->GetType() == _MESH_OBJECT || guide->GetSubType() == _MESH_OBJECT);
  return mesh && !guide->IsDeleted() ? guide : nullptr;
}
