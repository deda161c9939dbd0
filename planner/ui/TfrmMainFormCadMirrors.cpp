// TfrmMainForm: while the CAD module runs, what the planner's meshes show is mirrored to the CAD
// objects made from them: their visibility and their opacity, an implant's centerline
// visibility and opacity to its centerline sub-label, and whether its guide part shows to the
// pin label's guide parts.

#include "TfrmMainForm.h"

#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TPolyObjectVTK.h"
#include "xKelmoCAD.h"

bool TfrmMainForm::IsCadModuleCreated() { return xKelmoCAD::Instance().IsCreated(); }

void TfrmMainForm::InstallCadMirrors(bool on) {
  TPolyObjectVTK::DisplaySync sync;
  if (on) {
    sync.visibility = [](TPolyObjectVTK* mesh, int visible, QObject* sender) {
      xKelmoCAD::Instance().ForwardMeshVisibility(mesh, visible != 0, sender);
    };
    sync.opacity = [](TPolyObjectVTK* mesh, double opacity, QObject* sender) {
      xKelmoCAD::Instance().ForwardMeshOpacity(mesh, opacity, sender);
    };
  }
  TPolyObjectVTK::SetDisplaySync(sync);
  TImplant::CenterlineSync centerline;
  if (on) {
    centerline.visibility = [](TImplant* item, bool visible, QObject* sender) {
      xKelmoCAD::Instance().ForwardCenterlineVisibility(item, visible, sender);
    };
    centerline.opacity = [](TImplant* item, double opacity, QObject* sender) {
      xKelmoCAD::Instance().ForwardCenterlineOpacity(item, opacity, sender);
    };
    centerline.guidePart = [](TImplant* item, bool visible, QObject* sender) {
      xKelmoCAD::Instance().ForwardGuidePartVisibility(item->GetImplantMesh(), visible, sender);
    };
  }
  TImplant::SetCenterlineSync(centerline);
}
