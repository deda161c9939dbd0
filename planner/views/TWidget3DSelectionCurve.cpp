// The selection curve of the 3D view: the contour points the tool modes pick on a model.

#include "TWidget3D.h"

#include "TPresenter3D.h"
#include "TSelectionCurve3D.h"

void TWidget3D::SelectionCurveDeleter::operator()(TSelectionCurve3D* curve) const { delete curve; }

void TWidget3D::SetSelectionCurve(bool create) {
  selectionCurveObject.reset();
  selectionCurve = false;
  if (create && tPresenter3D) {
    // The spheres are a few pixels across at the zoom the curve is started with.
    const double radius = tPresenter3D->DisplayDiagonalToWorld(kSelectionPointPixels) / 1.4142;
    selectionCurveObject.reset(
        new TSelectionCurve3D(tPresenter3D->GetRenderer(), radius > 0.0 ? radius : 1.0));
    selectionCurve = true;
  }
  if (tPresenter3D) tPresenter3D->RequestRender(1);
}

std::vector<vtkIdType> TWidget3D::GetSelectionPointIds() const {
  std::vector<vtkIdType> ids;
  if (!selectionCurveObject) return ids;
  for (int i = 0; i < selectionCurveObject->PointCount(); ++i) {
    ids.push_back(selectionCurveObject->GetPoint(i).pointId);
  }
  return ids;
}

std::vector<vtkIdType> TWidget3D::GetSelectionCellIds() const {
  std::vector<vtkIdType> ids;
  if (!selectionCurveObject) return ids;
  for (int i = 0; i < selectionCurveObject->PointCount(); ++i) {
    ids.push_back(selectionCurveObject->GetPoint(i).cellId);
  }
  return ids;
}

TPolyObjectVTK* TWidget3D::GetSelectionMesh() const {
  return selectionCurveObject ? selectionCurveObject->GetMesh() : nullptr;
}
