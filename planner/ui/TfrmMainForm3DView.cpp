// The main window's 3D view: the render window with the volume rendering, the global slab
// engine, and the views' services the main window answers.
#include "TfrmMainForm.h"

#include "ErrorReporting.h"
#include "PlannerGlobals.h"
#include "QVTKWidget3.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "x3DEngine.h"

#include <QGuiApplication>
#include <QLabel>
#include <QOpenGLContext>

#include <vtkGenericOpenGLRenderWindow.h>

#include <exception>
#include <vector>

namespace {

// Platforms without a window system (the offscreen platform of batch runs) have no OpenGL
// surface for the widget: the 3D view then shows a note instead.
bool OpenGLViewPossible() {
  const QString platform = QGuiApplication::platformName();
  if (platform == "offscreen" || platform == "minimal") return false;
  QOpenGLContext context;
  return context.create();
}

// Until the volume-rendering templates exist: air transparent, soft tissue faint, bone opaque
// and ivory.
std::vector<TTransferPoint> DefaultBoneTransfer() {
  return {{-1024, 0.0, 0.0, 0.0, 0.0},
          {250, 0.0, 0.55, 0.25, 0.15},
          {600, 0.45, 0.9, 0.82, 0.7},
          {1500, 0.85, 1.0, 0.98, 0.94},
          {3071, 1.0, 1.0, 1.0, 1.0}};
}

}  // namespace

QWidget* TfrmMainForm::Build3DView(QWidget* parent) {
  renderWindow_ = std::make_unique<TRenderWindow>();
  if (!OpenGLViewPossible()) {
    auto* note = new QLabel(tr("The 3D view needs OpenGL, which this display does not offer."), parent);
    note->setObjectName("view3DNote");
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    return note;
  }
  view3D_ = new QVTKWidget3(parent);
  view3D_->setObjectName("view3D");
  view3D_->setMinimumSize(200, 200);
  renderWindow_->SetVTKRenderWindow(view3D_->GetRenderWindow());
  return view3D_;
}

void TfrmMainForm::Show3DVolume() {
  if (!engine_) {
    try {
      engine_ = std::make_unique<x3DEngine>();
      x3DEngineGlobal = engine_.get();
    } catch (const std::exception& error) {
      CatchException(tr("Error initilizing 3D engine!"), &error);
    }
  }
  if (!renderWindow_) return;
  // The render window was made before the volume: its crop box takes the volume's extent now.
  renderWindow_->ResetClippingBox();
  if (!volumeInitialised_) {
    renderWindow_->InitVolume();
    volumeInitialised_ = true;
  } else {
    renderWindow_->RecreateVolumeMapper(true);
  }
  renderWindow_->SetTransferFunction(DefaultBoneTransfer());
  renderWindow_->SetShadingMode(1, nullptr);
  // Looking at the face: the camera in front of the volume, the head upright.
  double extent[3];
  rawData_->GetModelExtent(extent);
  const double centre[3] = {extent[0] / 2, extent[1] / 2, extent[2] / 2};
  const double position[3] = {centre[0], centre[1] - 4 * extent[1], centre[2]};
  const double up[3] = {0, 0, 1};
  renderWindow_->SetCameraFocalPoint(centre);
  renderWindow_->SetCameraPosition(position);
  renderWindow_->SetCameraViewUp(up, true);
  renderWindow_->ResetCamera();
  renderWindow_->RenderHighQuality();
}

void TfrmMainForm::Release3DView() {
  // The render window's mappers go before the engine whose CPU mapper they may share.
  renderWindow_.reset();
  if (x3DEngineGlobal == engine_.get()) x3DEngineGlobal = nullptr;
  engine_.reset();
}

TRenderWindow* TfrmMainForm::GetRenderWindow() { return renderWindow_.get(); }

void TfrmMainForm::RequestRenderWindowRender() {
  if (renderWindow_) renderWindow_->RequestRender(1);
}

void TfrmMainForm::Request3DPresenterRender() {
  if (renderWindow_) renderWindow_->RequestRender(1);
}
