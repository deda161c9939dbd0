// The main window's part of the view controls' work: the stack export, the Volume menu's entries
// that place a thin slab or a fly camera, and the thin slab's centre move through the coordinate
// system of its view.

#include "TfrmMainForm.h"

#include "FlyCameraPlacement.h"
#include "MessageBoxes.h"
#include "TControl3DCollection.h"
#include "TCoordinateSystem.h"
#include "TExportCrossIndicator.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TButton.h"
#include "TMainToolbar.h"
#include "TMPRToolbar.h"
#include "TObjectType.h"
#include "TPresenterWindow.h"
#include "TRawData.h"
#include "TReportData.h"
#include "TStackExportDialog.h"
#include "TWidget2D.h"

#include <QAction>
#include <QMenu>

#include <cmath>
#include <utility>

namespace {

TExportCrossIndicator* StackIndicator(TControl3DCollection* controls) {
  return controls ? dynamic_cast<TExportCrossIndicator*>(controls->GetControl(_EXPORT_CROSS_SECTION_INDICATOR))
                  : nullptr;
}

}  // namespace

void TfrmMainForm::OpenStackExport(TWidget2D* view) {
  if (!view || !view->HasImage() || !rawData_) return;
  const int type = view->GetImageType();
  if (type != AXIAL && type != CORONAL && type != SAGITTAL) return;
  TExportCrossIndicator* indicator = StackIndicator(tControl3DCollection.get());
  if (!indicator) return;
  // The dialog is the pane's: its bar owns it and keeps its values from one opening to the next.
  QWidget* pane = view->parentWidget();
  auto* bar = pane ? pane->findChild<TMPRToolbar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (!bar) return;
  // One stack shows at a time: another pane's open dialog closes first.
  for (TStackExportDialog* other : findChildren<TStackExportDialog*>())
    if (other != bar->GetStackDialog() && other->isVisible()) other->closeStackExportDlg();
  indicator->ConnectToViews();
  bar->ShowStackExport(view);
}

TStackExportDialog* TfrmMainForm::CreateStackExportDialog(QWidget* owner) {
  TExportCrossIndicator* indicator = StackIndicator(tControl3DCollection.get());
  if (!indicator || !rawData_) return nullptr;
  TStackReportTarget target;
  // The implant report's store: a tab of the source view's kind, which the project keeps.
  target.addTab = [](const QString& tab, QString* images, QString* objects) -> CXml* {
    if (!tReportData) return nullptr;
    TReportData::AddReportTab(tReportData, tab);
    *images = tReportData->imagePrefix;
    *objects = tReportData->objectPrefix;
    return &tReportData->store;
  };
  target.referenceView = [this](int imageType) -> TWidget2D* {
    TPresenterWindow* shownPane = tLayoutManager ? tLayoutManager->GetPresenterWindow(imageType, 0) : nullptr;
    TWidget2D* shown = shownPane ? shownPane->GetWidget2D() : nullptr;
    return shown && shown->HasImage() ? shown : nullptr;
  };
  target.openReport = [this] {
    if (mainToolbar) mainToolbar->showReportEditor(true);
  };
  // On the planner window rather than inside the pane, whose transparent style would reach it; the
  // owning bar deletes it.
  (void)owner;
  return new TStackExportDialog(
      indicator, [this](double mm) { return rawData_ ? rawData_->MmToModel(mm) : mm; }, std::move(target), this);
}

bool TfrmMainForm::MoveCoordinateCentre(const double point[3], TWidget2D* view) {
  if (!point || !std::isfinite(point[0] + point[1] + point[2]) || !tControl3DCollection) return false;
  TCoordinateSystem* system = tControl3DCollection->GetCoordinateSystem(view);
  if (!system) return false;
  system->SetPosition(point, view);
  return true;
}

void TfrmMainForm::BuildViewControlEntries(QMenu* menu) {
  if (!menu) return;
  QAction* stack = menu->addAction(tr("Export Image Stack..."));
  stack->setObjectName("exportImageStackAction");
  connect(stack, &QAction::triggered, this, [this] {
    TPresenterWindow* axial = tLayoutManager ? tLayoutManager->GetPresenterWindow(AXIAL, 0) : nullptr;
    if (!axial || !axial->GetWidget2D() || !axial->GetWidget2D()->HasImage()) {
      ShowInformationMessage(tr("Show an axial view of a volume first."), this);
      return;
    }
    OpenStackExport(axial->GetWidget2D());
  });
  QAction* series = menu->addAction(tr("Export Series..."));
  series->setObjectName("exportSeriesAction");
  connect(series, &QAction::triggered, this, &TfrmMainForm::OpenExportSeriesBox);

  // The toolbar's W/L pair (Cursor/Rotate, Change W/L) in the menu: checked, any drag the objects
  // leave windows the views until it is unchecked.  The entry presses the pair's buttons, so the
  // pair keeps one state; without the toolbar the collection is switched directly.
  QAction* contrast = menu->addAction(tr("Change W/L"));
  contrast->setObjectName("changeWindowLevelAction");
  contrast->setCheckable(true);
  connect(contrast, &QAction::toggled, this, [this](bool on) {
    TButton* pressed = mainToolbar ? (on ? mainToolbar->btnChangeWL : mainToolbar->btnCursorRotate) : nullptr;
    if (pressed) {
      if (!pressed->isChecked()) pressed->click();
    } else if (tControl3DCollection) {
      if (on) tControl3DCollection->ContrastControlOn();
      else tControl3DCollection->ContrastControlOff();
    }
  });

  // Each placement is armed by checking its entry: the next two clicks in a slice view place
  // the slab (centre, thickness) or the camera (position, target).  Unchecking switches it off.
  const struct {
    const char* text;
    const char* name;
    int mode;
    int type;
  } placements[] = {
      {QT_TR_NOOP("Place Thin Slab"), "placeThinSlabAction", TItem3DCollection::kModeThinSlab, _THIN_SLAB},
      {QT_TR_NOOP("Fly Camera"), "flyCameraAction", TItem3DCollection::kModeFlyCamera, _FLY_CAMERA},
  };
  for (const auto& p : placements) {
    QAction* action = menu->addAction(tr(p.text));
    action->setObjectName(p.name);
    action->setCheckable(true);
    const int mode = p.mode, type = p.type;
    connect(action, &QAction::toggled, this, [this, mode, type](bool on) {
      if (!tItem3DCollection) return;
      if (on) {
        // A fly camera stands on the panoramic curve at once where the layout shows the panorama.
        if (type == _FLY_CAMERA && PlaceFlyCameraOnPanorama(*this)) {
          if (tLayoutManager) tLayoutManager->Draw();
          return;
        }
        tItem3DCollection->SetMode(mode);
        return;
      }
      tItem3DCollection->ClearMode();
      if (type == _THIN_SLAB) {
        tItem3DCollection->SetMPRThinSlabs(false);
      } else if (TObject3D* camera = tItem3DCollection->FindItemOfType(type)) {
        camera->SetEnabled(0);
      }
      if (tLayoutManager) tLayoutManager->Draw();
    });
  }
}
