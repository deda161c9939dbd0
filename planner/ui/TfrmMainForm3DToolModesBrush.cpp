// The brush on meshes: the sculpting panel's object brush.  A green marker shows the brush's
// reach on the object under the pointer; a left stroke labels the mesh points within it (1
// marked, 0 cleared with Shift).

#include "TfrmMainForm.h"

#include "TPolyObjectVTK.h"
#include "TPresenter3D.h"
#include "TWidget3D.h"

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>

namespace {

// The brush's reach without a panel that sizes it.
constexpr double kDefaultBrushRadiusMm = 5.0;

}  // namespace

bool TfrmMainForm::MeshBrushStep(const QPoint& position, Qt::KeyboardModifiers modifiers,
                                 bool paint) {
  TPresenter3D* presenter = view3D_ ? view3D_->GetPresenter() : nullptr;
  if (!presenter) return false;
  double hit[3];
  vtkProp* prop = nullptr;
  TPolyObjectVTK* mesh = Pick3DAt(position, 0, hit, &prop) > 0 ? MeshOfProp3D(prop) : nullptr;
  if (!mesh) {
    ShowToolMarker3D(nullptr, 0.0);
    presenter->RequestRender(1);
    return false;
  }
  double radiusMm = kDefaultBrushRadiusMm;
  // The panel's brush size is the diameter in millimetres.
  if (IsObjectBrushCutting()) radiusMm = GetBrushSize() / 2.0;
  const double radius = ModelUnits3D(radiusMm);
  ShowToolMarker3D(hit, radius);
  if (paint) {
    // The labels live on the mesh's own points: the brush centre goes into its coordinates.
    vtkNew<vtkMatrix4x4> toObject;
    mesh->GetActor()->GetMatrix(toObject);
    toObject->Invert();
    const double world[4] = {hit[0], hit[1], hit[2], 1.0};
    double local[4];
    toObject->MultiplyPoint(world, local);
    const int type = (modifiers & Qt::ShiftModifier) ? 0 : 1;
    mesh->MarkSculptSphere(local, radius, type);
    if (IsObjectBrushCutting()) SetSculptTarget(mesh);
  }
  presenter->Render();
  return true;
}
