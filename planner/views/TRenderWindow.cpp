#include "TRenderWindow.h"

#include "GlobalSettings.h"
#include "MessageSink.h"
#include "TCubeIndicator.h"
#include "TSimpleLogger.h"
#include "TViewServices.h"
#include "TXRayOverlay.h"
#include "VectorFunctions.h"
#include "VtkActivityState.h"
#include "x3DEngine.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QTimer>

#include <vtkAxisActor2D.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkCoordinate.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkInteractorStyleFlight.h>
#include <vtkInteractorStyleTrackballCamera.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkProp.h>
#include <vtkPropCollection.h>
#include <vtkProperty2D.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkVolume.h>
#include <vtkVolumeMapper.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

const char* const kQualityGroup = "Volume";
constexpr int kFlyTimerInterval = 50;  // ms
constexpr double kMinViewAngle = 5.0;
constexpr double kMaxViewAngle = 150.0;
constexpr double kFlightAcceleration = 4.0;
// The reticle's strokes run from 20 to 40 pixels off the centre.
constexpr double kReticleGap = 20.0;
constexpr double kReticleEnd = 40.0;

// VTK's CPU caster steps along its rays at its coarser interactive distance whenever the renderer
// gives the volume less than a second of the frame, and the renderer shares a frame's time among
// all its props. On a still frame with the slices' outlines in the scene the volume got less than
// a second: the coarse step passed over the thin band where a shaded surface has its gradient,
// and the inside (no gradient; the shipped looks have no ambient part) drew the volume black.
// For one still frame the interactive step is the fine one; the image resolution still follows
// the time the volume has.
class StillFrameRayStep {
 public:
  explicit StillFrameRayStep(vtkVolumeMapper* mapper)
      : cpu(vtkFixedPointVolumeRayCastMapper::SafeDownCast(mapper)) {
    if (!cpu) return;
    interactive = cpu->GetInteractiveSampleDistance();
    cpu->SetInteractiveSampleDistance(cpu->GetSampleDistance());
  }
  ~StillFrameRayStep() {
    if (cpu) cpu->SetInteractiveSampleDistance(interactive);
  }
  StillFrameRayStep(const StillFrameRayStep&) = delete;
  StillFrameRayStep& operator=(const StillFrameRayStep&) = delete;

 private:
  vtkFixedPointVolumeRayCastMapper* cpu;
  float interactive = 0.0f;
};

}  // namespace

TRenderWindow::TRenderWindow(QObject* parent) {
  setParent(parent);
  scoutMode = ReadSettingInt(kQualityGroup, "ScoutMode", 0);
  ReloadQualitySettings();

  renderer = vtkSmartPointer<vtkRenderer>::New();
  renderer->SetBackground(0, 0, 0);
  renderer->BackingStoreOn();
  renderer->SetUseDepthPeeling(1);
  renderer->SetMaximumNumberOfPeels(200);
  renderer->SetOcclusionRatio(0.1);
  renderer->GetActiveCamera()->ParallelProjectionOn();
  xRayOverlay = std::make_unique<TXRayOverlay>(renderer);

  flyTimer.setInterval(kFlyTimerInterval);
  connect(&flyTimer, &QTimer::timeout, this, &TRenderWindow::OnFlyTimer);

  trackballStyle = vtkSmartPointer<vtkInteractorStyleTrackballCamera>::New();
  flightStyle = vtkSmartPointer<vtkInteractorStyleFlight>::New();
  flightStyle->SetMotionAccelerationFactor(kFlightAcceleration);

  CreatePickers();

  abortCheckCommand = vtkSmartPointer<vtkCallbackCommand>::New();
  abortCheckCommand->SetCallback(&TRenderWindow::OnAbortCheck);
  abortCheckCommand->SetClientData(this);
  startCommand = vtkSmartPointer<vtkCallbackCommand>::New();
  startCommand->SetCallback(&TRenderWindow::OnRenderStartEvent);
  startCommand->SetClientData(this);

  ResetClippingBox();
  bestFitDistance = -1.0;
}

TRenderWindow::~TRenderWindow() {
  flyTimer.stop();
  renderPending = false;
  RemoveScouts();
  if (HasThinSlab()) SetThinSlab(false, nullptr, nullptr, nullptr, slabThickness);
  // The GPU caster's textures belong to the window's context: release them while it is attached.
  if (gpuMapper) {
    if (renderWindow) gpuMapper->ReleaseGraphicsResources(renderWindow);
    if (volume && volume->GetMapper() == gpuMapper.Get()) volume->SetMapper(nullptr);
    gpuMapper = nullptr;
  }
  RemoveVolume();
  currentMapper = nullptr;
  mapperHold = nullptr;
  for (auto& stroke : reticle) {
    if (stroke) renderer->RemoveViewProp(stroke);
    stroke = nullptr;
  }
  DetachWindow();
}

vtkRenderer* TRenderWindow::GetRenderer() const { return renderer; }

vtkRenderWindow* TRenderWindow::GetVTKRenderWindow() const { return renderWindow; }

vtkRenderWindowInteractor* TRenderWindow::GetInteractor() const {
  return renderWindow ? renderWindow->GetInteractor() : nullptr;
}

void TRenderWindow::DetachWindow() {
  if (!renderWindow) return;
  renderWindow->RemoveObserver(abortCheckTag);
  renderWindow->RemoveObserver(startTag);
  abortCheckTag = 0;
  startTag = 0;
  renderWindow->RemoveRenderer(renderer);
  xRayOverlay->DetachFrom(renderWindow);
  renderWindow = nullptr;
}

void TRenderWindow::SetVTKRenderWindow(vtkRenderWindow* window) {
  if (window == renderWindow.GetPointer()) return;
  DetachWindow();
  if (!window) return;
  renderWindow = window;
  renderWindow->PointSmoothingOn();
  renderWindow->LineSmoothingOn();
  // Double buffering and swapping stay as VTK sets them: VTK 9 hands a frame to the Qt widget
  // only when the window swaps its buffers.
  renderWindow->SetMultiSamples(0);
  renderWindow->SetAlphaBitPlanes(1);
  if (ReadSettingInt("", "Stereo_Mode", 0) != 0) {
    renderWindow->SetStereoType(VTK_STEREO_RED_BLUE);
    renderWindow->StereoRenderOn();
  }
  renderWindow->AddRenderer(renderer);
  xRayOverlay->AttachTo(renderWindow);
  abortCheckTag = renderWindow->AddObserver(vtkCommand::AbortCheckEvent, abortCheckCommand);
  startTag = renderWindow->AddObserver(vtkCommand::StartEvent, startCommand);
}

void TRenderWindow::ReloadQualitySettings() {
  lowRenderQuality = ReadSettingDouble(kQualityGroup, "LowRenderQuality", kDefaultLowQuality);
  highRenderQuality = ReadSettingDouble(kQualityGroup, "HighRenderQuality", kDefaultHighQuality);
  flyRenderQuality = ReadSettingDouble(kQualityGroup, "FlyRenderQuality", kDefaultFlyQuality);
}

// ---- rendering -------------------------------------------------------------------------------

void TRenderWindow::OnAbortCheck(vtkObject*, unsigned long, void* clientData, void*) {
  auto* self = static_cast<TRenderWindow*>(clientData);
  vtkRenderWindow* window = self->renderWindow;
  if (window && !self->nonAbortableRender && window->GetEventPending()) window->SetAbortRender(1);
}

void TRenderWindow::OnRenderStartEvent(vtkObject*, unsigned long, void* clientData, void*) {
  auto* self = static_cast<TRenderWindow*>(clientData);
  // The CPU mapper is shared with the slab renderer, which leaves its own planes, blend mode and
  // cropping on it: every frame of this view (also the interactor's own) reasserts this view's.
  if (self->currentMapper && !self->IsGpuMapper()) self->ApplyVolumeClipping();
  self->xRayOverlay->Sync(self->maximumIntensityProjection != 0 && self->IsVolumeDrawn());
  ViewServices().OnRenderStart(self);
  self->DropStaleBackingImage();
}

void TRenderWindow::DropStaleBackingImage() {
  // The renderer reuses its kept image unless the renderer, its camera, its lights or one of its
  // shown props changed after its last frame.  A prop that was just hidden is no shown prop, and
  // adding or removing a prop only changes the prop list: either way the kept image still holds
  // the old scene.
  vtkPropCollection* props = renderer->GetViewProps();
  bool stale = props->GetMTime() > lastFrameStart.GetMTime();
  vtkCollectionSimpleIterator it;
  props->InitTraversal(it);
  while (!stale) {
    vtkProp* prop = props->GetNextProp(it);
    if (!prop) break;
    stale = !prop->GetVisibility() && prop->GetRedrawMTime() > lastFrameStart.GetMTime();
  }
  if (stale) renderer->Modified();
  lastFrameStart.Modified();
}

void TRenderWindow::SetUpdateRates(double interactive, double still) {
  if (!renderWindow) return;
  renderWindow->SetDesiredUpdateRate(still);
  if (vtkRenderWindowInteractor* interactor = renderWindow->GetInteractor()) {
    interactor->SetStillUpdateRate(still);
    interactor->SetDesiredUpdateRate(interactive);
  }
}

bool TRenderWindow::RequestRender(int value) {
  // The CAD module's layout takes the views over: its own renders follow its camera.
  if (ViewServices().IsCadModuleCreated()) return true;
  if (!renderUpdate) return false;
  ++renderCount;
  viewChanged = value;
  if (renderWindow && !renderPending) {
    renderPending = true;
    QTimer::singleShot(0, this, &TRenderWindow::RenderPendingRequest);
  }
  return false;
}

void TRenderWindow::RenderPendingRequest() {
  if (!renderPending) return;
  renderPending = false;
  RenderNow(false);
}

void TRenderWindow::RenderNow(bool nonAbortable) {
  // A render asked for from inside a render (an observer) would re-enter VTK's pipeline.
  if (!renderWindow || inRender) return;
  // This frame also answers a request still waiting for the event loop.
  renderPending = false;
  // A thin slab moves its planes with the camera: the clipping range must hold the whole slab.
  if (HasThinSlab()) renderer->ResetCameraClippingRange();
  nonAbortableRender = nonAbortable || capturing ? 1 : 0;
  // A picture for the report is a still frame whatever road asked for it.
  if (capturing) SetUpdateRates(highRenderQuality, highRenderQuality);
  SetVtkActivityState(kVtkRendering);
  inRender = true;
  // A frame at the still update rate (or slower) is a still frame.
  const bool still = renderWindow->GetDesiredUpdateRate() <= highRenderQuality;
  const auto render = [this, still]() {
    StillFrameRayStep step(still ? currentMapper : nullptr);
    renderWindow->Render();
  };
  try {
    if (IsGpuMapper() && !gpuMapperChecked && gpuMapper->GetInput() && IsVolumeDrawn()) {
      // A GPU caster that fails on its first frame is given up for good; the frame is drawn
      // again on the CPU.
      if (!RenderFirstGpuFrame()) {
        FallBackToCpuMapper();
        render();
      }
    } else {
      render();
    }
    ++frameCount;
    if (viewChanged) {
      UpdateCubeIndicator();
      if (HasThinSlab() && !ViewServices().IsPanoramicLayout()) RealignThinSlabToCamera();
    }
  } catch (...) {
    inRender = false;
    if (capturing) SetUpdateRates(lowRenderQuality, highRenderQuality);
    // The view-changed flag stays set: the next render that succeeds still follows the camera.
    vl::ShowOkMessage(
        vl::MessageKind::Warning,
        QCoreApplication::translate("TRenderWindow", "Visualization Error"),
        QCoreApplication::translate(
            "TRenderWindow", "Not enough memory for rendering or incompatible graphic card."));
    return;
  }
  inRender = false;
  if (capturing) SetUpdateRates(lowRenderQuality, highRenderQuality);
  viewChanged = 0;
  SetVtkActivityState(kVtkIdle);
}

void TRenderWindow::Render(bool nonAbortable) {
  ++renderCount;
  RenderNow(nonAbortable);
}

void TRenderWindow::DoRenderHighQuality(bool nonAbortable) {
  SetUpdateRates(highRenderQuality, highRenderQuality);
  RenderNow(nonAbortable);
  SetUpdateRates(lowRenderQuality, highRenderQuality);
}

void TRenderWindow::RenderHighQuality(bool nonAbortable) {
  ++renderCount;
  DoRenderHighQuality(nonAbortable);
}

void TRenderWindow::DoRenderInteractive() {
  if (renderer->GetActiveCamera()->GetParallelProjection()) {
    SetUpdateRates(lowRenderQuality, lowRenderQuality);
    RenderNow(false);
    SetUpdateRates(lowRenderQuality, highRenderQuality);
  } else {
    SetUpdateRates(flyRenderQuality, flyRenderQuality);
    RenderNow(false);
    SetUpdateRates(flyRenderQuality, highRenderQuality);
  }
}

void TRenderWindow::RenderInteractive() {
  ++renderCount;
  DoRenderInteractive();
}

void TRenderWindow::RenderProgressive(bool nonAbortable) {
  ++renderCount;
  // A full-quality frame of the volume takes long except on the GPU (mode 1): a quick
  // interactive frame shows first.
  const x3DEngine* engine = x3DEngine::Global();
  const int mode = engine ? engine->GetVolumeRenderingMode() : 0;
  if (IsVolumeVisible() && mode != 1 && !capturing) DoRenderInteractive();
  DoRenderHighQuality(nonAbortable);
}

void TRenderWindow::FollowCamera() {
  UpdateCubeIndicator();
  if (HasThinSlab() && !ViewServices().IsPanoramicLayout()) RealignThinSlabToCamera();
}

// ---- camera and coordinates -------------------------------------------------------------------

void TRenderWindow::SetCameraPosition(const double point[3]) {
  renderer->GetActiveCamera()->SetPosition(point[0], point[1], point[2]);
  RequestRender(1);
}

void TRenderWindow::SetCameraFocalPoint(const double point[3]) {
  renderer->GetActiveCamera()->SetFocalPoint(point[0], point[1], point[2]);
  RequestRender(1);
}

void TRenderWindow::SetCameraViewUp(const double vector[3], bool orthogonalize) {
  vtkCamera* camera = renderer->GetActiveCamera();
  camera->SetViewUp(vector[0], vector[1], vector[2]);
  if (orthogonalize) camera->OrthogonalizeViewUp();
  RequestRender(1);
}

void TRenderWindow::SetParallelScale(double scale) {
  renderer->GetActiveCamera()->SetParallelScale(scale);
  RequestRender(1);
}

void TRenderWindow::SetViewAngle(double degrees) {
  renderer->GetActiveCamera()->SetViewAngle(std::clamp(degrees, kMinViewAngle, kMaxViewAngle));
  RequestRender(1);
}

void TRenderWindow::GetCameraFocalPoint(double out[3]) const {
  renderer->GetActiveCamera()->GetFocalPoint(out);
}

void TRenderWindow::GetViewPlaneNormal(double out[3]) const {
  renderer->GetActiveCamera()->GetViewPlaneNormal(out);
}

void TRenderWindow::GetCameraRight(double out[3]) const {
  double up[3], normal[3];
  GetCameraViewUp(up);
  GetViewPlaneNormal(normal);
  CrossNormalized(up, normal, out);
}

double TRenderWindow::GetCameraDistance() const { return renderer->GetActiveCamera()->GetDistance(); }

double TRenderWindow::GetParallelScale() const {
  return renderer->GetActiveCamera()->GetParallelScale();
}

double TRenderWindow::GetViewAngle() const { return renderer->GetActiveCamera()->GetViewAngle(); }

bool TRenderWindow::IsParallelProjection() const {
  return renderer->GetActiveCamera()->GetParallelProjection() != 0;
}

void TRenderWindow::ResetCamera() { renderer->ResetCamera(); }

void TRenderWindow::SetBackgroundColors(double r1, double g1, double b1, double r2, double g2,
                                        double b2) {
  renderer->SetBackground(r1, g1, b1);
  renderer->SetBackground2(r2, g2, b2);
  renderer->GradientBackgroundOn();
}

void TRenderWindow::GetBackgroundColor(double& r, double& g, double& b) const {
  renderer->GetBackground(r, g, b);
}

void TRenderWindow::GetWindowSize(int out[2]) const {
  if (renderWindow) {
    const int* size = renderWindow->GetSize();
    if (size && size[0] > 0 && size[1] > 0) {
      out[0] = size[0];
      out[1] = size[1];
      return;
    }
  }
  out[0] = windowSize[0];
  out[1] = windowSize[1];
}

void TRenderWindow::SetWindowSize(int width, int height) {
  windowSize[0] = std::max(width, 1);
  windowSize[1] = std::max(height, 1);
}

// The inverse of the camera's view transform at the window's aspect: the same conversion the
// renderer does through its window, also without one.
void TRenderWindow::DisplayToWorldPoint(double x, double y, double z, double out[3]) const {
  int size[2];
  GetWindowSize(size);
  vtkCamera* camera = renderer->GetActiveCamera();
  const double aspect = double(size[0]) / double(size[1]);
  vtkNew<vtkMatrix4x4> inverse;
  inverse->DeepCopy(camera->GetCompositeProjectionTransformMatrix(aspect, 0, 1));
  inverse->Invert();
  const double view[4] = {2.0 * x / size[0] - 1.0, 2.0 * y / size[1] - 1.0, z, 1.0};
  double world[4];
  inverse->MultiplyPoint(view, world);
  const double w = std::fabs(world[3]) > 1e-300 ? world[3] : 1.0;
  for (int i = 0; i < 3; ++i) out[i] = world[i] / w;
}

double TRenderWindow::DisplayDiagonalToWorld(int pixels) const {
  double a[3], b[3];
  DisplayToWorldPoint(0, 0, 0, a);
  DisplayToWorldPoint(pixels, pixels, 0, b);
  return std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                   (b[2] - a[2]) * (b[2] - a[2]));
}

void TRenderWindow::GetDirectionOfProjection(double out[3]) const {
  renderer->GetActiveCamera()->GetDirectionOfProjection(out);
}

void TRenderWindow::GetCameraPosition(double out[3]) const {
  renderer->GetActiveCamera()->GetPosition(out);
}

void TRenderWindow::GetCameraViewUp(double out[3]) const {
  renderer->GetActiveCamera()->GetViewUp(out);
}

void TRenderWindow::ResetCameraClippingRange() { renderer->ResetCameraClippingRange(); }

// ---- fly navigation ---------------------------------------------------------------------------

void TRenderWindow::SetFlyMode(bool on) {
  renderer->GetActiveCamera()->SetParallelProjection(on ? 0 : 1);
  vtkRenderWindowInteractor* interactor = GetInteractor();
  if (on) {
    if (interactor) interactor->SetInteractorStyle(flightStyle);
    if (savedFlyStep < 0.0) savedFlyStep = flightStyle->GetMotionStepSize();
    ShowReticle(true);
    ResetCameraClippingRange();
    // One simulated click starts the flight style's motion, so the first timer ticks move the
    // camera without waiting for the user's first press.
    int timerId = flyTimer.timerId();
    if (interactor) {
      interactor->InvokeEvent(vtkCommand::LeftButtonPressEvent, nullptr);
      interactor->InvokeEvent(vtkCommand::TimerEvent, &timerId);
    }
    SetScoutMode(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                 nullptr, nullptr);
    RenderInteractive();
    if (interactor) interactor->InvokeEvent(vtkCommand::LeftButtonReleaseEvent, nullptr);
  } else {
    flyTimer.stop();
    ResetCamera();
    if (interactor) interactor->SetInteractorStyle(trackballStyle);
    ResetCameraClippingRange();
    ShowReticle(false);
  }
}

bool TRenderWindow::IsFlyMode() const { return !IsParallelProjection(); }

void TRenderWindow::SetFlyTimerActive(bool active) {
  if (active) {
    flyTimer.start(kFlyTimerInterval);
  } else {
    flyTimer.stop();
  }
}

void TRenderWindow::SetFlightMotionDisabled(bool disabled) {
  flightStyle->SetDisableMotion(disabled ? 1 : 0);
}

vtkInteractorStyleTrackballCamera* TRenderWindow::GetTrackballStyle() const {
  return trackballStyle;
}

vtkInteractorStyleFlight* TRenderWindow::GetFlightStyle() const { return flightStyle; }

void TRenderWindow::OnFlyTimer() {
  // In a layout with a panoramic view the camera flies along the arch instead.
  if (ViewServices().HasCPRView()) {
    ViewServices().FlyStepAlongCurve();
    return;
  }
  if (QGuiApplication::mouseButtons() == Qt::NoButton) return;
  if (vtkRenderWindowInteractor* interactor = GetInteractor()) {
    int timerId = flyTimer.timerId();
    interactor->InvokeEvent(vtkCommand::TimerEvent, &timerId);
  }
  RequestRender(1);
  RenderInteractive();
}

// ---- viewport region, orientation indicator, reticle -------------------------------------------

void TRenderWindow::SetViewportRegion(double centerX, double centerY, int left, int top, int width,
                                      int height) {
  vtkCamera* camera = renderer->GetActiveCamera();
  if (width < 1) {
    camera->SetWindowCenter(centerX, centerY);
    return;
  }
  int size[2];
  GetWindowSize(size);
  const double w = size[0];
  const double h = size[1];
  const double offsetX = -(((width * 0.5 + left) / w) - 0.5) * 2.0;
  const double offsetY = (((height * 0.5 + top) / h) - 0.5) * 2.0;
  camera->SetWindowCenter(offsetX, offsetY);
  int area[2] = {0, 0};
  ViewServices().GetLayoutAreaSize(area);
  GlobalLog(QString("left:%1  top:%2width:%3height:%4globalwidth:%5globalheight:%6")
                .arg(left)
                .arg(top)
                .arg(width)
                .arg(height)
                .arg(area[0])
                .arg(area[1]));
  GlobalLog(QString("offsetX:%1  offsetY:%2")
                .arg(QString::number(offsetX, 'g', 6), QString::number(offsetY, 'g', 6)));
  GlobalLog(QString("renderwindowW:%1  rednderwindowH:%2").arg(size[0]).arg(size[1]));
  viewportRegion[0] = left;
  viewportRegion[1] = top;
  viewportRegion[2] = width;
  viewportRegion[3] = height;
  PlaceCubeIndicator(left, top, width, height);
}

void TRenderWindow::GetViewportRegion(int out[4]) const {
  std::copy(viewportRegion, viewportRegion + 4, out);
}

void TRenderWindow::SetCubeIndicator(TCubeIndicator* indicator) { cubeIndicator = indicator; }

TCubeIndicator* TRenderWindow::GetCubeIndicator() const { return cubeIndicator; }

void TRenderWindow::PlaceCubeIndicator(int left, int top, int /*width*/, int height) {
  if (!cubeIndicator) return;
  cubeIndicator->move(left, top + height - TCubeIndicator::kSize);
}

void TRenderWindow::UpdateCubeIndicator() {
  if (!cubeIndicator) return;
  double direction[3], up[3];
  GetDirectionOfProjection(direction);
  GetCameraViewUp(up);
  cubeIndicator->SetCameraDirection(direction, up);
}

void TRenderWindow::CreateReticle() {
  for (auto& stroke : reticle) {
    if (stroke) continue;
    stroke = vtkSmartPointer<vtkAxisActor2D>::New();
    stroke->GetProperty()->SetColor(1, 0, 0);
    stroke->LabelVisibilityOff();
    stroke->TickVisibilityOff();
    stroke->TitleVisibilityOff();
    stroke->GetPositionCoordinate()->SetCoordinateSystemToNormalizedViewport();
    stroke->GetPosition2Coordinate()->SetCoordinateSystemToNormalizedViewport();
    stroke->SetVisibility(0);
    renderer->AddViewProp(stroke);
  }
  PlaceReticle();
}

void TRenderWindow::PlaceReticle() {
  if (!reticle[0]) return;
  int size[2];
  GetWindowSize(size);
  const double w = size[0];
  const double h = size[1];
  // Above, below, left, right of the centre: from the gap's edge outwards.
  const double ends[4][4] = {
      {0.5, 0.5 + kReticleGap / h, 0.5, 0.5 + kReticleEnd / h},
      {0.5, 0.5 - kReticleGap / h, 0.5, 0.5 - kReticleEnd / h},
      {0.5 - kReticleGap / w, 0.5, 0.5 - kReticleEnd / w, 0.5},
      {0.5 + kReticleGap / w, 0.5, 0.5 + kReticleEnd / w, 0.5},
  };
  for (size_t i = 0; i < reticle.size(); ++i) {
    reticle[i]->GetPositionCoordinate()->SetValue(ends[i][0], ends[i][1]);
    reticle[i]->GetPosition2Coordinate()->SetValue(ends[i][2], ends[i][3]);
  }
}

void TRenderWindow::ShowReticle(bool visible) {
  if (!reticle[0]) return;
  PlaceReticle();
  for (auto& stroke : reticle) stroke->SetVisibility(visible ? 1 : 0);
}

bool TRenderWindow::IsReticleVisible() const {
  return reticle[0] && reticle[0]->GetVisibility() != 0;
}

// ---- undo ---------------------------------------------------------------------------------------

int TRenderWindow::SaveUndoState(int objectCreated) {
  TUndoObject::SaveUndoState(objectCreated);
  TCameraUndoRecord& record = cameraUndo[static_cast<size_t>(undoIndex)];
  record.volumeVisible = IsVolumeVisible() ? 1 : 0;
  record.volumeOpacity = GetVolumeOpacity();
  record.scoutMode = scoutMode;
  return undoIndex;
}

int TRenderWindow::RestoreUndoState(int index) {
  if (index < 0 || index >= kUndoSlots) return -1;
  const TCameraUndoRecord& record = cameraUndo[static_cast<size_t>(index)];
  SetVolumeVisible(record.volumeVisible);
  SetVolumeOpacity(record.volumeOpacity);
  RequestRender(1);
  ViewServices().Set3DViewScoutMode(record.scoutMode);
  RenderProgressive(false);
  return 1;
}
