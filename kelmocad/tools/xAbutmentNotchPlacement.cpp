#include "xAbutmentNotchPlacement.h"

#include "xMeshRotations.h"

#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

constexpr double kParallel = 1e-9;

// A unit vector perpendicular to the unit vector v.
void AnyPerpendicular(const double v[3], double out[3]) {
  double other[3];
  vtkMath::Perpendiculars(v, out, other, 0.0);
  vtkMath::Normalize(out);
}

// v minus its part along the unit vector u, normalised; false when that part is all of v.
bool RejectFrom(const double v[3], const double u[3], double out[3]) {
  const double along = vtkMath::Dot(v, u);
  for (int k = 0; k < 3; ++k) out[k] = v[k] - along * u[k];
  return vtkMath::Norm(out) > kParallel && vtkMath::Normalize(out) > 0.0;
}

}  // namespace

void PlaceAbutmentNotch(const double position[3], const double normal[3], const double insertion[3], bool aligned,
                        double height, vtkTransform* out) {
  double d[3] = {insertion[0], insertion[1], insertion[2]};
  if (!(vtkMath::Normalize(d) > kParallel)) d[0] = d[1] = 0.0, d[2] = 1.0;
  double n[3] = {normal[0], normal[1], normal[2]};
  if (!(vtkMath::Normalize(n) > kParallel)) AnyPerpendicular(d, n);

  double target[3], reference[3];
  if (aligned) {
    for (int k = 0; k < 3; ++k) target[k] = d[k];
    if (!RejectFrom(n, d, reference)) AnyPerpendicular(d, reference);
  } else {
    for (int k = 0; k < 3; ++k) reference[k] = n[k];
    if (!RejectFrom(d, n, target)) AnyPerpendicular(n, target);
  }

  out->Identity();
  out->PostMultiply();
  out->Translate(0.0, 0.0, -0.3 * height);
  const double z[3] = {0.0, 0.0, 1.0}, y[3] = {0.0, 1.0, 0.0};
  SetupAlignTransformD(z, y, target, reference, out);
  out->Translate(position);

  bool finite = true;
  vtkMatrix4x4* m = out->GetMatrix();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) finite = finite && std::isfinite(m->GetElement(i, j));
  if (!finite) {
    // Only a non-finite input point can get here; keep the notch where it was not placed at all.
    out->Identity();
  }
}
