#include "TRenderWindow.h"

#include "GlobalSettings.h"
#include "MessageSink.h"

#include <QCoreApplication>
#include <QTimer>

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

const char* const kQualityGroup = "Volume";

}  // namespace

TRenderWindow::TRenderWindow(QObject* parent) {
  setParent(parent);
  ReloadQualitySettings();

  renderer = vtkSmartPointer<vtkRenderer>::New();
  renderer->SetBackground(0, 0, 0);
  renderer->BackingStoreOn();
  renderer->SetUseDepthPeeling(1);
  renderer->SetMaximumNumberOfPeels(200);
  renderer->SetOcclusionRatio(0.1);
  renderer->GetActiveCamera()->ParallelProjectionOn();

  abortCheckCommand = vtkSmartPointer<vtkCallbackCommand>::New();
  abortCheckCommand->SetCallback(&TRenderWindow::OnAbortCheck);
  abortCheckCommand->SetClientData(this);
}

TRenderWindow::~TRenderWindow() { DetachWindow(); }

vtkRenderer* TRenderWindow::GetRenderer() const { return renderer; }

vtkRenderWindow* TRenderWindow::GetVTKRenderWindow() const { return renderWindow; }

void TRenderWindow::DetachWindow() {
  if (!renderWindow) return;
  renderWindow->RemoveObserver(abortCheckTag);
  abortCheckTag = 0;
  renderWindow->RemoveRenderer(renderer);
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
  abortCheckTag = renderWindow->AddObserver(vtkCommand::AbortCheckEvent, abortCheckCommand);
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

void TRenderWindow::SetUpdateRates(double interactive, double still) {
  if (!renderWindow) return;
  renderWindow->SetDesiredUpdateRate(still);
  if (vtkRenderWindowInteractor* interactor = renderWindow->GetInteractor()) {
    interactor->SetStillUpdateRate(still);
    interactor->SetDesiredUpdateRate(interactive);
  }
}

bool TRenderWindow::RequestRender(int value) {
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
  nonAbortableRender = nonAbortable ? 1 : 0;
  inRender = true;
  try {
    renderWindow->Render();
    ++frameCount;
  } catch (const std::exception&) {
    inRender = false;
    // The view-changed flag stays set: the next render that succeeds still follows the camera.
    vl::ShowOkMessage(
        vl::MessageKind::Warning,
        QCoreApplication::translate("TRenderWindow", "Visualization Error"),
        QCoreApplication::translate(
            "TRenderWindow", "Not enough memory for rendering or incompatible graphic card."));
    return;
  }
  inRender = false;
  viewChanged = 0;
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
  // The quick interactive frame only pays off while a volume is shown; the volume pipeline is
  // not part of this window yet, so the high-quality frame comes straight away.
  DoRenderHighQuality(nonAbortable);
}

// ---- camera and coordinates -------------------------------------------------------------------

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

void TRenderWindow::UpdateVolume(int) { RequestRender(1); }

// ---- undo and fly timer (filled in with the display-state ring and fly navigation) -----------

int TRenderWindow::SaveUndoState(int objectCreated) { return TUndoObject::SaveUndoState(objectCreated); }

int TRenderWindow::RestoreUndoState(int undoIndex) { return TUndoObject::RestoreUndoState(undoIndex); }

void TRenderWindow::OnFlyTimer() {}
