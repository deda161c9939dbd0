/*
 * Reads a view's looking direction from its renderer's active camera.
 */
#include "xViewDirection.h"

#include "xViewWidget.h"

#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkRenderer.h>

void ViewDirection(xViewWidget* view, float out[3]) {
  // Zeroed first, so both early returns below leave a zero vector.
  out[0] = out[1] = out[2] = 0.0f;
  vtkRenderer* renderer = view ? view->GetRenderer() : nullptr;
  vtkCamera* camera = renderer ? renderer->GetActiveCamera() : nullptr;
  if (!camera) return;
  double d[3];
  if (camera->GetParallelProjection()) {
    camera->GetDirectionOfProjection(d);
  } else {
    double eye[3], focal[3];
    camera->GetPosition(eye);
    camera->GetFocalPoint(focal);
    vtkMath::Subtract(focal, eye, d);
    // Normalize returns the former length: 0 means eye and focal point coincide.
    if (vtkMath::Normalize(d) == 0.0) return;
  }
  for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(d[i]);
}
