#include "TRenderWindow.h"

#include "GlobalSettings.h"
#include "MessageSink.h"

#include <QCoreApplication>
#include <QTimer>

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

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
  renderWindow->SetDoubleBuffer(0);
  renderWindow->SetSwapBuffers(0);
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
