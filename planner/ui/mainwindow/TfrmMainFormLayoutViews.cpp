// The main window's layouts: the layout manager made at the first show, its windows wired into
// the window (the views' clients, the 3D view, the controls, the loaded volume) and the first
// layout.
#include "TfrmMainForm.h"

#include "BusyCursor.h"
#include "PlannerGlobals.h"
#include "TCPRPresenter.h"
#include "TCPRProvider.h"
#include "TControl3DCollection.h"
#include "TImageType.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TItem3DViewClient.h"
#include "TLayoutManager.h"
#include "TObject3D.h"
#include "TObjectType.h"
#include "TPresenterWindow2D.h"
#include "TSimpleLogger.h"
#include "TWidget2D.h"
#include "TWidget3D.h"
#include "Ui_TfrmMainFormClass.h"

#include <QAction>
#include <QEvent>

namespace {

constexpr int kSliceTypes[] = {AXIAL, CORONAL, SAGITTAL};
// Start flag of the run that only exports a surface from the volume.
constexpr int kSurfaceExportRun = 0x20;

// Surface models of the 3D item collection: model and prosthesis scans and imported surfaces.
bool HasSurfaceModels(TItem3DCollection* items) {
  if (!items) return false;
  for (int i = 0; i < items->GetCount(); ++i) {
    TObject3D* item = items->GetItem(i);
    if (!item || item->IsDeleted()) continue;
    const int type = item->GetType();
    if (type == _MODEL || type == _PROSTHESIS || item->GetSubType() == _MESH_OBJECT) return true;
  }
  return false;
}

}  // namespace

int TfrmMainForm::InitLayout() {
  BusyCursor busy;
  GlobalLog("InitLayout()->Start");
  ui->pnlParent->show();
  GlobalLog("InitLayout()->new TLayoutManager()");
  tLayoutManager = new TLayoutManager();
  GlobalLog("InitLayout()->new TLayoutManager()");
  tLayoutManager->Init(ui->pnlParent);
  ui->pnlParent->installEventFilter(this);
  AttachLayoutViews();

  GlobalLog("InitLayout()->tControl3DCollection->EnableCursorCross()");
  if (tControl3DCollection) tControl3DCollection->EnableCursorCross();
  GlobalLog("InitLayout()->PrepareWizardLayouts()");
  PrepareWizardLayouts();
  GlobalLog("InitLayout()->SetLayoutType(tLayoutManager->GetDefaultLayoutType())");
  // The project the host handed over, or the default dental templates for a new plan.
  LoadProjectFile();
  if (StartFlags() & kSurfaceExportRun) {
    tLayoutManager->StartSideWizard(_WIZARD_GENERATE_SURFACE);
  } else {
    tLayoutManager->SetLayoutType(tLayoutManager->GetDefaultLayoutType());
    // A run without a volume shows the surface models it was given (a tray project), or starts
    // a new tray on the surface file the host handed over.
    if (VolumeMode == kVolumeModeNoVolume) {
      if (HasSurfaceModels(tItem3DCollection.get())) {
        tLayoutManager->SetLayoutType(_WIZARD_FINISH);
      } else if (!hostObjectPath.isEmpty()) {
        if (ImportObjectFile(QStringLiteral("tray_source"), _MESH_OBJECT, _MESH_OBJECT, hostObjectPath, 1))
          showTrayCreationWizard();
      }
    }
  }
  if (tLayoutManager->finishReached) tLayoutManager->SetLayoutType(_WIZARD_FINISH);
  GlobalLog("InitLayout()->End");
  return 1;
}

void TfrmMainForm::AttachLayoutViews() {
  // The slices: each view offers its mouse to the 2D and 3D items and marks itself the pane's
  // current view when pressed.
  for (TWidget2D* view : SliceViews()) {
    view->AddClient(tItem2DCollection.get());
    view->AddClient(item3DClient_.get());
    view->installEventFilter(this);
  }
  // The panorama along the current panoramic curve; empty until a curve has two points.
  panoramicPane_ = tLayoutManager->GetPresenterWindow(CPR, true);
  if (TWidget2D* panoramic = panoramicPane_ ? panoramicPane_->GetWidget2DAt(0) : nullptr) {
    panoramic->AddClient(tItem2DCollection.get());
    panoramic->AddClient(item3DClient_.get());
    auto* presenter = dynamic_cast<TCPRPresenter*>(panoramic->GetPresenter());
    // A re-sampled panorama is shown at once; a new curve's panorama is fitted into the view, and
    // a shown cross-section grid moves along with the curve.
    if (TCPRProvider* panorama = presenter ? presenter->GetCPRProvider() : nullptr) {
      panorama->SetImageUpdateHandler([this, panoramic](int fit) {
        if (fit) {
          panoramic->GetPresenter()->Resize(panoramic->width(), panoramic->height());
          panoramic->GetPresenter()->FitToView();
        }
        panoramic->Draw(0);
        if (crossSectionPane_ && crossSectionPane_->isVisible()) PlaceCrossSectionsOnCurve();
      });
    }
  }
  Build3DView();
  // What needs the 3D view: the crop box switch and the sculpting toolbar's entries.
  if (cropBoxAction_) cropBoxAction_->setEnabled(Get3DView() && Get3DView()->GetPresenter());
  BuildSculptingInvertAction();
  AttachControlsToLayoutViews();
  // A volume loaded before the layouts existed shows now.
  if (rawData_) {
    Show3DVolume();
    ShowVolumeInViews();
  }
}

TWidget2D* TfrmMainForm::GetSliceView(int imageType) const {
  if (!tLayoutManager || (imageType != AXIAL && imageType != CORONAL && imageType != SAGITTAL)) return nullptr;
  TPresenterWindow* window = tLayoutManager->GetPresenterWindow(imageType, true);
  return window ? window->GetWidget2DAt(0) : nullptr;
}

std::vector<TWidget2D*> TfrmMainForm::SliceViews() const {
  std::vector<TWidget2D*> views;
  for (int type : kSliceTypes)
    if (TWidget2D* view = GetSliceView(type)) views.push_back(view);
  return views;
}

bool TfrmMainForm::LayoutHostEvent(QObject* watched, QEvent* event) {
  if (!tLayoutManager || !ui || watched != ui->pnlParent || event->type() != QEvent::Resize) return false;
  tLayoutManager->OnMainWindowResized(ui->pnlParent->geometry());
  return true;
}
