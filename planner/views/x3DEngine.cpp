// Skeleton: every operation answers as an engine without a slab renderer.  Replaced piece by
// piece by the slab renderer's implementation.
#include "x3DEngine.h"

#include "PlannerGlobals.h"

#include <vtkColorTransferFunction.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPlane.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

x3DEngine::x3DEngine(TRawData* volume) : fixedVolume(volume) {}
x3DEngine::~x3DEngine() = default;
x3DEngine* x3DEngine::Global() { return dynamic_cast<x3DEngine*>(x3DEngineGlobal); }
TRawData* x3DEngine::GetVolume() const { return fixedVolume ? fixedVolume : xRawDataGlobal; }
void x3DEngine::InitSlabRenderer() {}
bool x3DEngine::IsSlabRendererInitialised() const { return renderer != nullptr; }
void x3DEngine::ConfigureSlab(const int*, int, double) {}
int x3DEngine::RenderSlab(const int*, double, const double*, const double*, const double*,
                          const double*, unsigned char*, unsigned) {
  return gpuFor2D;
}
void x3DEngine::ComputeHistogram() {}
const int* x3DEngine::GetHistogram() const { return histogramComputed ? histogram.data() : nullptr; }
vtkFixedPointVolumeRayCastMapper* x3DEngine::GetCPUMapper(bool) { return cpuMapper; }
void x3DEngine::DeleteCPUMapper() { cpuMapper = nullptr; }
vtkPiecewiseFunction* x3DEngine::GetSlabOpacityFunction() const { return opacityFunction; }
vtkRenderWindow* x3DEngine::GetSlabRenderWindow() const { return renderWindow; }
bool x3DEngine::HasVolumeInput() const { return false; }
void x3DEngine::SetVolumeInputData(vtkImageData*) {}
