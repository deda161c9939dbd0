// TImplantVTK: the shape an undo snapshot keeps and shows again, and the shape a project keeps.

#include "TImplantVTK.h"

#include "xImplantSource.h"

#include <vtkCleanPolyData.h>
#include <vtkClipPolyData.h>
#include <vtkLookupTable.h>
#include <vtkMatrix4x4.h>
#include <vtkPlane.h>
#include <vtkPolyData.h>

TImplantShape TImplantVTK::KeepImplantShape() {
  TImplantShape shape;
  shape.mesh = KeepShape();
  shape.fileName = STLFileName;
  shape.generic = parametric != nullptr;
  if (parametric) {
    shape.genericRadius = parametric->GetTopRadius();
    shape.genericBottomRadius = parametric->GetBottomRadius();
    shape.genericLength = parametric->GetHeight();
  }
  shape.reshaped = reshaped;
  return shape;
}

void TImplantVTK::ShowImplantShape(const TImplantShape& shape) {
  if (shape.generic && !shape.reshaped) {
    // The parametric body comes back as a parametric body, so its axes stay what they were.
    CreateImplantSource();
    SetRadii(shape.genericRadius, shape.genericBottomRadius);
    SetLength(shape.genericLength);
    STLFileName = shape.fileName;
    return;
  }
  if (!shape.mesh) return;
  if (parametric) {
    parametric->Delete();
    parametric = nullptr;
  }
  ForgetScale();
  sourceMesh = nullptr;
  ShowShape(shape.mesh);
  preparedMesh = GetPolyData();
  STLFileName = shape.fileName;
  reshaped = shape.reshaped;
}

// ---- the shape a project keeps ------------------------------------------------------------------

vtkPolyData* TImplantVTK::GetWholeMesh() {
  return clipping && preparedMesh ? preparedMesh.Get() : GetPolyData();
}

bool TImplantVTK::ShowsFileMesh() {
  if (parametric || STLFileName.isEmpty() || !fileMesh || sourceMesh != fileMesh) return false;
  // An edit (a cut, a boolean, sculpting) replaces the shown mesh behind the prepared one.
  return GetWholeMesh() == preparedMesh.Get();
}

void TImplantVTK::ShowSavedShape(vtkPolyData* mesh) {
  const QString file = STLFileName;
  SetPolyData(mesh);
  STLFileName = file;
  BuildPickLocator();
  DropSliceCache();
}
