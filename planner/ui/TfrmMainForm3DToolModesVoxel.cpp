// The voxel tools of the 3D view on the guide or tray shell: the cylinder (mode 1) and slot
// (mode 5) cut a preview into the shell wherever the pointer is over it and a click keeps the
// cut (smoothed around it); the brushes (modes 2-4) show their reach and bracket a stroke in one
// undo step.  The shell is the volume of the shell volume object; what the user sees is the
// undercut item's mesh, rebuilt from it.

#include "TfrmMainForm.h"

#include "T3DToolPanels.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TPolyObjectVTK.h"
#include "TPresenter3D.h"
#include "TWidget3D.h"

#include <QMouseEvent>

#include <vtkActor.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

// The volume tools' sizes without the free-modelling panel that holds them.
constexpr double kBrushMm = 2.0;
constexpr double kDiameterMm = 2.0;
constexpr double kDepthMm = 3.0;

// The live values of the shell volume (doubles), null without them.
const double* LiveValues(TPolyObjectVTK* shell) {
  vtkImageData* volume = shell->GetShellVolume();
  if (!volume || volume->GetScalarType() != VTK_DOUBLE) return nullptr;
  return static_cast<const double*>(volume->GetScalarPointer());
}

// `vector` turned about the unit `axis` by `degrees` (Rodrigues).
void TurnAbout(const double vector[3], const double axis[3], double degrees, double out[3]) {
  const double angle = vtkMath::RadiansFromDegrees(degrees);
  const double c = std::cos(angle), s = std::sin(angle);
  double cross[3];
  vtkMath::Cross(axis, vector, cross);
  const double along = vtkMath::Dot(axis, vector);
  for (int i = 0; i < 3; ++i) out[i] = vector[i] * c + cross[i] * s + axis[i] * along * (1.0 - c);
}

}  // namespace

void TfrmMainForm::VoxelToolHover(QMouseEvent* event, int mode) {
  TPolyObjectVTK* shell = GetShellVolumeObject();
  TPresenter3D* presenter = view3D_->GetPresenter();
  if (!shell || !presenter) return;
  TPolyObjectVTK* undercut = GetUndercutItemMesh();
  int x = 0, y = 0;
  view3D_->WidgetToDisplay(event->pos(), x, y);

  if (mode >= 2 && mode <= 4) {
    double hit[3], normal[3];
    const double* values = LiveValues(shell);
    if (values && shell->PickShellSurface(x, y, hit, values, normal)) {
      ShowToolMarker3D(hit, ModelUnits3D(Get3DToolSizeOr(T3DToolSize::VolumeToolBrush, kBrushMm)) / 2.0);
    } else {
      ShowToolMarker3D(nullptr, 0.0);
    }
    presenter->RenderInteractive();
    return;
  }

  // An implant under the pointer (cylinder only) centres the tool on it, along its axis.
  TImplant* implant = nullptr;
  if (mode == 1 && tItem3DCollection) {
    double point[3];
    vtkProp* prop = nullptr;
    if (Pick3DAt(event->pos(), 0, point, &prop) > 0) {
      implant = tItem3DCollection->FindImplantByPart(vtkActor::SafeDownCast(prop), nullptr);
      if (implant && (implant->IsDeleted() || implant->GetType() != _IMPLANT ||
                      !implant->GetImplantMesh())) {
        implant = nullptr;
      }
    }
  }
  double hit[3] = {0, 0, 0};
  bool picked = false;
  if (implant) {
    implant->GetOrigin(hit);
    picked = true;
  } else if (shell->HasWorkingDistances()) {
    picked = shell->PickShellSurface(x, y, hit, shell->GetWorkingDistances().data()) != 0;
  }
  if (!picked) {
    if (previewShown3D_) {
      shell->RestoreWorkingDistances();
      if (undercut) undercut->UpdateShellDisplay(shell, 1);
      presenter->RenderInteractive();
    }
    previewShown3D_ = false;
    return;
  }
  // The previous preview goes before the next is cut.
  shell->RestoreWorkingDistances();

  double axis[3], across[3];
  if (implant) {
    implant->GetImplantMesh()->GetAxis(axis, across);
  } else {
    double up[3];
    presenter->GetViewPlaneNormal(axis);
    vtkMath::Normalize(axis);
    presenter->GetCameraViewUp(up);
    TurnAbout(up, axis, Get3DToolSizeOr(T3DToolSize::VolumeToolAngle, 0.0), across);
  }
  if (!shell->BuildModelTransforms() || !shell->GetWorldToModel()) return;
  vtkTransform* toShell = shell->GetWorldToModel();
  double start[3], direction[3], orientation[3];
  toShell->TransformPoint(hit, start);
  toShell->TransformVector(axis, direction);
  toShell->TransformVector(across, orientation);
  if (vtkMath::Normalize(direction) <= 0.0) return;
  vtkMath::Normalize(orientation);

  const double diameterMm = Get3DToolSizeOr(T3DToolSize::VolumeToolDiameter, kDiameterMm);
  const double depthMm = Get3DToolSizeOr(T3DToolSize::VolumeToolDepth, kDepthMm);
  const double diameter = ModelUnits3D(diameterMm);
  const double depth = ModelUnits3D(depthMm);
  if (mode == 1) {
    // The cylinder reaches from the depth inside the model out toward the viewer.
    for (double& c : direction) c = -c;
    for (int i = 0; i < 3; ++i) start[i] += depth * direction[i];
    shell->CutCylinder(start, direction, diameter / 2.0);
  } else {
    shell->CutBox(start, direction, orientation, depth / 2.0, diameter, 3.0 * diameter);
  }
  for (int i = 0; i < 3; ++i) toolPoint3D_[i] = start[i];
  if (undercut) undercut->UpdateShellDisplay(shell, 0);
  presenter->RenderInteractive();
  previewShown3D_ = true;
}

bool TfrmMainForm::VoxelToolPress(const TWidget3DPress& press, int mode) {
  TPolyObjectVTK* shell = GetShellVolumeObject();
  if (!shell) return false;
  if (volumeToolUndo3D_ < 0) volumeToolUndo3D_ = StartToolUndo3D(shell, tr("Use Volume Tool"), 0);
  // The press is the stroke's first step.
  QMouseEvent first(QEvent::MouseMove, QPointF(press.position), QPointF(press.globalPosition),
                    Qt::NoButton, press.buttons, press.modifiers);
  VoxelToolHover(&first, mode);
  return true;
}

void TfrmMainForm::VoxelToolRelease(int mode) {
  TPolyObjectVTK* shell = GetShellVolumeObject();
  TPresenter3D* presenter = view3D_ ? view3D_->GetPresenter() : nullptr;
  if (!shell || !presenter) return;
  TPolyObjectVTK* undercut = GetUndercutItemMesh();
  if (mode == 1 || mode == 5) {
    // A click with no preview under the pointer cuts nothing: there is nothing to smooth and no
    // step to record (the last preview's point was given back already).
    if (!previewShown3D_) return;
    int strength = 0;
    const double radiusMm = VolumeToolSmoothingRadius(mode, Get3DToolSizeOr(T3DToolSize::VolumeToolDiameter, kDiameterMm),
                                                      Get3DToolSizeOr(T3DToolSize::VolumeToolDepth, kDepthMm), &strength);
    shell->volumeToolStep = 1;
    shell->SmoothShellRegion(toolPoint3D_, ModelUnits3D(radiusMm), strength);
    if (undercut) undercut->UpdateShellDisplay(shell, 1);
    presenter->RenderInteractive();
    const int step = StartToolUndo3D(shell, tr("Cylinder/Slot"), 0);
    shell->volumeToolStep = 0;
    EndUndoOperation(step, 0);
    if (undercut) undercut->StoreMeshCopy();
    // The cut is kept: the next preview starts from the shell as it is now.
    previewShown3D_ = false;
  } else {
    if (undercut) undercut->UpdateShellDisplay(shell, 1);
    presenter->RenderInteractive();
    if (volumeToolUndo3D_ >= 0) EndUndoOperation(volumeToolUndo3D_, 0);
    volumeToolUndo3D_ = -1;
  }
  shell->SaveWorkingDistances();
}
