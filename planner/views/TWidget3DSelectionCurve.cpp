// The selection curve of the 3D view: the contour points the tool modes pick on a model.

#include "TWidget3D.h"

#include "TPresenter3D.h"
#include "TSelectionCurve.h"

// The delete stands here because this file includes TSelectionCurve, so the type is complete and
// its destructor runs.
void TWidget3D::SelectionCurveDeleter::operator()(TSelectionCurve* curve) const { delete curve; }

// An earlier curve is dropped first, so passing true again starts over with a new curve. The flag
// selectionCurve is true only when an object was made: without a presenter, a request to create
// leaves it false.
void TWidget3D::SetSelectionCurve(bool create) {
  selectionCurveObject.reset();
  selectionCurve = false;
  if (create && tPresenter3D) {
    selectionCurveObject.reset(new TSelectionCurve(tPresenter3D->GetRenderer(), tPresenter3D.get()));
    const QColor& colour = TSelectionCurve::kMarkerColour;
    selectionCurveObject->SetColorAndVisibility(colour.redF(), colour.greenF(), colour.blueF(), 1);
    selectionCurve = true;
  }
  if (tPresenter3D) tPresenter3D->RequestRender(1);
}

std::vector<vtkIdType> TWidget3D::GetSelectionPointIds() const {
  return selectionCurveObject ? selectionCurveObject->GetPointIds() : std::vector<vtkIdType>();
}

std::vector<vtkIdType> TWidget3D::GetSelectionCellIds() const {
  return selectionCurveObject ? selectionCurveObject->GetCellIds() : std::vector<vtkIdType>();
}

TPolyObjectVTK* TWidget3D::GetSelectionMesh() const {
  return selectionCurveObject ? selectionCurveObject->GetMesh() : nullptr;
}
