// xKelmoCAD: the planner objects' display state mirrored into the CAD document.  The objects that
// would follow (pin labels' guide objects, the objects made from an implant) live in the document
// while the module runs; nothing links them to planner objects yet, so there is nothing to follow.

#include "xKelmoCAD.h"

void xKelmoCAD::SetImplantGuideObjectsVisible(TPolyObjectVTK* /*implantMesh*/, bool /*visible*/,
                                              QObject* /*sender*/) {
  if (!IsCreated()) return;
}

void xKelmoCAD::SetImplantObjectsOpacity(TObject3D* /*implant*/, double /*opacity*/, QObject* /*sender*/) {
  if (!IsCreated()) return;
}

void xKelmoCAD::SetImplantCenterlineVisible(TObject3D* /*object*/, int /*flag*/, QObject* /*sender*/) {
  if (!IsCreated()) return;
}
