// xKelmoCAD: the planner objects' display state mirrored into the CAD document.  The objects that
// would follow (pin labels' guide objects, the objects made from an implant) live in the document,
// which exists only while the module runs; the module never runs yet, so there is nothing to
// follow and each call ends at that guard.

#include "xKelmoCAD.h"

void xKelmoCAD::SetImplantGuideObjectsVisible(TPolyObjectVTK* /*implantMesh*/, bool /*visible*/,
                                              QObject* /*sender*/) {
  if (!created) return;
}

void xKelmoCAD::SetImplantObjectsOpacity(TObject3D* /*implant*/, double /*opacity*/, QObject* /*sender*/) {
  if (!created) return;
}

void xKelmoCAD::SetImplantCenterlineVisible(TObject3D* /*object*/, int /*flag*/, QObject* /*sender*/) {
  if (!created) return;
}
