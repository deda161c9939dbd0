// TImplant: the registration matrices and placements taken from a matrix or from the stored
// directions (a registered scan follows the matrix its registration found).

#include "TImplant.h"

#include "ImplantMath.h"
#include "TImplantVTK.h"

#include <vtkActor.h>
#include <vtkMatrix4x4.h>

vtkMatrix4x4* TImplant::GetRegistrationMatrix() const { return registrationMatrix; }

vtkMatrix4x4* TImplant::GetRegistrationMatrixInverse() const { return registrationInverse; }

void TImplant::UpdateRegistrationMatrix() {
  if (!body) return;
  vtkMatrix4x4::Multiply4x4(body->GetActor()->GetMatrix(), registrationInverse, registrationMatrix);
  vtkMatrix4x4::Invert(registrationMatrix, registrationInverse);
}

void TImplant::ApplyMatrix(vtkMatrix4x4* matrix) {
  if (!body || !matrix) return;
  double origin[4] = {0, 0, 0, 1};
  double a1[4] = {0, 0, 0, 0};
  double a2[4] = {0, 0, 0, 0};
  double tangent[3];
  BodyCentre(origin);
  GetDirections(a1, a2, tangent);
  double movedOrigin[4], movedA1[4], movedA2[4];
  matrix->MultiplyPoint(origin, movedOrigin);
  // Directions take no translation (w = 0).
  matrix->MultiplyPoint(a1, movedA1);
  matrix->MultiplyPoint(a2, movedA2);
  implantmath::Normalise(movedA1);
  implantmath::Normalise(movedA2);
  body->AlignAxis(movedA1, movedA2);
  SetPosition(movedOrigin);
  UpdateDirections();
}

void TImplant::RestoreStoredPlacement() {
  if (!body) return;
  body->AlignAxis(storedNormal, storedViewUp);
  const double origin[3] = {storedOrigin[0], storedOrigin[1], storedOrigin[2]};
  SetPosition(origin);
}
