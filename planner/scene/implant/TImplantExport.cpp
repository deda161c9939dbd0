// TImplant: the mesh that stands for the object in exports and guide booleans.

#include "TImplant.h"

#include "TImplantVTK.h"
#include "TObjectType.h"

#include <vtkActor.h>

#include <cmath>

TImplantVTK* TImplant::GetSTLExportObject(int wantMesh) {
  if (!body) {
    ReportMissingMesh("GetSTLExportObject");
    return nullptr;
  }
  if (implantType == 1 || IsFixationPin() || GetSTLFileName().isEmpty() || wantMesh) {
    return body.get();
  }
  // The implant's body below the connection: as wide as its apical end, as long as the implant
  // less the connection height, centred that half height lower.  The cached copy is built again
  // only when that shape changed, and placed where the implant stands now, so that a moved or
  // turned implant never exports where it was.
  const double length = body->GetLength() - implantConnectionHeight;
  const double radius = body->GetRadius(0);
  if (!exportCopy || exportCopy->GetLength() != length || exportCopy->GetRadius(0) != radius) {
    exportCopy = std::make_unique<TImplantVTK>(nullptr);
    exportCopy->BuildGeneric(2 * radius, length);
  }
  double a1[3], a2[3], t[3], centre[3];
  GetDirections(a1, a2, t);
  BodyCentre(centre);
  if (implantConnectionHeight > 0) {
    for (int i = 0; i < 3; ++i) centre[i] -= a1[i] * implantConnectionHeight / 2;
  }
  exportCopy->AlignAxis(a1, a2);
  // Placed by its bounds' centre, whatever point of the mesh its position names.
  double position[3];
  exportCopy->GetPosition(position);
  const double* shown = exportCopy->GetActor()->GetCenter();
  for (int i = 0; i < 3; ++i) position[i] += centre[i] - shown[i];
  exportCopy->SetPosition(position);
  return exportCopy.get();
}

void TImplant::ClearExportCopies() { exportCopy.reset(); }
