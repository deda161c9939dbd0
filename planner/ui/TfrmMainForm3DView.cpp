// The main window's 3D view: the 3D pane with its view and the 3D presenter (its render window)
// with the volume rendering, the global slab engine, and the views' services the main window
// answers.
#include "TfrmMainForm.h"

#include "ErrorReporting.h"
#include "GlobalSettings.h"
#include "PlannerGlobals.h"
#include "PlannerViewMarker.h"
#include "QVTKWidget3.h"
#include "T2DProvider.h"
#include "TCPRCurve.h"
#include "TImageType.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TObjectType.h"
#include "TPresenter3D.h"
#include "TPresenterWindow3D.h"
#include "TRawData.h"
#include "TSimpleLogger.h"
#include "TWidget2D.h"
#include "TWidget3D.h"
#include "VolumeMapperChoice.h"
#include "xMarker.h"
#include "x3DEngine.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>

#include <vtkActor.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkMatrix4x4.h>

#include <exception>

void TfrmMainForm::Build3DView() {
  auto* pane = tLayoutManager ? qobject_cast<TPresenterWindow3D*>(tLayoutManager->GetPresenterWindow(IMAGE_3D, true))
                              : nullptr;
  if (!pane || !pane->GetView3D()) {
    // No OpenGL on this display: the render window still answers the planning objects.
    if (!renderWindow_) renderWindow_ = std::make_unique<TPresenter3D>(rawData_.get());
    presenter3D_ = renderWindow_.get();
    if (pane) {
      auto* note = new QLabel(tr("The 3D view needs OpenGL, which this display does not offer."), pane);
      note->setObjectName("view3DNote");
      note->setAlignment(Qt::AlignCenter);
      note->setWordWrap(true);
      auto* layout = new QVBoxLayout(pane);
      layout->addWidget(note);
    }
    return;
  }
  // The pane holds the view (and lays the picture of the view over it for sculpting).
  pane3D_ = pane;
  pane3D_->setObjectName("pane3D");
  view3D_ = pane3D_->GetView3D();
  presenter3D_ = view3D_->GetPresenter();
  presenter3D_->SetRawVolume(rawData_.get());
  pane3D_->CreateCubeIndicator();
  Install3DViewHooks();
  BuildSculptingToolbar();
}

void TfrmMainForm::Show3DVolume() {
  if (!engine_) {
    try {
      engine_ = std::make_unique<x3DEngine>();
      // "Volume/VOLUME_MAPPER" may start the views on the CPU ray caster.
      engine_->SetVolumeRenderingMode(vl::views::ChooseVolumeRenderingMode());
      x3DEngineGlobal = engine_.get();
    } catch (const std::exception& error) {
      GlobalLog(QString("3D engine: ") + error.what());
      CatchException(tr("Error initilizing 3D engine!"));
    }
  }
  if (!presenter3D_) return;
  // The render window was made before the volume: the presenter centres on it and its crop box
  // takes the volume's extent now.
  presenter3D_->SetRawVolume(rawData_.get());
  presenter3D_->ResetClippingBox();
  if (!volumeInitialised_) {
    // The volume pipeline with the default template.  A data folder without templates (a first
    // start: nothing copies the shipped ones in yet) starts with the built-in ramp and only a log
    // line: the presenter's warning box would stop an unattended start.
    if (!TPresenter3D::DefaultTemplatePath().isEmpty()) {
      presenter3D_->InitVolumeTemplates(true);
    } else {
      GlobalLog("No volume templates below the data folder: the 3D view uses its built-in ramp");
      presenter3D_->InitVolume();
      presenter3D_->ApplyDefaultTransferFunction();
    }
    volumeInitialised_ = true;
  } else {
    presenter3D_->RecreateVolumeMapper(true);
  }
  // Looking at the face: the frontal preset, then the whole volume fitted into the view.
  presenter3D_->SetFrontalView(1, false);
  presenter3D_->ResetCamera();
  presenter3D_->RenderHighQuality();
}

void TfrmMainForm::Release3DView() {
  // The render window's mappers go before the engine whose CPU mapper they may share.
  presenter3D_ = nullptr;
  if (view3D_) view3D_->ReleasePresenter();
  renderWindow_.reset();
  if (x3DEngineGlobal == engine_.get()) x3DEngineGlobal = nullptr;
  engine_.reset();
}

TRenderWindow* TfrmMainForm::GetRenderWindow() { return presenter3D_; }

TPresenterWindow* TfrmMainForm::Get3DPresenterWindow() {
  // Only a window with a 3D view counts (none where the display offers no OpenGL).
  auto* window = tLayoutManager ? qobject_cast<TPresenterWindow3D*>(tLayoutManager->Get3DPresenterWindow()) : nullptr;
  return window && window->GetView3D() ? window : nullptr;
}

bool TfrmMainForm::Is3DPaneOverlayShown() { return pane3D_ && pane3D_->HasOverlayWidget(); }

int TfrmMainForm::GetDrawingItemKind() {
  if (!tItem2DCollection) return 0;
  // Sculpting counts from its start, before the first point: its finish toolbar offers "Cancel"
  // from then on.
  const int mode = tItem2DCollection->GetMode();
  if (mode == TObject3DCollection::kModeSculptingPolygon || mode == TObject3DCollection::kModeSculptingBrush)
    return _POLYGON;
  TObject3D* item = tItem2DCollection->GetActiveItem();
  if (!item || !item->IsDrawing()) return 0;
  // The sculpting outline and brush are polygons too.
  return item->GetType() == _SCULPTING_POLYGON ? int(_POLYGON) : int(item->GetType());
}

int TfrmMainForm::GetCurrentCurveState() {
  TCPRCurve* curve = tItem3DCollection ? tItem3DCollection->GetCurrentCPR() : nullptr;
  if (!curve) return -1;
  return curve->IsEnabled() ? 1 : 0;
}

void TfrmMainForm::FinishDrawing(int kind) {
  if (kind == _POLYGON) {
    FinishPoly();
  } else {
    FinishCPRCurve();
  }
}

void TfrmMainForm::CancelDrawing(int kind) {
  if (kind == _POLYGON) {
    CancelPoly();
  } else {
    CancelCPRCurve();
  }
}

void TfrmMainForm::FinishCPRCurve() {
  // Releasing the curve tool finishes the curve being drawn; a curve drawn from the wizard's
  // curve page ends with the collection's drawing (curves of fewer than two points go).
  if (curveAction_) curveAction_->setChecked(false);
  if (!tItem3DCollection) return;
  tItem3DCollection->ClearMode();
  if (!tItem3DCollection->GetCurrentCPR()) {
    if (tLayoutManager) tLayoutManager->SetLayoutType(_LAYOUT_3D);
    return;
  }
  EnableCPShapeIndicator(0);
  RedrawAllViews();
  RefreshVisibleWindows();
}

QVTKWidget3* TfrmMainForm::Get3DViewWidget() const { return view3D_; }

bool TfrmMainForm::GetViewAlignedOrientation(double matrix[16]) {
  TImplant* implant = tItem3DCollection ? tItem3DCollection->GetViewAlignedImplant(0) : nullptr;
  TImplantVTK* mesh = implant ? implant->GetImplantMesh() : nullptr;
  vtkActor* actor = mesh ? mesh->GetActor() : nullptr;
  if (!actor) return false;
  vtkMatrix4x4* placement = actor->GetUserMatrix() ? actor->GetUserMatrix() : actor->GetMatrix();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) matrix[4 * r + c] = placement->GetElement(r, c);
  return true;
}

std::unique_ptr<TViewMarker> TfrmMainForm::CreateViewMarker(TRenderWindow* owner,
                                                           const double* position,
                                                           const QString& text,
                                                           const QColor& colour, double radius) {
  return std::make_unique<PlannerViewMarker>(
      std::make_unique<xMarker>(owner, position, text, colour, radius));
}

void TfrmMainForm::RequestRenderWindowRender() {
  if (presenter3D_) presenter3D_->RequestRender(1);
}

void TfrmMainForm::Request3DPresenterRender() {
  if (presenter3D_) presenter3D_->RequestRender(1);
}

int TfrmMainForm::GetWLOnMiddleButton() { return ReadSettingInt("MainSettings", "WLOnMiddleButton", 0); }

// The slice planes of the axial, coronal and sagittal views in the 3D view, as the setting
// "ScoutMode" of group "Volume" asks (0 none, 1 outlines, 2 textured slices).
void TfrmMainForm::Update3DScouts() {
  TRenderWindow* view = GetRenderWindow();
  const std::vector<TWidget2D*> slices = SliceViews();
  if (!view || !rawData_ || slices.size() < 3) return;
  const int mode = ReadSettingInt("Volume", "ScoutMode", 0);
  const T2DProvider* axial = slices[0]->GetProvider();
  const T2DProvider* coronal = slices[1]->GetProvider();
  const T2DProvider* sagittal = slices[2]->GetProvider();
  if (!axial || !coronal || !sagittal) return;
  view->SetScoutMode(mode, axial->GetOrigin(), axial->GetXAxis(), axial->GetYAxis(), coronal->GetXAxis(),
                     coronal->GetYAxis(), sagittal->GetXAxis(), sagittal->GetYAxis(), 0, nullptr, nullptr,
                     nullptr);
}
