// TfrmMainForm: while the CAD module runs, what the planner's meshes show is mirrored to the CAD
// objects made from them: the visibility of an implant mesh to its pin labels' guide objects, the
// opacity of an implant's meshes to the objects made from the implant.

#include "TfrmMainForm.h"

#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TPolyObjectVTK.h"
#include "xKelmoCAD.h"

namespace {

// The implant that owns the mesh as its implant mesh or as a part; null when none does.
TObject3D* OwnerOfMesh(TPolyObjectVTK* mesh) {
  TItem3DCollection* items = PlannerServices().GetItem3DCollection();
  for (int i = 0; items && i < items->GetCount(); ++i) {
    auto* implant = dynamic_cast<TImplant*>(items->GetItem(i));
    if (!implant) continue;
    if (static_cast<TPolyObjectVTK*>(implant->GetImplantMesh()) == mesh) return implant;
    for (int slot = 0; slot < TImplant::kPartCount; ++slot)
      if (implant->GetPart(slot) == mesh) return implant;
  }
  return nullptr;
}

}  // namespace

bool TfrmMainForm::IsCadModuleCreated() { return xKelmoCAD::Instance().IsCreated(); }

void TfrmMainForm::InstallCadMirrors(bool on) {
  TPolyObjectVTK::DisplaySync sync;
  if (on) {
    sync.visibility = [](TPolyObjectVTK* mesh, int visible, QObject* sender) {
      xKelmoCAD::Instance().SetImplantGuideObjectsVisible(mesh, visible != 0, sender);
    };
    sync.opacity = [](TPolyObjectVTK* mesh, double opacity, QObject* sender) {
      if (TObject3D* owner = OwnerOfMesh(mesh)) xKelmoCAD::Instance().SetImplantObjectsOpacity(owner, opacity, sender);
    };
  }
  TPolyObjectVTK::SetDisplaySync(sync);
}
