// TImplantVTK: the axes of the mesh, turning it about its axis and the points of its centre line.

#include "TImplantVTK.h"

#include "xImplantSource.h"

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkCleanPolyData.h>
#include <vtkClipPolyData.h>
#include <vtkLookupTable.h>
#include <vtkMatrix4x4.h>
#include <vtkPlane.h>
#include <vtkPolyData.h>

namespace {

// Object-space axes: the parametric body runs along y with its platform at -y; a file mesh along
// z with its platform at +z.
constexpr double kParametricFirst[3] = {0, -1, 0};
constexpr double kParametricSecond[3] = {0, 0, -1};
constexpr double kMeshFirst[3] = {0, 0, 1};
constexpr double kMeshSecond[3] = {1, 0, 0};

void ToWorldPoint(vtkActor* actor, const double in[3], double out[3]) {
  const double p[4] = {in[0], in[1], in[2], 1.0};
  double q[4];
  actor->GetMatrix()->MultiplyPoint(p, q);
  for (int i = 0; i < 3; ++i) out[i] = q[i];
}

}  // namespace

void TImplantVTK::GetAxis(double primary[3], double secondary[3]) {
  if (parametric && !reshaped)
    SetAxis(kParametricFirst, kParametricSecond);
  else
    SetAxis(kMeshFirst, kMeshSecond);
  TPolyObjectVTK::GetAxis(primary, secondary);
}

void TImplantVTK::AlignAxis(const double primary[3], const double secondary[3]) {
  // The base turns about the actor's position, whatever the actor's origin is.  The cached cuts
  // go only when the placement changed (the base compares the matrix they were made for): a part
  // aligned again to the axis it has, as every show of a kept guide part does, keeps them.
  TPolyObjectVTK::AlignAxis(primary, secondary);
}

void TImplantVTK::SetRotationAngle(double degrees, bool storeOnly) {
  const double old = rotationAngle;
  rotationAngle = degrees;
  if (storeOnly) return;
  double first[3], second[3];
  GetAxis(first, second);
  double position[3];
  GetPosition(position);
  RotateAboutAxis(degrees - old, first, position);
  DropSliceCache();
}

void TImplantVTK::GetCenterlinePoints(double first[3], double second[3]) {
  double a[3], b[3];
  if (parametric && !reshaped) {
    double c[3];
    parametric->GetPosition(c);
    const double length = parametric->GetHeight();
    a[0] = b[0] = c[0];
    a[2] = b[2] = c[2];
    a[1] = c[1] + length / 2;
    b[1] = c[1] + 3 * length / 2;
  } else {
    double bounds[6];
    GetPolyData()->GetBounds(bounds);
    a[0] = (bounds[0] + bounds[1]) / 2;
    a[1] = (bounds[2] + bounds[3]) / 2;
    a[2] = bounds[4];
    for (int i = 0; i < 3; ++i) b[i] = a[i];
    if (!IsFixationPin()) b[2] -= bounds[5] - bounds[4];
  }
  ToWorldPoint(GetActor(), a, first);
  ToWorldPoint(GetActor(), b, second);
}
