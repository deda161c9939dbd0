// TImplant: the nerve-distance test of the collection's recount.  The distance is built into the
// nerve's warning tube (nerve radius plus "Nerve_Warning_Distance"), so the test is a contact
// test between the implant mesh and that tube.

#include "TImplant.h"

#include "TCurveVTK.h"
#include "TImplantVTK.h"
#include "TNerve.h"

int TImplant::CheckNerveDistance(TNerve* nerve, int showMessage) {
  if (!nerve || !body || !body->IsVisible()) return 0;
  TCurveVTK* warningTube = nerve->GetWarningTube();
  if (!warningTube || !body->Collides(warningTube)) return 0;
  if (GetWarning() == 0 && nerve->GetWarnedMark() == 0 && nerve->GetCollisionFlag() == 0 &&
      showMessage != 0) {
    ShowWarning(tr("Implant too close to a Nerve!"));
  }
  nerve->SetColor(collisionColor);
  UpdateCollisionColor(collisionColor);
  SetWarning(1);
  nerve->SetCollisionFlag(1);
  collisionStatus |= kStatusNerve;
  return 1;
}
