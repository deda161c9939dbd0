// Display state of a mesh object: material for the owning item's state, vertex colours, and the
// rigid turn about a world axis.

#include "TPolyObjectVTK.h"
#include "TViewServices.h"

#include <vtkActor.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>

namespace {

// The layout in which selected parts show in the highlight colour on a plain material.
constexpr int kHighlightLayout = 31;

}  // namespace

void TPolyObjectVTK::ApplyStateColor(QColor& colour, int stateA, int stateB) {
  if (!stateA && !stateB) {
    SetMaterial(0, 0, 1, 1);
  } else if (ViewServices().GetLayoutType() == kHighlightLayout) {
    SetMaterial(0, 0, 1, 1);
    colour = QColor(255, 192, 1, 255);
  } else {
    SetMaterial(0.3, 0.3, 1, 1);
  }
  SetColor(colour);
}

void TPolyObjectVTK::ShowVertexColors(int on, int keepMaterial) {
  if (on) {
    SetMaterial(0, 1, 0.01, 1);
  } else if (mapper->GetScalarVisibility() && !keepMaterial) {
    SetMaterial(0, 0, 1, 1);
  }
  vtkPolyData* mesh = GetPolyData();
  if (mesh->GetPointData()->GetArray("Colors")) mesh->GetPointData()->SetActiveScalars("Colors");
  // The colours replace the diffuse and ambient colour (VTK 9 has no per-term choice left).
  mapper->SetScalarVisibility(on ? 1 : 0);
}

void TPolyObjectVTK::RotateAboutAxis(double angle, const double axis[3], const double centre[3]) {
  if (!axis || !centre) return;
  // The whole object turns rigidly about the line, whatever the actor's origin; a position on the
  // line therefore stays where it is.
  RotateAboutWorldPoint(angle, axis, centre);
  InvalidateCutCache();
}
