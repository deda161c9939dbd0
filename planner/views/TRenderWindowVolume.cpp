// The volume pipeline of the 3D view: the CBCT volume ray cast through a vtkVolume with a colour
// and an opacity transfer function, shading presets, maximum-intensity projection, a crop box and
// the thin slab's planes.
//
// The GPU ray caster is used while the global engine allows it (mode 1 or 3).  Its first frame
// runs with the engine's failure status at -1, so that any VTK error or warning during it (the
// message sink sets the status to 1) gives the GPU path up for the rest of the process: the
// engine's mode becomes 0 and the engine's shared CPU ray caster takes over.  Without an engine
// (no volume loaded through the main window, tests) the view ray casts on the CPU with a mapper
// of its own.
//
// The GPU caster's global volume opacity is applied in its fragment shader: where an opaque mesh
// lies behind a ray (the depth buffer is nearer than the far plane) the ray's colour and opacity
// are scaled by it, so meshes inside the volume show through.  The opacity threshold is kept as a
// value only; stock VTK samples every step, which is the threshold-0 behaviour.
#include "TRenderWindow.h"

#include "ErrorReporting.h"
#include "MessageSink.h"
#include "PlannerGlobals.h"
#include "TRawData.h"
#include "TSimpleLogger.h"
#include "TViewServices.h"
#include "VtkActivityState.h"
#include "x3DEngine.h"

#include <QCoreApplication>
#include <QString>

#include <vtkColorTransferFunction.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkImageData.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkShaderProperty.h>
#include <vtkUniforms.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Used without an engine: the engine's initial transfer range.
constexpr int kDefaultRangeLow = -1024;
constexpr int kDefaultRangeHigh = 3071;
constexpr double kBoxTolerance = 1e-6;
// Only the centre of the 27 sub-volumes the six cropping planes cut the volume into.
constexpr int kCropCentreOnly = 0x2000;
const char* const kVolumeOpacityUniform = "in_vlVolumeOpacity";

// The volume the 3D views show: the engine's, else the planner's global one.
TRawData* ShownVolume() {
  if (const x3DEngine* engine = x3DEngine::Global()) return engine->GetVolume();
  return xRawDataGlobal;
}

vtkImageData* ShownImage() {
  TRawData* data = ShownVolume();
  return data ? data->GetImageData() : nullptr;
}

int EngineMode() {
  const x3DEngine* engine = x3DEngine::Global();
  return engine ? engine->GetVolumeRenderingMode() : 0;
}

void ShowError(const char* text) {
  vl::ShowOkMessage(vl::MessageKind::Warning, QCoreApplication::translate("TRenderWindow", "Error"),
                    QCoreApplication::translate("TRenderWindow", text));
}

// Ambient, diffuse, specular, specular power of the shading presets 1 to 3.
constexpr double kShadingPresets[3][4] = {
    {0.0, 1.0, 0.3, 10.0},
    {0.0, 1.0, 0.0, 0.0},
    {0.0, 1.0, 0.5, 100.0},
};

}  // namespace

// ---- set-up -----------------------------------------------------------------------------------

void TRenderWindow::InitVolume() {
  if (!volumeProperty) {
    colourFunction = vtkSmartPointer<vtkColorTransferFunction>::New();
    colourFunction->SetColorSpaceToRGB();
    opacityFunction = vtkSmartPointer<vtkPiecewiseFunction>::New();
    volumeProperty = vtkSmartPointer<vtkVolumeProperty>::New();
    volumeProperty->SetInterpolationType(VTK_LINEAR_INTERPOLATION);
    volumeProperty->SetDisableGradientOpacity(0, 1);
    volumeProperty->SetColor(0, colourFunction);
    volumeProperty->SetScalarOpacity(0, opacityFunction);
  }
  CreateVolumeMapper(false);
  CreateReticle();
}

void TRenderWindow::CreateVolumeIfMissing() {
  if (volume) return;
  volume = vtkSmartPointer<vtkVolume>::New();
  if (volumeProperty) volume->SetProperty(volumeProperty);
  // A planner started without a volume shows none in the 3D scene.
  if (VolumeMode != kVolumeModeNoVolume) renderer->AddVolume(volume);
}

vtkVolumeMapper* TRenderWindow::AcquireCpuMapper(bool recreate) {
  vtkImageData* image = ShownImage();
  if (x3DEngine* engine = x3DEngine::Global()) {
    if (recreate && engine->GetCPUMapper(false)) engine->DeleteCPUMapper();
    if (vtkFixedPointVolumeRayCastMapper* shared = engine->GetCPUMapper(true)) {
      if (!shared->GetInput() && image) shared->SetInputData(image);
      localCpuMapper = nullptr;
      return shared;
    }
  }
  if (recreate || !localCpuMapper) {
    auto mapper = vtkSmartPointer<vtkFixedPointVolumeRayCastMapper>::New();
    if (image) mapper->SetInputData(image);
    localCpuMapper = mapper;
  }
  return localCpuMapper;
}

void TRenderWindow::CreateVolumeMapper(bool recreate) {
  SetVtkActivityState(kVtkRendering);
  x3DEngine* engine = x3DEngine::Global();
  const int mode = EngineMode();
  if (engine && (mode == 1 || mode == 3)) {
    if (recreate) {
      const int wasVisible = volume ? volume->GetVisibility() : 1;
      if (volume && renderWindow && !inRender) {
        volume->SetVisibility(0);
        try {
          renderWindow->Render();
        } catch (...) {
          // The frame without the volume only lets the old mapper go quietly.
        }
      }
      RemoveVolume();
      if (gpuMapper) {
        if (renderWindow) gpuMapper->ReleaseGraphicsResources(renderWindow);
        gpuMapper = nullptr;
      }
      currentMapper = nullptr;
      mapperHold = nullptr;
      CreateVolumeIfMissing();
      volume->SetVisibility(wasVisible);
    }
    CreateVolumeIfMissing();
    if (!gpuMapper) {
      engine->SetGpuMapperStatus(-1);
      try {
        gpuMapper = vtkSmartPointer<vtkGPUVolumeRayCastMapper>::New();
        gpuMapper->SetMaxMemoryFraction(1.0f);
        gpuMapper->AutoAdjustSampleDistancesOn();
        gpuMapper->SetMinimumImageSampleDistance(0.05f);  // the mapper keeps at least 0.1
        gpuMapper->SetMaximumImageSampleDistance(1.5f);
        volumeOpacity = 1.0;
        opacityThreshold = 0.0001;
        currentMapper = gpuMapper;
        mapperHold = gpuMapper;
        if (vtkImageData* image = ShownImage()) gpuMapper->SetInputData(image);
        volume->SetMapper(gpuMapper);
        ApplyVolumeOpacityShader();
        ApplyVolumeClipping();
        gpuMapperChecked = false;
        GlobalLog("Before first edge render");
        if (renderWindow && !inRender) RenderFirstGpuFrame();
        GlobalLog(QString("SUCCESSFULL EDGE RENDER %1 video memory detected.")
                      .arg(gpuMapper->GetMaxMemoryInBytes()));
      } catch (...) {
        ShowError("CreateRenderVolumeMapper catch\nPlease call support to optimize your system");
        engine->SetGpuMapperStatus(1);
      }
    }
    if (engine->GetGpuMapperStatus() == 1) FallBackToCpuMapper();
    engine->SetGpuMapperStatus(0);
  }
  if (EngineMode() == 0 || !currentMapper) {
    vtkVolumeMapper* cpu = AcquireCpuMapper(recreate);
    currentMapper = cpu;
    mapperHold = cpu;
    CreateVolumeIfMissing();
    volume->SetMapper(cpu);
    ApplyVolumeClipping();
  }
  SetVtkActivityState(kVtkIdle);
}

bool TRenderWindow::RenderFirstGpuFrame() {
  x3DEngine* engine = x3DEngine::Global();
  // Without voxels the frame would only report the missing input, not a failing GPU.
  if (!engine || !renderWindow || !gpuMapper || !gpuMapper->GetInput()) return true;
  // A frame without the volume never runs the caster: a message during it says nothing about
  // the GPU, and must not cost the process its GPU rendering.
  if (!IsVolumeDrawn()) return true;
  const int abortable = nonAbortableRender;
  nonAbortableRender = 1;  // pending input must not cut the test frame short
  engine->SetGpuMapperStatus(-1);
  try {
    renderWindow->Render();
  } catch (...) {
    engine->SetGpuMapperStatus(1);
  }
  nonAbortableRender = abortable;
  const bool failed = engine->GetGpuMapperStatus() == 1;
  if (failed) return false;
  engine->SetGpuMapperStatus(0);
  gpuMapperChecked = true;
  return true;
}

bool TRenderWindow::IsVolumeDrawn() const {
  return volume && volume->GetVisibility() && renderer && renderer->HasViewProp(volume);
}

void TRenderWindow::FallBackToCpuMapper() {
  GlobalLog("GPU volume rendering failed: CPU ray casting from now on");
  if (gpuMapper) {
    try {
      if (volume && volume->GetMapper() == gpuMapper.Get()) volume->SetMapper(nullptr);
      if (renderWindow) gpuMapper->ReleaseGraphicsResources(renderWindow);
    } catch (...) {
      ShowError("Cx_volumeMapper_edge->Delete() catch\nPlease call support to optimize your system!");
    }
    gpuMapper = nullptr;
  }
  currentMapper = nullptr;
  mapperHold = nullptr;
  gpuMapperChecked = false;
  if (volume) volume->GetShaderProperty()->ClearAllFragmentShaderReplacements();
  if (x3DEngine* engine = x3DEngine::Global()) {
    engine->SetVolumeRenderingMode(0);
    engine->SetGpuMapperStatus(0);
  }
  vtkVolumeMapper* cpu = AcquireCpuMapper(false);
  currentMapper = cpu;
  mapperHold = cpu;
  CreateVolumeIfMissing();
  volume->SetMapper(cpu);
  ApplyVolumeClipping();
}

void TRenderWindow::RecreateVolumeMapper(bool resetClippingBox) {
  CreateVolumeMapper(true);
  if (currentMapper) currentMapper->Modified();
  // Custom shading comes back with the coefficients applied last.
  SetShadingMode(shadingMode, lastShadingCoefficients.data());
  if (resetClippingBox) ResetClippingBox();
}

void TRenderWindow::RemoveVolume() {
  if (!volume) return;
  if (renderer) {
    volume->SetVisibility(0);
    renderer->RemoveVolume(volume);
  }
  if (renderWindow) volume->ReleaseGraphicsResources(renderWindow);
  volume = nullptr;
}

void TRenderWindow::UpdateVolume(int) {
  if (vtkImageData* image = ShownImage()) image->Modified();
  RequestRender(1);
}

// ---- transfer function --------------------------------------------------------------------------

void TRenderWindow::SetTransferFunction(const std::vector<TTransferPoint>& points) {
  if (!points.empty() && colourFunction && opacityFunction) {
    colourFunction->RemoveAllPoints();
    opacityFunction->RemoveAllPoints();
    const x3DEngine* engine = x3DEngine::Global();
    const int low = engine ? engine->GetRangeLow() : kDefaultRangeLow;
    const int high = engine ? engine->GetRangeHigh() : kDefaultRangeHigh;
    const TRawData* data = ShownVolume();
    const double vmin = data ? data->GetScalarLow() : low;
    const double vmax = data ? data->GetScalarHigh() : high;
    const TTransferPoint& first = points.front();
    const TTransferPoint& last = points.back();
    // Values outside the transfer range keep the colour of the nearest end point.
    if (vmin < low) {
      colourFunction->AddRGBPoint(vmin, first.red, first.green, first.blue);
      opacityFunction->AddPoint(vmin, first.alpha);
    }
    for (const TTransferPoint& p : points) {
      colourFunction->AddRGBPoint(p.intensity, p.red, p.green, p.blue);
      opacityFunction->AddPoint(p.intensity, p.alpha);
    }
    if (high < vmax) {
      colourFunction->AddRGBPoint(vmax + 1, last.red, last.green, last.blue);
      opacityFunction->AddPoint(vmax + 1, last.alpha);
    }
    if (maximumIntensityProjection) {
      opacityFunction->RemoveAllPoints();
      opacityFunction->AddPoint(vmin, 1.0);
      opacityFunction->AddPoint(vmax + 1, 1.0);
    }
    if (volumeProperty) {
      volumeProperty->SetColor(0, colourFunction);
      volumeProperty->SetScalarOpacity(0, opacityFunction);
    }
    transferPoints = points;
  }
  ViewServices().RefreshVolumeOptions();
}

void TRenderWindow::GetTransferWindow(int* width, int* level) const {
  const size_t n = transferPoints.size();
  if (n < 4) {
    if (width) *width = 0;
    if (level) *level = 0;
    return;
  }
  const int x1 = transferPoints[1].intensity;
  const int xk = transferPoints[n - 2].intensity;
  if (width) *width = xk - x1;
  if (level) *level = (x1 + xk) / 2;
}

void TRenderWindow::ApplyTransferWindow(int width, int level) {
  const size_t n = transferPoints.size();
  // Without two inner points (or with both at one intensity) there is no window to move.
  if (n < 4) return;
  const int x1 = transferPoints[1].intensity;
  const int xk = transferPoints[n - 2].intensity;
  if (xk == x1) return;
  std::vector<TTransferPoint> moved;
  if (width > 0.001) {
    const double f = double(width) / double(xk - x1);
    moved = transferPoints;
    for (size_t i = 1; i + 1 < n; ++i) {
      moved[i].intensity = static_cast<int>(
          std::ceil((transferPoints[i].intensity - x1) * f + level - width / 2.0));
    }
  }
  SetTransferFunction(moved);
}

double TRenderWindow::GetOpacityAt(int intensity) const {
  return opacityFunction ? opacityFunction->GetValue(intensity) : 0.0;
}

vtkPiecewiseFunction* TRenderWindow::GetOpacityFunction() const { return opacityFunction; }
vtkColorTransferFunction* TRenderWindow::GetColourFunction() const { return colourFunction; }
vtkVolumeProperty* TRenderWindow::GetVolumeProperty() const { return volumeProperty; }
vtkVolume* TRenderWindow::GetVolume() const { return volume; }

// ---- shading, opacity, visibility -------------------------------------------------------------

void TRenderWindow::SetShadingMode(int mode, const double* coefficients) {
  if (mode < 0 || mode > 4) return;
  shadingMode = mode;
  if (mode == 4 && coefficients) {
    std::copy(coefficients, coefficients + 4, lastShadingCoefficients.begin());
  }
  if (!volumeProperty) return;
  if (mode == 0) {
    volumeProperty->SetShade(0, 0);
    return;
  }
  try {
    const double* c = mode == 4 ? lastShadingCoefficients.data() : kShadingPresets[mode - 1];
    volumeProperty->SetAmbient(0, c[0]);
    volumeProperty->SetDiffuse(0, c[1]);
    volumeProperty->SetSpecular(0, c[2]);
    volumeProperty->SetSpecularPower(0, c[3]);
    volumeProperty->Modified();
    volumeProperty->SetShade(0, 1);
  } catch (const std::exception& error) {
    CatchException("Not enough memory for shading.", &error);
  } catch (...) {
    CatchException("Not enough memory for shading.");
  }
}

void TRenderWindow::ApplyVolumeOpacityShader() {
  if (!gpuMapper || !volume) return;
  vtkShaderProperty* shaders = volume->GetShaderProperty();
  shaders->ClearAllFragmentShaderReplacements();
  // The depth texture holds the opaque geometry drawn before the volume; 1.0 is the far plane.
  shaders->AddFragmentShaderReplacement(
      "//VTK::Picking::Exit", true,
      "//VTK::Picking::Exit\n"
      "  {\n"
      "  float vlOpaqueDepth = texture2D(in_depthSampler, (gl_FragCoord.xy -\n"
      "      in_windowLowerLeftCorner) * in_inverseOriginalWindowSize).x;\n"
      "  if (vlOpaqueDepth < 1.0) g_fragColor *= in_vlVolumeOpacity;\n"
      "  }\n",
      false);
  shaders->GetFragmentCustomUniforms()->SetUniformf(kVolumeOpacityUniform,
                                                    static_cast<float>(volumeOpacity));
}

void TRenderWindow::SetVolumeOpacity(double opacity) {
  if (!gpuMapper) return;
  volumeOpacity = std::clamp(opacity, 0.0, 1.0);
  if (volume) {
    volume->GetShaderProperty()->GetFragmentCustomUniforms()->SetUniformf(
        kVolumeOpacityUniform, static_cast<float>(volumeOpacity));
    volume->Modified();
  }
}

double TRenderWindow::GetVolumeOpacity() const { return gpuMapper ? volumeOpacity : 1.0; }

void TRenderWindow::SetVolumeVisible(int visible) {
  if (volume) volume->SetVisibility(visible ? 1 : 0);
  RequestRender(1);
}

bool TRenderWindow::IsVolumeVisible() const { return volume && volume->GetVisibility(); }

bool TRenderWindow::IsGpuMapper() const { return gpuMapper && currentMapper == gpuMapper.Get(); }

// ---- clipping -------------------------------------------------------------------------------------

void TRenderWindow::SetClippingBox(int enabled, const double* min, const double* max) {
  clippingBoxEnabled = enabled;
  if (!enabled || !min || !max) return;
  clippingBox.SetBounds(std::min(min[0], max[0]), std::max(min[0], max[0]),
                        std::min(min[1], max[1]), std::max(min[1], max[1]),
                        std::min(min[2], max[2]), std::max(min[2], max[2]));
}

void TRenderWindow::GetClippingBox(double* min, double* max) const {
  clippingBox.GetMinPoint(min[0], min[1], min[2]);
  clippingBox.GetMaxPoint(max[0], max[1], max[2]);
}

void TRenderWindow::ResetClippingBox() {
  double extent[3] = {0.0, 0.0, 0.0};
  if (const TRawData* data = ShownVolume()) data->GetModelExtent(extent);
  clippingBox.SetBounds(0.0, extent[0], 0.0, extent[1], 0.0, extent[2]);
}

bool TRenderWindow::IsClippingBoxReduced() const {
  double extent[3] = {0.0, 0.0, 0.0};
  if (const TRawData* data = ShownVolume()) data->GetModelExtent(extent);
  double min[3], max[3];
  GetClippingBox(min, max);
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(min[i]) > kBoxTolerance || std::fabs(max[i] - extent[i]) > kBoxTolerance) {
      return true;
    }
  }
  return false;
}

// Idempotent: also called at the start of every frame on the CPU path, whose mapper the slab
// renderer shares; nothing is marked modified when the mapper already holds this view's state.
void TRenderWindow::ApplyVolumeClipping() {
  if (!currentMapper) return;
  try {
    vtkPlaneCollection* planes = currentMapper->GetClippingPlanes();
    const int held = planes ? planes->GetNumberOfItems() : 0;
    if (HasThinSlab()) {
      bool same = held == 4;
      for (int i = 0; same && i < 4; ++i) same = planes->GetItem(i) == GetSlabPlane(i);
      if (!same) {
        currentMapper->RemoveAllClippingPlanes();
        for (int i = 0; i < 4; ++i) {
          if (vtkPlane* plane = GetSlabPlane(i)) currentMapper->AddClippingPlane(plane);
        }
      }
    } else if (held > 0) {
      currentMapper->RemoveAllClippingPlanes();
    }
    currentMapper->SetBlendMode(maximumIntensityProjection
                                    ? vtkVolumeMapper::MAXIMUM_INTENSITY_BLEND
                                    : vtkVolumeMapper::COMPOSITE_BLEND);
    if (clippingBoxEnabled) {
      double min[3], max[3];
      GetClippingBox(min, max);
      currentMapper->SetCropping(1);
      currentMapper->SetCroppingRegionPlanes(min[0], max[0], min[1], max[1], min[2], max[2]);
      currentMapper->SetCroppingRegionFlags(kCropCentreOnly);
    } else {
      currentMapper->SetCropping(0);
    }
  } catch (...) {
    ShowError("SetVolumeMapper catch");
  }
}
