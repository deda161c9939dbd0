/*
 * Runs one CAD view: a Qt widget whose render window stacks two renderers that share one camera,
 * layer 0 for the scene and layer 1 for the overlay. Camera changes reach the input mode through
 * an observer, clipping plane changes reach the props through callbacks, and show, hide, update
 * and destruction reach scene objects and tools through NotifyViewEvent. Apart from the fitting
 * preset, methods that want a new picture call update() and Qt repaints later. The coordinate
 * conversions work through the main renderer's stored points. VTK objects made in the constructor
 * are held by raw pointer until the destructor detaches and releases them.
 */
#include "xViewWidget.h"

#include "xActorMaterial.h"
#include "xAnimator.h"
#include "xCameraAnimation.h"
#include "xCADDefaults.h"
#include "xCADRuntime.h"
#include "xCallbackCommand.h"
#include "xClippingPlanes.h"
#include "xDocument.h"
#include "xInputMode.h"
#include "xHeadlightShader.h"
#include "xInteractorStyle.h"
#include "xPlane.h"
#include "xQuietWarningsOutputWindow.h"
#include "xVisualObject.h"
#include "xWidget.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include <vtkCamera.h>
#include <vtkCoordinate.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkMath.h>
#include <vtkOpenGLActor.h>
#include <vtkOpenGLCamera.h>
#include <vtkOpenGLPolyDataMapper.h>
#include <vtkOpenGLRenderer.h>
#include <vtkPropCollection.h>
#include <vtkProperty.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkSphereSource.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Read only when a view is constructed, so a change leaves existing views as they are.
bool defaultDepthPeeling = true;
// Zero or less means no override: CADDevicePixelRatio then asks the primary screen, or answers 1
// without one.
double devicePixelRatio = 0.0;

xViewWidget::CursorMover& Mover() {
  static xViewWidget::CursorMover mover = [](const QPoint& global) { QCursor::setPos(global); };
  return mover;
}

// VTK reports the bounds of an empty scene with minimum above maximum, which fails here; a flat
// prop with equal ends passes.
bool ValidBounds(const double b[6]) { return b[1] >= b[0] && b[3] >= b[2] && b[5] >= b[4]; }

}  // namespace

double CADDevicePixelRatio() {
  if (devicePixelRatio > 0) return devicePixelRatio;
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->devicePixelRatio() : 1.0;
}

void SetCADDevicePixelRatio(double ratio) { devicePixelRatio = ratio; }

void xViewWidget::SetDefaultDepthPeeling(bool on) { defaultDepthPeeling = on; }

void xViewWidget::SetCursorMover(CursorMover mover) {
  // An empty function restores the default mover, so Mover() can be called without a check.
  Mover() = mover ? std::move(mover) : [](const QPoint& global) { QCursor::setPos(global); };
}

xViewWidget::xViewWidget(int kind_, QWidget* parent, Qt::WindowFlags flags, const QSurfaceFormat& format)
    : QVTKWidgetCAD(parent, flags, format),
      mainRenderer(vtkOpenGLRenderer::New()),
      overlayRenderer(vtkOpenGLRenderer::New()),
      renderWindow(vtkGenericOpenGLRenderWindow::New()),
      camera(vtkOpenGLCamera::New()),
      cameraCommand(xCallbackCommand::New()),
      renderCommand(xCallbackCommand::New()),
      style(xInteractorStyle::New()),
      sphereSource(vtkSphereSource::New()),
      sphereMapper(vtkOpenGLPolyDataMapper::New()),
      sphereActor(vtkOpenGLActor::New()),
      kind(kind_) {
  // What the view provokes from VTK while it is set up and while it renders warns about nothing a
  // user can act on; errors and everyone else's warnings still get through.
  const xQuietWarningsOutputWindow::Scope quiet;
  // Both callbacks are registered under this view as key, which is how the destructor takes them
  // off. The set is remembered so that later code can tell whether it is still the current one.
  if (xClippingPlanes* planes = GetClippingPlanes()) {
    followedPlanes = planes;
    planes->AddCallback(this, std::function<void(xClippingPlanes*)>([this](xClippingPlanes* p) { OnPlanesChanged(p, nullptr); }));
    planes->AddCallback(this, std::function<void(xClippingPlanes*, xClippingPlane*)>(
                                  [this](xClippingPlanes* p, xClippingPlane* plane) { OnPlanesChanged(p, plane); }));
  }

  cameraCommand->SetCallback(xCallbackCommand::SimpleCallback([this] { OnCameraModified(); }));
  camera->AddObserver(vtkCommand::ModifiedEvent, cameraCommand);
  camera->ParallelProjectionOn();

  float first[4], second[4];
  GetCADDefaults()->GetViewBackground(first);
  GetCADDefaults()->GetViewBackground2(second);
  for (vtkOpenGLRenderer* renderer : {mainRenderer, overlayRenderer}) {
    renderer->SetBackground(first[0], first[1], first[2]);
    renderer->SetBackground2(second[0], second[1], second[2]);
    renderer->GradientBackgroundOn();
    renderer->UseFXAAOn();
    renderer->SetUseDepthPeeling(defaultDepthPeeling);
    // Peeling stops after 200 layers, or earlier once a layer touches less than about a tenth of
    // the viewport, which bounds the cost of deep translucent scenes.
    renderer->SetMaximumNumberOfPeels(200);
    renderer->SetOcclusionRatio(0.1);
  }
  mainRenderer->SetActiveCamera(camera);
  mainRenderer->SetLayer(0);
  overlayRenderer->SetActiveCamera(mainRenderer->GetActiveCamera());
  overlayRenderer->SetLayer(1);
  // Keeps the interactor from choosing the overlay as the renderer under the mouse; events go to
  // the main renderer.
  overlayRenderer->InteractiveOff();

  renderWindow->SetNumberOfLayers(2);
  // Depth peeling needs a window with alpha planes and without multisampling; FXAA, switched on
  // above, smooths the edges instead.
  renderWindow->SetMultiSamples(0);
  renderWindow->SetAlphaBitPlanes(1);
  // One command serves both events: the start of a render opens the quiet scope and the end closes
  // it, so the scope spans exactly the rendering.
  renderCommand->SetCallback(xCallbackCommand::FullCallback([this](vtkObject*, unsigned long eventId, void*, void*) {
    if (eventId == vtkCommand::StartEvent)
      renderQuiet = std::make_unique<xQuietWarningsOutputWindow::Scope>();
    else
      renderQuiet.reset();
  }));
  renderWindow->AddObserver(vtkCommand::StartEvent, renderCommand);
  renderWindow->AddObserver(vtkCommand::EndEvent, renderCommand);
  renderWindow->SetPointSmoothing(1);
  renderWindow->SetLineSmoothing(1);
  renderWindow->SetDesiredUpdateRate(60.0);
  renderWindow->AddRenderer(mainRenderer);
  renderWindow->AddRenderer(overlayRenderer);
  // Attached now, before the widget has a context: VTK's widget sets the window up when its
  // context comes.
  SetRenderWindow(renderWindow);
  // Tools and steps ask for a new picture through update() (RenderView, UpdateView, the end of
  // every input event), so a repaint must render.  A kept frame would answer every later repaint
  // once a camera motion has left the window at its still rate: the picture would stay as it was
  // after any change until the next camera motion.
  setAutomaticImageCacheEnabled(false);
  if (vtkRenderWindowInteractor* interactor = renderWindow->GetInteractor()) {
    interactor->SetInteractorStyle(style);
    interactor->SetDesiredUpdateRate(60.0);
    interactor->SetStillUpdateRate(1.0);
  }

  style->SetView(this);
  // Kind 6 has the style's camera handling off; UpdateView refits its camera at each call while
  // the view is visible.
  style->SetCameraEnabled(kind != 6);

  // With radius 1 the actor's scale is the sphere's radius in world units, which ShowCursorSphere
  // relies on.
  sphereSource->SetRadius(1.0);
  sphereSource->SetThetaResolution(50);
  sphereSource->SetPhiResolution(50);
  sphereMapper->SetInputConnection(sphereSource->GetOutputPort());
  sphereActor->SetMapper(sphereMapper);
  SetHeadlightShader(sphereActor);
  sphereActor->GetProperty()->SetColor(0.0, 1.0, 0.0);
  sphereActor->PickableOff();
  sphereActor->VisibilityOff();
  overlayRenderer->AddActor(sphereActor);
}

xViewWidget::~xViewWidget() {
  // The remembered pointer is followed only if it still equals the current set, because a set
  // replaced in the meantime may no longer exist.
  if (followedPlanes && GetClippingPlanes() == followedPlanes) followedPlanes->RemoveCallbacks(this);
  // The observers capture this, so they come off before the teardown below can change the camera
  // or the window.
  camera->RemoveObserver(cameraCommand);
  cameraCommand->Delete();
  renderWindow->RemoveObserver(renderCommand);
  renderCommand->Delete();
  renderQuiet.reset();
  // Sent while renderers and camera still exist, so that objects and tools can still use the view
  // in their handlers.
  NotifyViewEvent(3);
  SetRenderWindow(nullptr);
  for (vtkOpenGLRenderer* renderer : {mainRenderer, overlayRenderer}) {
    renderer->SetActiveCamera(nullptr);
    renderer->RemoveAllViewProps();
  }
  renderWindow->RemoveRenderer(mainRenderer);
  renderWindow->RemoveRenderer(overlayRenderer);
  // Each Delete gives up the reference that New() returned in the constructor; whatever else holds
  // a reference keeps its object alive.
  mainRenderer->Delete();
  overlayRenderer->Delete();
  renderWindow->Delete();
  camera->Delete();
  style->Delete();
  sphereActor->Delete();
  sphereMapper->Delete();
  sphereSource->Delete();
}

vtkRenderer* xViewWidget::GetRenderer(bool overlay) const { return overlay ? overlayRenderer : mainRenderer; }
vtkCamera* xViewWidget::GetCamera() const { return camera; }

void xViewWidget::SetDepthPeeling(bool on) {
  mainRenderer->SetUseDepthPeeling(on);
  overlayRenderer->SetUseDepthPeeling(on);
}

void xViewWidget::SetFXAA(bool on) {
  mainRenderer->SetUseFXAA(on);
  overlayRenderer->SetUseFXAA(on);
}

// ---- props -------------------------------------------------------------------------------------

bool xViewWidget::AddPropPlain(vtkProp* prop, int layer) {
  if (!prop || (layer != 0 && layer != 1)) return false;
  vtkRenderer* renderer = layer == 0 ? mainRenderer : overlayRenderer;
  // Only the chosen layer is checked, so one prop can be in both layers; RemoveProp therefore goes
  // through both renderers without stopping at the first hit.
  if (renderer->HasViewProp(prop)) return false;
  renderer->AddViewProp(prop);
  return true;
}

bool xViewWidget::AddProp(vtkProp* prop, int layer) {
  if (!prop || (layer != 0 && layer != 1)) return false;
  if (auto* actor = vtkOpenGLActor::SafeDownCast(prop)) {
    SetActorHighlightMaterial(actor, 0);
    auto* mapper = vtkOpenGLPolyDataMapper::SafeDownCast(actor->GetMapper());
    if (xClippingPlanes* planes = GetClippingPlanes(); mapper && planes) {
      // The mapper's planes are replaced, not extended: adding a prop again does not double them,
      // and planes the caller had set are lost. Disabled planes are left out.
      mapper->RemoveAllClippingPlanes();
      for (xClippingPlane* plane : planes->GetPlanes())
        if (plane->IsEnabled()) mapper->AddClippingPlane(plane->GetPlane());
    }
  }
  return AddPropPlain(prop, layer);
}

bool xViewWidget::RemoveProp(vtkProp* prop) {
  if (!prop) return false;
  bool had = false;
  for (vtkOpenGLRenderer* renderer : {mainRenderer, overlayRenderer}) {
    if (!renderer->HasViewProp(prop)) continue;
    renderer->RemoveViewProp(prop);
    had = true;
  }
  return had;
}

vtkRenderer* xViewWidget::FindRendererOfProp(vtkProp* prop) const {
  if (!prop) return nullptr;
  if (mainRenderer->HasViewProp(prop)) return mainRenderer;
  if (overlayRenderer->HasViewProp(prop)) return overlayRenderer;
  return nullptr;
}

// ---- coordinates -------------------------------------------------------------------------------

void xViewWidget::DisplayToWorld(const double display[3], double world[3]) const {
  mainRenderer->SetDisplayPoint(display[0], display[1], display[2]);
  mainRenderer->DisplayToView();
  mainRenderer->ViewToWorld();
  // The pointer leads into the renderer's own storage, which the next conversion overwrites, so
  // the values are copied out at once.
  const double* w = mainRenderer->GetWorldPoint();
  std::copy(w, w + 3, world);
}

void xViewWidget::DisplayToWorldF(const float display[3], float world[3]) const {
  const double in[3] = {display[0], display[1], display[2]};
  double out[3];
  DisplayToWorld(in, out);
  for (int i = 0; i < 3; ++i) world[i] = float(out[i]);
}

void xViewWidget::ViewToWorld(const double view[3], double world[3]) const {
  mainRenderer->SetViewPoint(view[0], view[1], view[2]);
  mainRenderer->ViewToWorld();
  const double* w = mainRenderer->GetWorldPoint();
  std::copy(w, w + 3, world);
}

void xViewWidget::WorldToDisplay(const double world[3], double display[3]) const {
  mainRenderer->SetWorldPoint(world[0], world[1], world[2], 1.0);
  mainRenderer->WorldToView();
  mainRenderer->ViewToDisplay();
  const double* d = mainRenderer->GetDisplayPoint();
  std::copy(d, d + 3, display);
}

void xViewWidget::WorldToDisplayF(const float world[3], float display[3]) const {
  const double in[3] = {world[0], world[1], world[2]};
  double out[3];
  WorldToDisplay(in, out);
  for (int i = 0; i < 3; ++i) display[i] = float(out[i]);
}

// Returns the factor by which a length of size at p must grow to cover half of pixels on the
// screen, so a sphere of radius size then spans pixels across. With 10 display pixels per world
// unit, size 1, pixels 30 and tolerance 0.5, the length covers 10 instead of 15, and 15 pixels are
// 1.5 units, so the result is 1.5. A length already within half the tolerance gives 1. The size
// must not be 0, as it divides the result.
double xViewWidget::PixelsToWorldScale(const double p[3], double size, double pixels, double tolerance) const {
  double d0[3], d1[3], up[3];
  WorldToDisplay(p, d0);
  camera->GetViewUp(up);
  const double q[3] = {p[0] + size * up[0], p[1] + size * up[1], p[2] + size * up[2]};
  WorldToDisplay(q, d1);
  const double d = std::sqrt(vtkMath::Distance2BetweenPoints(d0, d1));
  if (std::fabs(d - pixels / 2) <= tolerance / 2) return 1.0;
  // Keeping the depth of p makes the shifted point unproject beside p, so their distance is the
  // world length of half of pixels.
  const double shifted[3] = {d0[0] + pixels / 2, d0[1], d0[2]};
  double w[3];
  DisplayToWorld(shifted, w);
  return std::sqrt(vtkMath::Distance2BetweenPoints(w, p)) / size;
}

double xViewWidget::PixelsToWorldScaleF(const float point[3], double size, double pixels, double tolerance) const {
  const double p[3] = {point[0], point[1], point[2]};
  return PixelsToWorldScale(p, size, pixels, tolerance);
}

void xViewWidget::MoveCursorToWorldPoint(const double point[3]) {
  mainRenderer->SetWorldPoint(point[0], point[1], point[2], 1.0);
  mainRenderer->WorldToView();
  const double* v = mainRenderer->GetViewPoint();
  // View coordinates run from -1 to 1 with y upwards, Qt's y downwards. In a widget of 800 by 600,
  // (0.5, 0.5) becomes (600, 150). Using the widget's logical size keeps the device pixel ratio
  // out of it.
  const int x = int(width() * (v[0] * 0.5 + 0.5));
  const int y = int(height() * (1.0 - (v[1] * 0.5 + 0.5)));
  Mover()(mapToGlobal(QPoint(x, y)));
}

void xViewWidget::MoveCursorBy(int dx, int dy) { Mover()(QCursor::pos() + QPoint(dx, dy)); }

// ---- view state --------------------------------------------------------------------------------

void xViewWidget::NotifyViewEvent(int code) {
  // The codes sent from this class are 0 when shown, 1 when hidden, 2 from UpdateView and 3 on
  // destruction. Document objects and render properties hear first, then the active tool, the tool
  // objects and the pick tool; without an input mode the document's part still happens. A
  // standalone view tells nobody.
  xDocument* document = GetDocument();
  if (standalone || !document) return;
  for (const auto& object : document->GetObjects())
    if (object) object->OnViewEvent(this, code);
  for (xRenderProperty* property : document->GetRenderProperties())
    if (property) property->OnViewEvent(this, code);
  xInputMode* mode = GetInputMode();
  if (!mode) return;
  if (xWidget* tool = mode->GetActiveWidget()) tool->OnViewEvent(this, code);
  for (const auto& object : mode->GetToolObjects())
    if (object) object->OnViewEvent(this, code);
  if (xWidget* pick = mode->GetPickWidget()) pick->OnViewEvent(this, code);
}

void xViewWidget::RenderView() {
  // Unlike UpdateView, this sends no view event and does nothing while busy is set.
  if (!isVisible() || busy) return;
  ResetClippingRange();
  update();
}

void xViewWidget::UpdateView(bool resetCamera) {
  if (!isVisible()) return;
  // Objects hear of the update first, so what they change in the scene counts in the camera fit
  // and clipping range below.
  NotifyViewEvent(2);
  if ((resetCamera && kind == 0) || kind == 6) mainRenderer->ResetCamera();
  ResetClippingRange();
  update();
}

void xViewWidget::ResetClippingRange() {
  // Setting the clipping range modifies the camera, which would announce a camera change to every
  // listener although the view direction and scale stayed the same. The command is therefore off
  // until the range is set.
  cameraCommand->SetEnabled(0);
  double bounds[6], overlay[6];
  mainRenderer->ComputeVisiblePropBounds(bounds);
  overlayRenderer->ComputeVisiblePropBounds(overlay);
  if (ValidBounds(overlay)) {
    if (!ValidBounds(bounds)) {
      std::copy(overlay, overlay + 6, bounds);
    } else {
      // The shared camera must enclose both layers: x from 0 to 10 in the scene and -2 to 5 in the
      // overlay give -2 to 10.
      for (int i = 0; i < 3; ++i) {
        bounds[2 * i] = std::min(bounds[2 * i], overlay[2 * i]);
        bounds[2 * i + 1] = std::max(bounds[2 * i + 1], overlay[2 * i + 1]);
      }
    }
  }
  // With nothing visible in either layer the old range stays.
  if (ValidBounds(bounds)) mainRenderer->ResetCameraClippingRange(bounds);
  cameraCommand->SetEnabled(1);
}

void xViewWidget::ResetClippingRangeAndUpdate() {
  ResetClippingRange();
  update();
}

void xViewWidget::ResetCamera(double zoomFactor) {
  if (!isVisible()) return;
  mainRenderer->ResetCamera();
  // The zoom applies on top of the fit: in parallel projection it divides the parallel scale, so 2
  // shows the scene twice as large as fitted.
  camera->Zoom(zoomFactor);
  update();
}

void xViewWidget::SetBackgroundColors(const QColor& first, const QColor& second) {
  for (vtkOpenGLRenderer* renderer : {mainRenderer, overlayRenderer}) {
    renderer->SetBackground(first.red() / 255.0, first.green() / 255.0, first.blue() / 255.0);
    renderer->SetBackground2(second.red() / 255.0, second.green() / 255.0, second.blue() / 255.0);
  }
}

void xViewWidget::CopyBackgroundFrom(const xViewWidget* other) {
  if (!other) return;
  for (bool overlay : {false, true}) {
    vtkRenderer* from = other->GetRenderer(overlay);
    vtkRenderer* to = GetRenderer(overlay);
    to->SetBackground(from->GetBackground());
    to->SetBackground2(from->GetBackground2());
  }
}

void xViewWidget::SetOrientationPreset(int preset) {
  // Handled before the table lookup, which would clamp 6 to 5.
  if (preset == 6) {
    mainRenderer->ResetCamera();
    if (renderWindow->GetInteractor()) renderWindow->Render();
    return;
  }
  xCameraTarget target;
  GetOrientationPresetVectors(preset, target.viewUp, target.direction);
  double focal[3];
  camera->GetFocalPoint(focal);
  target.distance = camera->GetDistance();
  target.parallelScale = camera->GetParallelScale();
  // Focal point, distance and scale stay, only the side changes: preset 5 looks along (0, 0, 1),
  // so a focal point at the origin and a distance of 100 put the camera at (0, 0, -100).
  for (int i = 0; i < 3; ++i) target.position[i] = focal[i] - target.distance * target.direction[i];
  auto animation = std::make_unique<xCameraAnimation>(camera, target);
  // A preview (or a view without the runtime's animator) takes the target at once.
  xAnimator* animator = GetAnimator();
  if (standalone || !animator) {
    animation->Finish();
    ResetClippingRangeAndUpdate();
    return;
  }
  animator->Add(std::move(animation));
}

void xViewWidget::ShowCursorSphere(const double point[3]) {
  sphereActor->VisibilityOn();
  sphereActor->SetPosition(point[0], point[1], point[2]);
  // Display coordinates are physical pixels, so the ratio keeps the sphere about 15 logical pixels
  // across on any screen. The scale holds for the current zoom only, and no repaint is requested
  // here.
  sphereActor->SetScale(PixelsToWorldScale(point, 1.0, 15.0 * CADDevicePixelRatio(), 0.5));
}

void xViewWidget::HideCursorSphere() { sphereActor->VisibilityOff(); }

// ---- events ------------------------------------------------------------------------------------

void xViewWidget::OnCameraModified() {
  if (standalone) return;
  if (xInputMode* mode = GetInputMode()) mode->FireActiveCameraChanged(nullptr, this);
}

void xViewWidget::OnPlanesChanged(xClippingPlanes* planes, xClippingPlane* plane) {
  // A hidden view only notes that it missed a change; showEvent then applies the whole set once.
  if (!isVisible()) {
    planesMissed = true;
    return;
  }
  // A changed set puts every enabled plane on anew; a changed plane only itself.
  planes->ApplyToProps(mainRenderer->GetViewProps(), plane);
  planes->ApplyToProps(overlayRenderer->GetViewProps(), plane);
  // The props already have their new planes at this point; only the range and the repaint are left
  // out while busy.
  if (busy) return;
  ResetClippingRange();
  update();
}

bool xViewWidget::event(QEvent* e) {
  xInputMode* mode = GetInputMode();
  switch (e->type()) {
    case QEvent::KeyPress:
      if (mode) mode->FireViewEnter(nullptr);
      break;
    case QEvent::KeyRelease:
    case QEvent::Leave:
      update();
      break;
    case QEvent::Enter:
      // Keyboard focus follows the mouse, so keys reach the view under the cursor without a click.
      setFocus(Qt::OtherFocusReason);
      update();
      if (mode) mode->FireViewEnter(nullptr);
      break;
    case QEvent::FocusOut:
      update();
      if (mode) mode->FireViewEnter(nullptr);
      break;
    default:
      break;
  }
  return QVTKWidgetCAD::event(e);
}

void xViewWidget::showEvent(QShowEvent* e) {
  QVTKWidgetCAD::showEvent(e);
  // Missed planes are applied before the show event goes out, so handlers find the props up to
  // date. If the set was replaced meanwhile, nothing is applied.
  if (planesMissed && followedPlanes && GetClippingPlanes() == followedPlanes) {
    followedPlanes->ApplyToProps(mainRenderer->GetViewProps(), nullptr);
    followedPlanes->ApplyToProps(overlayRenderer->GetViewProps(), nullptr);
  }
  planesMissed = false;
  NotifyViewEvent(0);
}

void xViewWidget::hideEvent(QHideEvent* e) {
  QVTKWidgetCAD::hideEvent(e);
  NotifyViewEvent(1);
}

void xViewWidget::resizeGL(int w, int h) {
  QVTKWidgetCAD::resizeGL(w, h);
  // A new size changes how world lengths map to pixels without the camera having to change, so its
  // listeners are told by hand.
  OnCameraModified();
}

// ---- free functions ----------------------------------------------------------------------------

void GetOrientationPresetVectors(int preset, double viewUp[3], double direction[3]) {
  // Each row holds the direction, then the view up. Up is +Z except when looking along Z, where it
  // would be parallel to the direction and Y takes its place.
  static constexpr double kRows[6][6] = {{0, 1, 0, 0, 0, 1},  {0, -1, 0, 0, 0, 1}, {-1, 0, 0, 0, 0, 1},
                                         {1, 0, 0, 0, 0, 1},  {0, 0, -1, 0, 1, 0}, {0, 0, 1, 0, -1, 0}};
  // Presets out of range take the nearest row: -3 gives row 0 and 9 gives row 5.
  const double* row = kRows[std::clamp(preset, 0, 5)];
  std::copy(row, row + 3, direction);
  std::copy(row + 3, row + 6, viewUp);
}

void ComputeWorldPointFromDisplay(vtkRenderer* renderer, int x, int y, const double reference[3], double direction[3],
                                  double origin[3]) {
  // Both outputs stay untouched on this path, so callers must give them values beforehand. The
  // camera check comes first because GetActiveCamera would create a camera.
  if (!renderer || !renderer->IsActiveCameraCreated()) return;
  vtkCamera* cam = renderer->GetActiveCamera();
  if (cam->GetParallelProjection()) {
    // Parallel rays share one direction, so the pixel decides only the origin, taken at display
    // depth 0 on the near plane.
    renderer->SetDisplayPoint(x, y, 0.0);
    renderer->DisplayToView();
    renderer->ViewToWorld();
    const double* w = renderer->GetWorldPoint();
    std::copy(w, w + 3, origin);
    cam->GetDirectionOfProjection(direction);
    return;
  }
  renderer->SetWorldPoint(reference[0], reference[1], reference[2], 1.0);
  renderer->WorldToView();
  renderer->ViewToDisplay();
  // In perspective the ray runs from the camera position through the pixel. The pixel is
  // unprojected at the depth of the reference point, which gives a second point on that ray to
  // take the direction from.
  const double z = renderer->GetDisplayPoint()[2];
  renderer->SetDisplayPoint(x, y, z);
  renderer->DisplayToView();
  renderer->ViewToWorld();
  const double* w = renderer->GetWorldPoint();
  // A homogeneous coordinate of 0 counts as 1, which keeps the division below defined.
  const double h = w[3] != 0.0 ? w[3] : 1.0;
  double position[3];
  cam->GetPosition(position);
  for (int i = 0; i < 3; ++i) direction[i] = w[i] / h - position[i];
  const double length = vtkMath::Norm(direction);
  if (length > 0) vtkMath::Normalize(direction);
  std::copy(position, position + 3, origin);
}
