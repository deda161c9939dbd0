/*
 * Couples a Qt widget to its own 3D presenter: the constructor links the two through the render
 * window, and ReleasePresenter undoes that in an order that keeps the scene alive until everything
 * attached to it is gone. Rendering has two stages: a pending request is drawn at interactive
 * quality, then a single-shot timer brings the full-quality frame. The presenter pointer is the
 * shared state, and a null one turns the later calls into no-ops. Camera presets and the sleeve
 * annotation work through the same presenter.
 */
#include "TWidget3D.h"

#include "PlannerGlobals.h"
#include "TPresenter3D.h"
#include "TViewAnnotation.h"

#include <QAction>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkInteractorStyleTrackballCamera.h>
#include <vtkRenderWindowInteractor.h>

namespace {

// Stands in for the trackball style's own right-button handling: the VTK right button of this
// view never dollies the camera (the press handler decides what the buttons do).
void IgnoreEvent(vtkObject*, unsigned long, void*, void*) {}

}  // namespace

TWidget3D::TWidget3D(QWidget* parent, Qt::WindowFlags flags, int type)
    : QVTKWidget3(parent, flags, QSurfaceFormat::defaultFormat()), imageType(type) {
  highResTimer.setSingleShot(true);
  // A surface view shows meshes only.
  tPresenter3D = std::make_unique<TPresenter3D>(imageType == 6 ? nullptr : xRawDataGlobal);
  tPresenter3D->SetVTKRenderWindow(GetRenderWindow());
  tPresenter3D->ResetCamera();

  // The window's interactor uses the presenter's trackball style (fly mode swaps it).
  vtkInteractorStyleTrackballCamera* style = tPresenter3D->GetTrackballStyle();
  if (vtkRenderWindowInteractor* interactor = GetRenderWindow()->GetInteractor()) {
    if (!tPresenter3D->IsFlyMode()) interactor->SetInteractorStyle(style);
  }
  // The style keeps its own reference to the command, so the local handle may go out of scope
  // here.
  vtkNew<vtkCallbackCommand> ignore;
  ignore->SetCallback(IgnoreEvent);
  // A VTK interactor style that has an observer for a button event invokes that observer instead
  // of its built-in handler, so registering an empty callback is enough to switch the dolly off.
  // The tags are kept for ReleasePresenter.
  rightPressTag = style->AddObserver(vtkCommand::RightButtonPressEvent, ignore, 0.0f);
  rightReleaseTag = style->AddObserver(vtkCommand::RightButtonReleaseEvent, ignore, 0.0f);

  connect(&highResTimer, &QTimer::timeout, this, &TWidget3D::HighResTimeOut);
  InitCropBox();
  InitContextMenu();
}

TWidget3D::~TWidget3D() { ReleasePresenter(); }

// Also run by the destructor, so it must bear a second call: that one stops the timer and returns.
// The annotation, crop box, curve and observers go first because removing them needs the
// presenter's renderer or style.
void TWidget3D::ReleasePresenter() {
  highResTimer.stop();
  if (!tPresenter3D) return;
  DeleteSleeveAnnotation();
  ReleaseCropBox();
  // The contour's markers and tube live in the presenter's scene.
  selectionCurveObject.reset();
  selectionCurve = false;
  vtkInteractorStyleTrackballCamera* style = tPresenter3D->GetTrackballStyle();
  style->RemoveObserver(rightPressTag);
  style->RemoveObserver(rightReleaseTag);
  // The interactor must not keep driving the styles of a presenter that is gone.
  if (vtkRenderWindowInteractor* interactor = GetRenderWindow()->GetInteractor()) {
    interactor->SetInteractorStyle(nullptr);
  }
  // The fly timer stops and the window is detached while the presenter still exists; only then is
  // it deleted.
  tPresenter3D->SetFlyTimerActive(false);
  tPresenter3D->SetVTKRenderWindow(nullptr);
  tPresenter3D.reset();
}

// ---- after interaction ------------------------------------------------------------------------

void TWidget3D::UpdateAfterInteraction(int) {
  if (tPresenter3D) tPresenter3D->FollowCamera();
}

// With noTimer true no full-quality frame is scheduled, but one already scheduled stays due.
void TWidget3D::RenderAfterChange(bool noTimer) {
  if (!tPresenter3D || !tPresenter3D->IsRenderPending()) return;
  tPresenter3D->RenderInteractive();
  if (!noTimer) StartHighResTimer();
}

void TWidget3D::StartHighResTimer() {
  // Starting a running timer restarts it, so the delay counts from the latest call and a series of
  // quick changes ends in one full-quality frame.
  if (tPresenter3D) highResTimer.start(kHighResDelayMs);
}

void TWidget3D::HighResTimeOut() {
  highResTimer.stop();
  if (!tPresenter3D) return;
  ++highResRenders;
  if (!tPresenter3D->IsVolumeVisible()) {
    tPresenter3D->Render();
    return;
  }
  // The GPU caster renders its still frame at a fixed fine sampling instead of the one its
  // automatic adjustment chose for the interactive rate.
  auto* gpu = vtkGPUVolumeRayCastMapper::SafeDownCast(tPresenter3D->GetVolumeMapper());
  if (gpu) {
    // The automatic setting is saved and put back after the still frame, so that interactive
    // frames can trade quality for speed again.
    const int automatic = gpu->GetAutoAdjustSampleDistances();
    gpu->SetAutoAdjustSampleDistances(0);
    gpu->SetSampleDistance(0.5f);
    tPresenter3D->Render();
    gpu->SetAutoAdjustSampleDistances(automatic);
    return;
  }
  tPresenter3D->RenderHighQuality();
}

void TWidget3D::ShiftVolumeTransfer(int dx, int dy) {
  if (!tPresenter3D) return;
  int width = 0, level = 0;
  tPresenter3D->GetTransferWindow(&width, &level);
  // Fractions are cut off in the conversion to int. From width 400 and level 100, a motion of dx
  // 30, dy -15 gives 440 and 80; dx 1 gives width 401.
  tPresenter3D->ApplyTransferWindow(int(width + 4.0 / 3.0 * dx), int(level + 4.0 / 3.0 * dy));
}

void TWidget3D::SetToolMode(int mode) {
  if (!tPresenter3D) return;
  tPresenter3D->HideMarkers();
  tPresenter3D->SetManipulateObjects(mode);
}

// ---- camera presets -----------------------------------------------------------------------------

void TWidget3D::SetViewAction(int index, QAction* action) {
  if (index < 0 || index >= int(viewActions.size())) return;
  // The replaced action loses its connections to this view, so it can no longer trigger a preset.
  // It must still exist at this point; passing a null action empties the slot.
  if (viewActions[size_t(index)]) disconnect(viewActions[size_t(index)], nullptr, this, nullptr);
  viewActions[size_t(index)] = action;
  if (action) connect(action, &QAction::triggered, this, &TWidget3D::SetOrientation);
}

void TWidget3D::SetOrientation() {
  int index = -1;
  const QObject* from = sender();
  // Without a sender, as in a direct call, the loop is skipped; otherwise null would match an
  // empty slot. The index then stays -1 and the camera is only reset.
  for (size_t i = 0; from && i < viewActions.size(); ++i) {
    if (viewActions[i] == from) {
      index = int(i);
      break;
    }
  }
  ApplyCameraPreset(index);
}

void TWidget3D::ApplyCameraPreset(int index) {
  if (!tPresenter3D) return;
  const bool clipping = clippingMode;
  // Clipping is off while the preset turns the camera and is switched on again afterwards, so the
  // user's mode survives.
  if (clipping) SetClippingMode(false);
  switch (index) {
    case 0: tPresenter3D->SetOcclusalView(-1); break;
    case 1: tPresenter3D->SetOcclusalView(1); break;
    case 2: tPresenter3D->SetLateralView(-1); break;
    case 3: tPresenter3D->SetLateralView(1); break;
    case 4: tPresenter3D->SetFrontalView(1, true); break;
    case 5: tPresenter3D->SetFrontalView(-1, true); break;
    default: break;
  }
  if (clipping) SetClippingMode(true);
  tPresenter3D->ResetCamera();
  tPresenter3D->Render();
}

// ---- widget events ------------------------------------------------------------------------------

void TWidget3D::leaveEvent(QEvent* event) {
  QVTKWidget3::leaveEvent(event);
  emit mouseLeave(event, this);
}

void TWidget3D::resizeEvent(QResizeEvent* event) {
  QVTKWidget3::resizeEvent(event);
  // Placed after the base class has handled the resize; the event can also arrive once the
  // presenter is released.
  if (tPresenter3D) tPresenter3D->PlaceReticle();
}

void TWidget3D::paintGL() {
  firstPaintPending = 0;
  QVTKWidget3::paintGL();
}

// ---- sleeve annotation --------------------------------------------------------------------------

void TWidget3D::SetSleeveAnnotation(std::unique_ptr<TViewAnnotation> annotation) {
  // The old annotation goes before the argument is checked, so passing null simply clears the
  // view.
  DeleteSleeveAnnotation();
  if (!annotation || !tPresenter3D) return;
  annotation->AddToRenderer(tPresenter3D->GetRenderer());
  sleeveAnnotation = std::move(annotation);
  tPresenter3D->RequestRender(1);
}

void TWidget3D::DeleteSleeveAnnotation() {
  // With nothing to delete, no render is requested.
  if (!sleeveAnnotation) return;
  // Out of the renderer first: the annotation's props must not outlive it there.
  if (tPresenter3D) sleeveAnnotation->RemoveFromRenderer(tPresenter3D->GetRenderer());
  sleeveAnnotation.reset();
  if (tPresenter3D) tPresenter3D->RequestRender(1);
}
