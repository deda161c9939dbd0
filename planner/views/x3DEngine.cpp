/*
 * Renders slabs of a volume into RGB buffers, computes the volume's histogram and owns the CPU
 * volume mapper that the 3D views share. ConfigureSlab stores the window and blend mode, and
 * RenderSlab then draws a frame, either by direct projection or through an off-screen VTK window.
 * UseSlabMapper picks the GPU or CPU mapper on the first VTK frame and keeps it until it is
 * dropped. If the GPU mapper fails, the engine drops it, switches gpuFor2D to 0 and draws the
 * frame again on the CPU. The value range from SetRange feeds both the transfer functions and the
 * histogram, so it has to be set before either is built.
 */
#include "x3DEngine.h"

#include "GlobalSettings.h"
#include "PlannerGlobals.h"
#include "TRawData.h"
#include "TSlabProjection.h"
#include "VtkActivityState.h"

#include <vtkCamera.h>
#include <vtkColorTransferFunction.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkUnsignedCharArray.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

namespace {

// Opacity of composite slabs at the window's high end: a slab up to 7 model units thick is
// opaque there, a thicker one more transparent, so the sum over the slab stays comparable.
double CompositeSlabOpacity(double halfThickness) {
  // The negated test also catches NaN. A half thickness of 3.5 still gives 1.0, while 14 gives 7 /
  // 28 = 0.25.
  if (!(halfThickness > 0)) return 1.0;
  return std::min(1.0, 7.0 / (2.0 * halfThickness));
}

// The CPU mapper is also the 3D views' volume mapper: a slab render puts its own clipping
// planes, blend mode and cropping on it.  This keeps what the 3D view had set and gives it
// back when the slab render ends, so the 3D view does not go on showing a slab.
class SharedMapperState {
 public:
  explicit SharedMapperState(vtkVolumeMapper* mapper) : mapper(mapper) {
    if (!mapper) return;
    blendMode = mapper->GetBlendMode();
    cropping = mapper->GetCropping();
    // The collection holds its own references, so the view's planes survive
    // RemoveAllClippingPlanes() during the slab render.
    if (vtkPlaneCollection* planes = mapper->GetClippingPlanes()) {
      planes->InitTraversal();
      while (vtkPlane* plane = planes->GetNextItem()) clippingPlanes->AddItem(plane);
    }
  }
  // Runs on each way out of the slab render, including an exception passing through. The slab's
  // planes must go first, or they would be mixed with the view's own.
  ~SharedMapperState() {
    if (!mapper) return;
    mapper->RemoveAllClippingPlanes();
    clippingPlanes->InitTraversal();
    while (vtkPlane* plane = clippingPlanes->GetNextItem()) mapper->AddClippingPlane(plane);
    mapper->SetBlendMode(blendMode);
    mapper->SetCropping(cropping);
  }
  SharedMapperState(const SharedMapperState&) = delete;
  SharedMapperState& operator=(const SharedMapperState&) = delete;

 private:
  vtkVolumeMapper* mapper;
  vtkNew<vtkPlaneCollection> clippingPlanes;
  int blendMode = vtkVolumeMapper::COMPOSITE_BLEND;
  vtkTypeBool cropping = 0;
};

}  // namespace

x3DEngine::x3DEngine(TRawData* volume) : fixedVolume(volume) {
  xvtkOutputWindow::Install();
  // 0 selects the shared CPU mapper and any other value the GPU mapper; 3 also turns off the GPU
  // mapper's automatic sample distances.
  gpuFor2D = ReadSettingInt("Volume", "USE_GPU_FOR_2D", 0);
}

x3DEngine::~x3DEngine() {
  // The message sink must not reach a deleted engine through the global pointer.
  if (x3DEngineGlobal == this) x3DEngineGlobal = nullptr;
  if (renderWindow) {
    // Graphics resources go while the window's context still exists.
    if (gpuSlabMapper) gpuSlabMapper->ReleaseGraphicsResources(renderWindow);
    if (volume) volume->SetMapper(nullptr);
    renderer->RemoveAllViewProps();
    renderWindow->Finalize();
  }
}

x3DEngine* x3DEngine::Global() { return dynamic_cast<x3DEngine*>(x3DEngineGlobal); }

// Without a fixed volume the global one is looked up on each call, so the engine follows a change
// of xRawDataGlobal.
TRawData* x3DEngine::GetVolume() const { return fixedVolume ? fixedVolume : xRawDataGlobal; }

vtkImageData* x3DEngine::GetVolumeImage() const {
  const TRawData* raw = GetVolume();
  return raw ? raw->GetImageData() : nullptr;
}

// ---- slab rendering ------------------------------------------------------------------------------

void x3DEngine::InitSlabRenderer() {
  // Makes repeated calls harmless, so both ConfigureSlab and RenderSlab can start with this method
  // whichever comes first.
  if (renderer) return;
  renderer = vtkSmartPointer<vtkRenderer>::New();
  renderer->SetBackground(0, 0, 0);
  renderWindow = vtkSmartPointer<vtkRenderWindow>::New();
  renderWindow->OffScreenRenderingOn();
  renderWindow->AddRenderer(renderer);

  volume = vtkSmartPointer<vtkVolume>::New();
  colourFunction = vtkSmartPointer<vtkColorTransferFunction>::New();
  colourFunction->SetColorSpaceToRGB();
  opacityFunction = vtkSmartPointer<vtkPiecewiseFunction>::New();
  volumeProperty = vtkSmartPointer<vtkVolumeProperty>::New();
  volumeProperty->SetInterpolationTypeToLinear();
  volumeProperty->SetColor(colourFunction);
  volumeProperty->SetScalarOpacity(opacityFunction);
  volume->SetProperty(volumeProperty);
  if (VolumeMode != kVolumeModeNoVolume) renderer->AddVolume(volume);

  for (auto& plane : slabPlanes) plane = vtkSmartPointer<vtkPlane>::New();
  currentSlabMapper = nullptr;
}

bool x3DEngine::IsSlabRendererInitialised() const { return renderer != nullptr; }

// window must hold two values, low and high, and a third for kSlabCompositeOpacity. A null window
// leaves the previous configuration in place.
void x3DEngine::ConfigureSlab(const int* window, int mode, double quality) {
  if (!window) return;
  InitSlabRenderer();
  renderMode = mode;
  windowLow = window[0];
  windowHigh = window[1];
  // The outer points stretch the functions over the whole value range. With range -1000..3000 and
  // window -100..300 they lie at -1000, -100, 300 and 3000: black up to -100, mid grey at 100,
  // white from 300.
  const double m = std::min(windowLow, rangeLow);
  const double M = std::max(windowHigh, rangeHigh);

  // a is the opacity up to the window's low end and b from its high end on, with a linear ramp
  // between them.
  double a = 0, b = 0;
  switch (mode) {
    case kSlabMaximum:
    case kSlabMinimum:
      a = b = 1.0;
      break;
    case kSlabComposite:
      a = b = 0.1;
      break;
    case kSlabCompositeOpacity:
      a = 0.0;
      // The third window entry is a percentage: 40 gives an opacity of 0.4.
      b = window[2] / 100.0;
      break;
    default:
      break;
  }
  opacityFunction->RemoveAllPoints();
  opacityFunction->AddPoint(m, a);
  opacityFunction->AddPoint(windowLow, a);
  opacityFunction->AddPoint(windowHigh, b);
  opacityFunction->AddPoint(M, b);

  colourFunction->RemoveAllPoints();
  colourFunction->AddRGBPoint(m, 0, 0, 0);
  colourFunction->AddRGBPoint(windowLow, 0, 0, 0);
  colourFunction->AddRGBPoint(windowHigh, 1, 1, 1);
  colourFunction->AddRGBPoint(M, 1, 1, 1);

  volumeProperty->SetColor(colourFunction);
  volumeProperty->SetScalarOpacity(opacityFunction);
  renderWindow->SetDesiredUpdateRate(quality);
  if (gpuFor2D == 3 && gpuSlabMapper) gpuSlabMapper->SetSampleDistance(quality);
}

// rgb must have room for size[0] * size[1] * 3 bytes and is left untouched when an argument is
// missing or a size is not positive. The result is the gpuFor2D value in force after the call, so
// a caller sees 0 once the GPU has been given up.
int x3DEngine::RenderSlab(const int* size, double parallelScale, const double* position,
                          const double* focalPoint, const double* viewUp,
                          const double* halfThickness, unsigned char* rgb, unsigned margin) {
  if (!size || size[0] <= 0 || size[1] <= 0 || !rgb || !position || !focalPoint || !viewUp ||
      !halfThickness) {
    return gpuFor2D;
  }
  InitSlabRenderer();
  const double view[3] = {focalPoint[0] - position[0], focalPoint[1] - position[1],
                          focalPoint[2] - position[2]};
  const double viewLength = vtkMath::Norm(view);
  // !(viewLength > 0) is true for NaN as well as for zero; infinity needs the separate test.
  if (!GetVolumeImage() || !(viewLength > 0) || !std::isfinite(viewLength) ||
      !std::isfinite(*halfThickness)) {
    // Nothing to render (no voxels, or no direction to look in): the view shows the
    // background rather than stale pixels.
    std::memset(rgb, 0, static_cast<size_t>(size[0]) * size[1] * 3);
    return gpuFor2D;
  }
  // On the CPU a maximum or minimum slab is a plain projection: computed directly it needs no
  // off-screen render and read-back through (here software) OpenGL.
  if (directSlabProjection && gpuFor2D == 0 && (renderMode == kSlabMaximum || renderMode == kSlabMinimum)) {
    TSlabProjection::Camera camera;
    camera.size[0] = size[0];
    camera.size[1] = size[1];
    camera.margin = margin;
    camera.parallelScale = parallelScale;
    std::copy(position, position + 3, camera.position);
    std::copy(focalPoint, focalPoint + 3, camera.focalPoint);
    std::copy(viewUp, viewUp + 3, camera.viewUp);
    camera.halfThickness = *halfThickness;
    const int mode = renderMode == kSlabMaximum ? TSlabProjection::kMaximum : TSlabProjection::kMinimum;
    // A false result is not an error: the frame then goes through the VTK path below.
    if (TSlabProjection::Render(GetVolumeImage(), camera, mode, windowLow, windowHigh, rgb)) return gpuFor2D;
  }
  const int result = RenderSlabOnce(size, parallelScale, position, focalPoint, viewUp,
                                    *halfThickness, rgb, margin);
  if (result != kGpuFailed) return result;
  // The GPU mapper failed: the frame again on the CPU, which never asks for another round.
  const int cpuResult = RenderSlabOnce(size, parallelScale, position, focalPoint, viewUp,
                                       *halfThickness, rgb, margin);
  return cpuResult == kGpuFailed ? gpuFor2D : cpuResult;
}

void x3DEngine::UseSlabMapper() {
  // A mapper stays in use until currentSlabMapper is cleared, which is how a GPU failure or
  // DeleteCPUMapper forces a new choice here.
  if (currentSlabMapper) return;
  gpuSlabMapperUsed = 0;
  if (gpuFor2D != 0) {
    // Creating the GPU mapper counts as its set-up: a VTK message now means it failed.
    mapperStatus = -1;
    gpuSlabMapper = vtkSmartPointer<vtkGPUVolumeRayCastMapper>::New();
    gpuSlabMapper->SetMaxMemoryFraction(1.0);
    if (gpuFor2D == 3) gpuSlabMapper->AutoAdjustSampleDistancesOff();
    currentSlabMapper = gpuSlabMapper;
  } else {
    // Takes the mapper the 3D views use rather than a second one, which is why RenderSlabOnce has
    // to save and restore its state.
    currentSlabMapper = GetCPUMapper(true);
  }
  currentSlabMapper->SetInputData(GetVolumeImage());
  volume->SetMapper(currentSlabMapper);
  // A newly attached mapper has drawn nothing yet; this makes RenderSlabOnce render its first
  // frame twice.
  renderedOnce = 0;
}

int x3DEngine::RenderSlabOnce(const int* size, double parallelScale, const double* position,
                              const double* focalPoint, const double* viewUp,
                              double halfThickness, unsigned char* rgb, unsigned margin) {
  const int w = size[0];
  const int h = size[1];

  // The opacity depends on the slab's thickness, which is known only per frame, so the points from
  // ConfigureSlab are replaced here for the composite modes.
  if (renderMode == kSlabComposite || renderMode == kSlabCompositeOpacity) {
    const double o = CompositeSlabOpacity(halfThickness);
    opacityFunction->RemoveAllPoints();
    opacityFunction->AddPoint(std::min(windowLow, rangeLow), 0);
    opacityFunction->AddPoint(windowLow, 0);
    opacityFunction->AddPoint(windowHigh, o);
    opacityFunction->AddPoint(std::max(windowHigh, rangeHigh), o);
  }

  const int* current = renderWindow->GetSize();
  const int m = static_cast<int>(margin);
  // The window is larger than the image by the margin: 512 x 400 with a margin of 16 needs 528 x
  // 416. It is resized only when that changes. parallelScale covers half the height of this whole
  // window, margin included.
  if (current[0] - m != w || current[1] - m != h) renderWindow->SetSize(w + m, h + m);

  vtkCamera* camera = renderer->GetActiveCamera();
  camera->ParallelProjectionOn();
  camera->SetParallelScale(parallelScale);
  camera->SetFocalPoint(focalPoint[0], focalPoint[1], focalPoint[2]);
  camera->SetPosition(position[0], position[1], position[2]);
  camera->SetViewUp(viewUp[0], viewUp[1], viewUp[2]);
  renderer->ResetCameraClippingRange();

  double d[3] = {focalPoint[0] - position[0], focalPoint[1] - position[1],
                 focalPoint[2] - position[2]};
  vtkMath::Normalize(d);
  // A clipping plane keeps the side its normal points to, so the two planes face each other.
  // Looking along +z at a focal point with z = 50 and a half thickness of 5, they sit at 45 and 55
  // and keep what lies between.
  slabPlanes[0]->SetNormal(d);
  slabPlanes[0]->SetOrigin(focalPoint[0] - halfThickness * d[0],
                           focalPoint[1] - halfThickness * d[1],
                           focalPoint[2] - halfThickness * d[2]);
  slabPlanes[1]->SetNormal(-d[0], -d[1], -d[2]);
  slabPlanes[1]->SetOrigin(focalPoint[0] + halfThickness * d[0],
                           focalPoint[1] + halfThickness * d[1],
                           focalPoint[2] + halfThickness * d[2]);

  UseSlabMapper();
  const bool onGpu = currentSlabMapper == gpuSlabMapper.GetPointer();
  // Has to come after UseSlabMapper, which sets the mapper to save, and before the first change to
  // it. The GPU mapper is not shared, so null turns the guard into a no-op.
  const SharedMapperState restoreForTheViews(onGpu ? nullptr : currentSlabMapper);

  currentSlabMapper->RemoveAllClippingPlanes();
  currentSlabMapper->AddClippingPlane(slabPlanes[0]);
  currentSlabMapper->AddClippingPlane(slabPlanes[1]);
  currentSlabMapper->CroppingOff();
  switch (renderMode) {
    case kSlabMaximum:
      currentSlabMapper->SetBlendMode(vtkVolumeMapper::MAXIMUM_INTENSITY_BLEND);
      break;
    case kSlabMinimum:
      currentSlabMapper->SetBlendMode(vtkVolumeMapper::MINIMUM_INTENSITY_BLEND);
      break;
    case kSlabComposite:
      currentSlabMapper->SetBlendMode(vtkVolumeMapper::COMPOSITE_BLEND);
      break;
    default:
      break;
  }
  // The volume takes its bounds from its mapper, which may have been attached only just now, so
  // the earlier range could have been computed without them.
  renderer->ResetCameraClippingRange();

  {
    const TVtkActivityScope rendering(kVtkRendering);
    // Only a GPU render is watched: a message during a CPU render is the sink's to show, and
    // would otherwise start the CPU render again and again.
    if (onGpu) mapperStatus = -1;
    try {
      const int renders = renderedOnce ? 1 : 2;
      for (int i = 0; i < renders; ++i) {
        if (!renderedOnce) renderWindow->SetDesiredUpdateRate(1.0);
        renderWindow->Render();
      }
    } catch (const std::exception&) {
      // With the CPU there is nothing left to fall back to, so the exception goes on to the caller
      // after the status is reset. On the GPU it becomes status 1, the same failure mark that is
      // tested below.
      if (!onGpu) {
        mapperStatus = 0;
        throw;
      }
      mapperStatus = 1;
    }
  }

  if (onGpu && mapperStatus == 1) {
    // Graphics resources are released while the mapper and window both exist. Clearing
    // currentSlabMapper and gpuFor2D then makes the next UseSlabMapper take the CPU branch, for
    // this frame's second attempt and for later frames.
    gpuSlabMapper->ReleaseGraphicsResources(renderWindow);
    volume->SetMapper(nullptr);
    gpuSlabMapper = nullptr;
    currentSlabMapper = nullptr;
    gpuSlabMapperUsed = 0;
    volumeRenderingMode = 0;
    gpuFor2D = 0;
    mapperStatus = 0;
    return kGpuFailed;
  }

  mapperStatus = 0;
  if (gpuFor2D != 0) gpuSlabMapperUsed = 1;
  renderedOnce = 1;
  vtkNew<vtkUnsignedCharArray> pixels;
  const size_t bytes = static_cast<size_t>(w) * h * 3;
  // Only the w x h part from the window's lower left corner is read, which leaves the margin out.
  // The count must match before copying: 512 x 400 needs 614400 values. Otherwise the image is
  // black.
  if (renderWindow->GetPixelData(0, 0, w - 1, h - 1, 0, pixels) &&
      static_cast<size_t>(pixels->GetNumberOfValues()) == bytes) {
    std::memcpy(rgb, pixels->GetPointer(0), bytes);
  } else {
    std::memset(rgb, 0, bytes);
  }
  return gpuFor2D;
}

// ---- histogram -----------------------------------------------------------------------------------

void x3DEngine::ComputeHistogram() {
  if (histogramComputed) return;
  histogram.fill(0);
  const TRawData* raw = GetVolume();
  const short* voxels = raw ? raw->GetVoxelBuffer() : nullptr;
  // An empty or inverted range has no open interior: every bin stays 0.
  if (voxels && rangeHigh > rangeLow) {
    // Maps the range onto the bin indices. With 101 bins and a range of 0..1000 the scale is 0.1,
    // so a voxel of 505 gives 50.5 and lands in bin 50.
    const double scale = (kHistogramBins - 1) / static_cast<double>(rangeHigh - rangeLow);
    const int count = raw->GetVoxelCount();
    // Samples one voxel in eight, so the bins show the shape of the distribution and not full
    // voxel counts.
    for (int i = 0; i < count; i += 8) {
      const int v = voxels[i];
      // Voxels equal to either end of the range are left out, and the test also keeps the index
      // inside the array.
      if (v > rangeLow && v < rangeHigh) ++histogram[static_cast<int>(scale * (v - rangeLow))];
    }
  }
  // Empty bins count too, so the minimum is 0 as soon as one bin received no voxel.
  histogramMaximum = histogramMinimum = histogram[0];
  for (const int n : histogram) {
    histogramMaximum = std::max(histogramMaximum, n);
    histogramMinimum = std::min(histogramMinimum, n);
  }
  histogramComputed = true;
}

// The pointer refers to the engine's own array and must not outlive the engine; it is null until
// ComputeHistogram has run.
const int* x3DEngine::GetHistogram() const { return histogramComputed ? histogram.data() : nullptr; }

// Rebuilds nothing by itself: the transfer functions pick up the new range when they are next
// filled, and a histogram already marked as computed is kept.
void x3DEngine::SetRange(int low, int high) {
  rangeLow = low;
  rangeHigh = high;
}

// ---- state shared with the 3D views ------------------------------------------------------------

vtkFixedPointVolumeRayCastMapper* x3DEngine::GetCPUMapper(bool create) {
  // With create false this is a plain lookup that may return null. The engine keeps ownership of
  // the mapper either way.
  if (!cpuMapper && create) {
    cpuMapper = vtkSmartPointer<vtkFixedPointVolumeRayCastMapper>::New();
    cpuMapper->SetInputData(GetVolumeImage());
  }
  return cpuMapper;
}

void x3DEngine::DeleteCPUMapper() {
  if (!cpuMapper) return;
  // The slab renderer must not go on with the mapper the 3D view just gave up.
  if (currentSlabMapper == cpuMapper.GetPointer()) {
    if (volume) volume->SetMapper(nullptr);
    currentSlabMapper = nullptr;
  }
  cpuMapper = nullptr;
}

vtkPiecewiseFunction* x3DEngine::GetSlabOpacityFunction() const { return opacityFunction; }

vtkRenderWindow* x3DEngine::GetSlabRenderWindow() const { return renderWindow; }

bool x3DEngine::HasVolumeInput() const {
  // Tells whether a mapper exists, not whether it was given an image.
  return currentSlabMapper != nullptr || cpuMapper != nullptr || gpuSlabMapper != nullptr;
}

void x3DEngine::SetVolumeInputData(vtkImageData* image) {
  // The slab renderer's current mapper is one of these two, so it needs no update of its own. A
  // mapper created later takes its image from GetVolumeImage() instead.
  if (gpuSlabMapper) gpuSlabMapper->SetInputData(image);
  if (cpuMapper) cpuMapper->SetInputData(image);
}
