// Skeleton of the volume pipeline: no volume yet.  Replaced by the volume rendering.
#include "TRenderWindow.h"

#include <vtkColorTransferFunction.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkPiecewiseFunction.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

double TRenderWindow::GetOpacityAt(int intensity) const {
  return opacityFunction ? opacityFunction->GetValue(intensity) : 0.0;
}
bool TRenderWindow::IsVolumeVisible() const { return volume && volume->GetVisibility(); }
vtkPiecewiseFunction* TRenderWindow::GetOpacityFunction() const { return opacityFunction; }
vtkColorTransferFunction* TRenderWindow::GetColourFunction() const { return colourFunction; }
vtkVolumeProperty* TRenderWindow::GetVolumeProperty() const { return volumeProperty; }
vtkVolume* TRenderWindow::GetVolume() const { return volume; }
double TRenderWindow::GetVolumeOpacity() const { return gpuMapper ? volumeOpacity : 1.0; }
void TRenderWindow::SetVolumeOpacity(double opacity) {
  if (gpuMapper) volumeOpacity = opacity;
}
void TRenderWindow::SetVolumeVisible(int visible) {
  if (volume) volume->SetVisibility(visible);
  RequestRender(1);
}
bool TRenderWindow::IsGpuMapper() const { return gpuMapper && currentMapper == gpuMapper.Get(); }
void TRenderWindow::ApplyVolumeClipping() {}
void TRenderWindow::GetClippingBox(double* min, double* max) const {
  clippingBox.GetMinPoint(min[0], min[1], min[2]);
  clippingBox.GetMaxPoint(max[0], max[1], max[2]);
}
void TRenderWindow::ResetClippingBox() {}
