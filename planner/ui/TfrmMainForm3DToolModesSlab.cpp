// The thin slab's handles in the 3D view: the two markers of the render window's slab.  Dragging
// handle 1 or 3 (the size-all cursor) moves the slab, and with it the panoramic frame, along the
// curve; dragging handle 2 or 4 (the arrow) changes the slab's thickness.  The panoramic frame
// does the work (DragAlongCurveFrom3D, ChangeThinslabThickenss) from the world step of the pointer;
// the release hands the slab back to the thin slab control.

#include "TfrmMainForm.h"

#include "TDentalCoordinate.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TThinslab.h"
#include "TRenderWindow.h"
#include "TWidget3D.h"

#include <QMouseEvent>

#include <vtkProp.h>

namespace {

bool MovesAlongCurve(int handle) { return handle == 1 || handle == 3; }

}  // namespace

bool TfrmMainForm::SlabHandleHover(QMouseEvent* event) {
  TRenderWindow* window = GetRenderWindow();
  if (!window || !window->HasThinSlab() || !view3D_) return false;
  double point[3];
  vtkProp* prop = nullptr;
  if (Pick3DAt(event->pos(), 0, point, &prop) <= 0 || !prop) return false;
  const int handle = window->WhichSlabMarker(prop);
  if (handle == 0) return false;
  for (int k = 0; k < 3; ++k) slabPressPick3D_[k] = point[k];
  view3D_->setCursor(MovesAlongCurve(handle) ? Qt::SizeAllCursor : Qt::ArrowCursor);
  return true;
}

bool TfrmMainForm::SlabHandlePress(const TWidget3DPress& press) {
  TRenderWindow* window = GetRenderWindow();
  thinSlabHandle3D_ = 0;
  if (!window || !window->HasThinSlab() || !press.prop || !view3D_) return false;
  thinSlabHandle3D_ = window->WhichSlabMarker(press.prop);
  if (thinSlabHandle3D_ == 0) return false;
  view3D_->WorldAt(press.position, slabPressWorld3D_);
  for (int k = 0; k < 3; ++k) slabPressPick3D_[k] = press.point[static_cast<size_t>(k)];
  return true;
}

bool TfrmMainForm::SlabHandleDrag(QMouseEvent* event) {
  if (thinSlabHandle3D_ == 0 || !view3D_) return false;
  TDentalCoordinate* frame = GetDentalFrame();
  double world[3];
  view3D_->WorldAt(event->pos(), world);
  double step[3];
  for (int k = 0; k < 3; ++k) {
    step[k] = world[k] - slabPressWorld3D_[k];
    slabPressWorld3D_[k] = world[k];
  }
  if (frame) {
    if (MovesAlongCurve(thinSlabHandle3D_)) {
      frame->DragAlongCurveFrom3D(step);
    } else {
      frame->ChangeThinslabThickenss(step, slabPressPick3D_);
    }
  }
  return true;
}

bool TfrmMainForm::SlabHandleRelease(QMouseEvent* event) {
  if (thinSlabHandle3D_ == 0 || event->button() != Qt::LeftButton) return false;
  thinSlabHandle3D_ = 0;
  // The thin slab control places the slab again at its centre (and a cursor cross of its group
  // with it), then its views draw it where the drag left it.
  auto* slab = tItem3DCollection ? dynamic_cast<TThinslab*>(tItem3DCollection->FindItemOfType(_THIN_SLAB)) : nullptr;
  double centre[3];
  if (slab && slab->IsEnabled() && slab->GetSlabCentre(centre)) {
    slab->MoveSlabCentre(centre, nullptr);
    slab->RedrawViews();
  }
  if (TRenderWindow* window = GetRenderWindow()) window->RenderInteractive();
  return true;
}
