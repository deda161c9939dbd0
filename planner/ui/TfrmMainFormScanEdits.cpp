// The brush sculpting of a mesh: the mesh the brush paints on, and finishing, cancelling and
// inverting what it painted.

#include "TfrmMainForm.h"

#include "TPolyObjectVTK.h"
#include "TRenderWindow.h"

namespace {

void Render3DView(TRenderWindow* window) {
  if (window) window->RenderProgressive();
}

}  // namespace

void TfrmMainForm::SetSculptTarget(TPolyObjectVTK* mesh) { sculptTarget_ = mesh; }

TPolyObjectVTK* TfrmMainForm::GetSculptTarget() const { return sculptTarget_.data(); }

void TfrmMainForm::FinishObjectSculpting() {
  TPolyObjectVTK* mesh = sculptTarget_.data();
  // Nothing painted: nothing to cut and no empty undo step.
  if (!mesh || mesh->CountSculptLabels(1) <= 0) return;
  const int undo = StartUndoOperation(mesh, tr("Cut Scan"), 0);
  mesh->FinishSculpting();
  mesh->ResetSculptLabels();
  EndUndoOperation(undo, 0);
  Render3DView(GetRenderWindow());
}

void TfrmMainForm::CancelObjectSculpting() {
  if (TPolyObjectVTK* mesh = sculptTarget_.data()) mesh->ResetSculptLabels();
  Render3DView(GetRenderWindow());
}

void TfrmMainForm::InvertObjectSculpting() {
  if (TPolyObjectVTK* mesh = sculptTarget_.data()) mesh->InvertSculptLabels();
  Render3DView(GetRenderWindow());
}
