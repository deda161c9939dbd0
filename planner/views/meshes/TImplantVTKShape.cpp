// TImplantVTK: the shape an undo snapshot keeps and shows again.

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
