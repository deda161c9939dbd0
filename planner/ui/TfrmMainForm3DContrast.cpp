// TfrmMainForm: the contrast control in the 3D view.  Control and the right button drag the
// volume's window and level there as they drag the slices' window in the plane views; while the
// toolbar keeps the control on, any press the tools and objects leave does.

#include "TfrmMainForm.h"

#include "TContrastControl.h"
#include "TControl3DCollection.h"
#include "TObjectType.h"
#include "TWidget3D.h"

#include <QMouseEvent>

namespace {

TContrastControl* ContrastOf(TControl3DCollection* controls) {
  return controls ? dynamic_cast<TContrastControl*>(controls->GetControl(_CONTRAST_CONTROL)) : nullptr;
}

}  // namespace

bool TfrmMainForm::Contrast3DPress(const TWidget3DPress& press) {
  TContrastControl* contrast = ContrastOf(tControl3DCollection.get());
  if (!contrast || !view3D_) return false;
  QMouseEvent event(QEvent::MouseButtonPress, QPointF(press.position), QPointF(press.globalPosition),
                    press.button, press.buttons, press.modifiers);
  return contrast->Press3D(&event, view3D_);
}

bool TfrmMainForm::Contrast3DDrag(QMouseEvent* event) {
  TContrastControl* contrast = ContrastOf(tControl3DCollection.get());
  // Only a drag the control started: an object or tool that took the press keeps its moves.
  if (!contrast || !view3D_ || contrast->GetInteractionMode() == 0) return false;
  return contrast->Move3D(event, view3D_);
}

void TfrmMainForm::Contrast3DHover(QMouseEvent* event) {
  TContrastControl* contrast = ContrastOf(tControl3DCollection.get());
  if (contrast && view3D_ && contrast->IsEnabled()) contrast->Move3D(event, view3D_);
}

bool TfrmMainForm::Contrast3DRelease(QMouseEvent* event) {
  TContrastControl* contrast = ContrastOf(tControl3DCollection.get());
  if (!contrast || !view3D_ || contrast->GetInteractionMode() == 0) return false;
  contrast->Release3D(event, view3D_);
  return true;
}
