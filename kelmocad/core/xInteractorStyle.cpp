#include "xInteractorStyle.h"

#include "xCADRuntime.h"
#include "xInputMode.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(xInteractorStyle);

void xInteractorStyle::Begin() {
  interacting = true;
  if (xInputMode* mode = GetInputMode()) mode->FireInteractorStart(view);
}

void xInteractorStyle::Finish() {
  if (!interacting) return;
  interacting = false;
  if (xInputMode* mode = GetInputMode()) {
    mode->FireInteractorEnd(view);
    mode->EndToolIfRequested();
  }
}

void xInteractorStyle::OnLeftButtonDown() {
  if (!cameraInteraction) return;
  Begin();
  vtkInteractorStyleTrackballCamera::OnLeftButtonDown();
}

void xInteractorStyle::OnLeftButtonUp() {
  vtkInteractorStyleTrackballCamera::OnLeftButtonUp();
  Finish();
}

void xInteractorStyle::OnMiddleButtonDown() {
  if (!cameraInteraction) return;
  Begin();
  vtkInteractorStyleTrackballCamera::OnMiddleButtonDown();
}

void xInteractorStyle::OnMiddleButtonUp() {
  vtkInteractorStyleTrackballCamera::OnMiddleButtonUp();
  Finish();
}

void xInteractorStyle::OnRightButtonDown() {
  if (!cameraInteraction) return;
  Begin();
  vtkInteractorStyleTrackballCamera::OnRightButtonDown();
}

void xInteractorStyle::OnRightButtonUp() {
  vtkInteractorStyleTrackballCamera::OnRightButtonUp();
  Finish();
}

void xInteractorStyle::OnMouseWheelForward() {
  if (cameraInteraction) vtkInteractorStyleTrackballCamera::OnMouseWheelForward();
}

void xInteractorStyle::OnMouseWheelBackward() {
  if (cameraInteraction) vtkInteractorStyleTrackballCamera::OnMouseWheelBackward();
}
