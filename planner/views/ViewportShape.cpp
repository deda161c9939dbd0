#include "ViewportShape.h"

#include <vtkViewport.h>
#include <vtkWindow.h>

void RefreshViewportShape(vtkViewport* viewport) {
  vtkWindow* window = viewport ? viewport->GetVTKWindow() : nullptr;
  if (!window) return;
  const int* size = window->GetSize();
  const double* part = viewport->GetViewport();
  // The viewport's corners in whole pixels, rounded as the renderer rounds them.
  const auto pixel = [](double fraction, int extent) { return static_cast<int>(fraction * extent + 0.5); };
  const int width = pixel(part[2], size[0]) - pixel(part[0], size[0]);
  const int height = pixel(part[3], size[1]) - pixel(part[1], size[1]);
  if (width <= 0 || height <= 0) return;
  const double* pixelRatio = viewport->GetPixelAspect();
  const double ratio[2] = {static_cast<double>(width) / height * pixelRatio[0] / pixelRatio[1], 1.0};
  viewport->SetAspect(ratio);
  // With a fresh record this computes the same value; with a stale one it keeps it.
  viewport->ComputeAspect();
}
