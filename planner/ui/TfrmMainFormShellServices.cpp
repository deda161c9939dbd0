// The main window's side of the guide and tray shell work of the mesh objects: the shell volume
// object, the undercut item (the shell's visible surface), placed-mesh objects made from a mesh,
// lookups and forced deletions by name, and the stand-ins of the layout manager's directions
// and of the undercut panel's colour option.

#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TPolyObjectVTK.h"
#include "TPresenter3D.h"
#include "TRawData.h"
#include "TfrmMainForm.h"

#include <vtkActor.h>
#include <vtkLinearTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

// The item's mesh object when it is a placed-mesh object (or any implant-like item).
TPolyObjectVTK* MeshOf(TObject3D* item) {
  auto* implant = dynamic_cast<TImplant*>(item);
  return implant ? implant->GetImplantMesh() : nullptr;
}

bool UnitDirection(const double in[3], double out[3]) {
  const double length = std::sqrt(in[0] * in[0] + in[1] * in[1] + in[2] * in[2]);
  if (!std::isfinite(length) || !(length > 0)) return false;
  for (int i = 0; i < 3; ++i) out[i] = in[i] / length;
  return true;
}

// The placement of `from` (origin, position, orientation, scale and any user matrix) given to
// `to`, so that both actors have the same matrix.
void CopyPlacement(vtkActor* from, vtkActor* to) {
  to->SetOrigin(from->GetOrigin());
  to->SetPosition(from->GetPosition());
  to->SetOrientation(from->GetOrientation());
  to->SetScale(from->GetScale());
  if (vtkLinearTransform* user = from->GetUserTransform()) {
    vtkNew<vtkTransform> copy;
    copy->SetMatrix(user->GetMatrix());
    to->SetUserTransform(copy);
  } else if (vtkMatrix4x4* matrix = from->GetUserMatrix()) {
    vtkNew<vtkMatrix4x4> copy;
    copy->DeepCopy(matrix);
    to->SetUserMatrix(copy);
  } else {
    to->SetUserMatrix(nullptr);
  }
}

}  // namespace

TPolyObjectVTK* TfrmMainForm::GetShellVolumeObject() {
  return static_cast<TPolyObjectVTK*>(shellVolumeObject_.data());
}

void TfrmMainForm::SetShellVolumeObject(TPolyObjectVTK* object) { shellVolumeObject_ = object; }

TPolyObjectVTK* TfrmMainForm::GetUndercutItemMesh() {
  QObject* held = undercutItem_.data();
  if (!held) return nullptr;
  if (auto* item = qobject_cast<TImplant*>(held)) return item->IsDeleted() ? nullptr : MeshOf(item);
  return qobject_cast<TPolyObjectVTK*>(held);
}

void TfrmMainForm::SetUndercutItem(TPolyObjectVTK* mesh) {
  undercutItem_ = nullptr;
  if (!mesh) return;
  if (TItem3DCollection* items = tItem3DCollection.get()) {
    for (int i = 0; i < items->GetCount(); ++i) {
      TObject3D* item = items->GetItem(i);
      if (MeshOf(item) == mesh) {
        undercutItem_ = item;
        return;
      }
    }
  }
  undercutItem_ = mesh;
}

void TfrmMainForm::SetItemColor(TPolyObjectVTK* mesh, const QColor& colour) {
  if (!mesh) return;
  if (TItem3DCollection* items = tItem3DCollection.get()) {
    for (int i = 0; i < items->GetCount(); ++i) {
      TObject3D* item = items->GetItem(i);
      if (MeshOf(item) == mesh) {
        item->SetColor(colour);
        return;
      }
    }
  }
  mesh->SetColor(colour);
}

TPolyObjectVTK* TfrmMainForm::AddPolyDataObject(vtkPolyData* mesh, const QString& name,
                                                const QColor& colour, vtkActor* placement,
                                                const QString& /*secondName*/, bool visible) {
  TItem3DCollection* items = tItem3DCollection.get();
  if (!items || !mesh) return nullptr;
  TImplant* item = items->CreateImplant(1, false);  // a placed mesh; a full collection says so
  if (!item) return nullptr;
  item->SetName(name);
  // A placed mesh is an object of the plan like an imported one (a guide, a tray, their
  // block-outs, helper strips), never an implant: the implant tables, reports and sleeves pass
  // it by, and the object table lists it.
  item->SetType(_MESH_OBJECT);
  item->SetSubType(_MESH_OBJECT);
  item->SetGenericMesh(1.0, 1.0);  // gives the item its mesh object; the copy replaces the mesh
  TImplantVTK* body = item->GetImplantMesh();
  if (!body) {
    items->DeleteItemIndex(items->IndexOf(item), 1);
    return nullptr;
  }
  body->SetPolyData(mesh);
  if (placement) {
    CopyPlacement(placement, body->GetActor());
  } else {
    vtkNew<vtkActor> identity;
    CopyPlacement(identity, body->GetActor());
  }
  body->PrepareSliceCut();
  item->SetColor(colour);
  item->SetVisible(visible ? 1 : 0);
  Notify3DView(item);
  OnChangeItemCount(0);
  return body;
}

TPolyObjectVTK* TfrmMainForm::FindObjectMesh(const QString& name) {
  TItem3DCollection* items = tItem3DCollection.get();
  if (!items) return nullptr;
  for (int i = 0; i < items->GetCount(); ++i) {
    TObject3D* item = items->GetItem(i);
    if (item && !item->IsDeleted() && item->GetName() == name) {
      if (TPolyObjectVTK* mesh = MeshOf(item)) return mesh;
    }
  }
  return nullptr;
}

int TfrmMainForm::DeleteObjectsByName(const QString& name, int type) {
  TItem3DCollection* items = tItem3DCollection.get();
  if (!items) return 0;
  int deleted = 0;
  for (int i = items->GetCount() - 1; i >= 0; --i) {
    TObject3D* item = items->GetItem(i);
    if (!item || item->GetName() != name) continue;
    if (type != -1 && item->GetType() != type && item->GetSubType() != type) continue;
    if (items->DeleteItemIndex(i, 1)) ++deleted;
  }
  if (deleted > 0) {
    RefreshPickList();
    OnChangeItemCount(0);
  }
  return deleted;
}

double TfrmMainForm::MmToModel(double millimetres) {
  return rawData_ ? rawData_->MmToModel(millimetres) : millimetres;
}

bool TfrmMainForm::GetUndercutOrientation(double direction[3]) {
  return UnitDirection(undercutOrientation_, direction);
}

bool TfrmMainForm::GetInsertionDirection(double direction[3]) {
  return tLayoutManager && UnitDirection(tLayoutManager->undercutDirection, direction);
}

void TfrmMainForm::SetUndercutOrientationStandIn(const double direction[3]) {
  for (int i = 0; i < 3; ++i) undercutOrientation_[i] = direction[i];
}

void TfrmMainForm::ShowColorDifference(bool on) {
  undercutColoring_ = on;
  TPolyObjectVTK* shell = GetShellVolumeObject();
  TPolyObjectVTK* surface = GetUndercutItemMesh();
  // Without the shell a rebuild would make a new surface item instead of recolouring this one.
  if (!shell || !surface) return;
  surface->UpdateShellDisplay(shell);
  if (presenter3D_) presenter3D_->RequestRender(1);
}
