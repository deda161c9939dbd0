// The selection curve in the 3D view: the contour a user clicks on a model (the model step's
// region on its scan).  A click on the model adds a point, a drag moves the point under the
// pointer, a right click deletes it (or the last point), each as one undo step on the curve.

#include "TfrmMainForm.h"

#include "TPresenter3D.h"
#include "TSelectionCurve.h"
#include "TWidget3D.h"

#include <QMouseEvent>

void TfrmMainForm::CurveHover(QMouseEvent* event) {
  TSelectionCurve* curve = view3D_->GetSelectionCurve();
  if (!curve) return;
  double point[3];
  vtkProp* prop = nullptr;
  const int index = Pick3DAt(event->pos(), 1, point, &prop) >= 0 ? curve->FindMarker(prop) : -1;
  if (index == curve->GetHighlighted()) return;
  curve->HighlightMarker(index);
  view3D_->GetPresenter()->RenderProgressive();
}

bool TfrmMainForm::CurvePress(const TWidget3DPress& press) {
  TSelectionCurve* curve = view3D_->GetSelectionCurve();
  if (!curve) return false;
  double point[3];
  vtkProp* prop = nullptr;
  const int pointId = Pick3DAt(press.position, 1, point, &prop);
  if (pointId < 0) return true;
  const int index = curve->FindMarker(prop);
  if (index >= 0) {
    // The undo step of a move opens with its first step.
    contourPoint3D_ = index;
    return true;
  }
  const vtkIdType cellId = vtkIdType(Pick3DAt(press.position, 2, point, &prop));
  TPolyObjectVTK* mesh = MeshOfProp3D(prop);
  // A full curve, or a point off the curve's model (its ids would mean nothing there), is
  // ignored.
  if (!mesh || curve->PointCount() >= TSelectionCurve::kMaxPoints ||
      (curve->PointCount() > 0 && curve->GetMesh() != mesh)) {
    return true;
  }
  const int step = StartToolUndo3D(curve, "Add Contour Point", 0);
  curve->AddPoint(point, pointId, cellId, mesh);
  EndUndoOperation(step, 0);
  view3D_->GetPresenter()->RenderProgressive();
  return true;
}

bool TfrmMainForm::CurveDrag(QMouseEvent* event) {
  TSelectionCurve* curve = view3D_->GetSelectionCurve();
  if (!curve || contourPoint3D_ >= curve->PointCount()) {
    contourPoint3D_ = -1;
    return false;
  }
  curve->HighlightMarker(contourPoint3D_);
  double point[3];
  vtkProp* prop = nullptr;
  // The dragged sphere sits under the pointer: the picks look through the curve's spheres.
  curve->SetPickable(false);
  const int pointId = Pick3DAt(event->pos(), 1, point, &prop);
  vtkIdType cellId = -1;
  if (pointId >= 0) {
    double same[3];
    vtkProp* sameProp = nullptr;
    cellId = vtkIdType(Pick3DAt(event->pos(), 2, same, &sameProp));
  }
  curve->SetPickable(true);
  TPolyObjectVTK* mesh = pointId >= 0 ? MeshOfProp3D(prop) : nullptr;
  if (mesh && mesh == curve->GetMesh()) {
    if (contourUndo3D_ < 0) contourUndo3D_ = StartToolUndo3D(curve, "Move Contour Point", 0);
    curve->SetContourPoint(contourPoint3D_, point, pointId, cellId, mesh);
  }
  view3D_->GetPresenter()->RenderInteractive();
  return true;
}

bool TfrmMainForm::CurveRightClick(const TWidget3DPress& press) {
  TSelectionCurve* curve = view3D_->GetSelectionCurve();
  if (!curve || curve->PointCount() == 0) return false;
  double point[3];
  vtkProp* prop = nullptr;
  int index = Pick3DAt(press.position, 1, point, &prop) >= 0 ? curve->FindMarker(prop) : -1;
  if (index < 0) index = curve->PointCount() - 1;
  const int step = StartToolUndo3D(curve, "Delete Contour Point", 0);
  curve->RemovePoint(index);
  EndUndoOperation(step, 0);
  view3D_->GetPresenter()->RenderProgressive();
  return true;
}
