// The main window's side of the panes' view toolbars: the screen size of a pane, its series
// layout, the host's copy of a captured picture and the panoramic curves of the 3D item
// collection that the panoramic bar lists and changes.

#include "TfrmMainForm.h"

#include "MessageBoxes.h"
#include "PlannerModule.h"
#include "TCPRCurve.h"
#include "TControl3DCollection.h"
#include "TCoordinateSystem.h"
#include "TImageToolbar.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TMainToolbar.h"
#include "TObjectType.h"
#include "TPresenterWindow.h"
#include "TPresenterWindow2D.h"
#include "TWidget2D.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>

namespace {

TPresenterWindow* AsPane(QWidget* pane) { return qobject_cast<TPresenterWindow*>(pane); }

}  // namespace

bool TfrmMainForm::ShowsPaneToolbars() { return tLayoutManager != nullptr; }

// The matching step lays the 3D pane under its own views and panels: the pane's view bar would
// stand at the window's corner there.
bool TfrmMainForm::HidesPaneToolbars() {
  return tLayoutManager != nullptr && tLayoutManager->GetLayoutType() == _WIZARD_STL_REGISTRATION;
}

void TfrmMainForm::OnViewEnter(TWidget2D* view) {
  ViewEnter2D(view);
  auto* pane = view ? qobject_cast<TPresenterWindow*>(view->parentWidget()) : nullptr;
  auto* bar = pane ? pane->findChild<TImageToolbar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (!bar || pane->GetFinishToolbar() || !bar->isHidden()) return;
  bar->SyncWithView();
  bar->show();
  bar->raise();
}

QMenu* TfrmMainForm::GetViewContextMenu(TWidget2D* view) {
  // The image-tools menu of the bar over the view's pane.
  QWidget* pane = view ? view->parentWidget() : nullptr;
  auto* bar = pane ? pane->findChild<TImageToolbar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  QMenu* menu = bar ? bar->GetImageToolsMenu() : nullptr;
  // The 3D pane's bar fills no image tools: a right click on its drawing overlay opens nothing.
  if (!menu) return nullptr;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) return menu;
  return nullptr;
}

void TfrmMainForm::ShowButtonInfo(QWidget* button) {
  // The bookmark submenus follow the layout manager's list whenever a button is entered.
  if (mainToolbar) {
    mainToolbar->UpdateBookmarkMenu();
    mainToolbar->UpdateFindMeasurementsMenu();
  }
  // The information line describes the button under the pointer: its tool tip, else its caption.
  if (!button || !status_) return;
  QString text = button->toolTip();
  if (text.isEmpty())
    if (auto* captioned = qobject_cast<QAbstractButton*>(button)) text = captioned->text();
  text = text.trimmed();
  if (!text.isEmpty()) status_->setText(text);
}

bool TfrmMainForm::TogglePaneFullScreen(QWidget* pane) {
  if (!tLayoutManager || !AsPane(pane)) return false;
  tLayoutManager->ToggleFullScreen(AsPane(pane));
  return true;
}

bool TfrmMainForm::SetPaneEnlarged(QWidget* pane) {
  if (!tLayoutManager) return false;
  tLayoutManager->SetEnlargedWindow(AsPane(pane));
  return true;
}

bool TfrmMainForm::ShowPaneSeries(QWidget* pane, int first, int second) {
  auto* window = qobject_cast<TPresenterWindow2D*>(pane);
  if (!tLayoutManager || !window) return false;
  tLayoutManager->ShowCrossSections(window, first, second);
  return true;
}

QWidget* TfrmMainForm::FindPane(int imageType, bool includeHidden) {
  return tLayoutManager ? tLayoutManager->GetPresenterWindow(imageType, includeHidden) : nullptr;
}

bool TfrmMainForm::HandCaptureToHost(const QString& file) {
  if (!RegisteredImageCallback()) return false;
  // The host gets the file, the study's folder and its identity as separate fields.
  NotifyImageSaved(file, projectsFolder, studyId);
  return true;
}

void TfrmMainForm::ResetCoordinateAngles(TWidget2D* view) {
  TCoordinateSystem* system = tControl3DCollection ? tControl3DCollection->GetCoordinateSystem(view) : nullptr;
  if (!system) return;
  system->ResetCoordinates(1);
  system->UpdateViewWidgets();
}

std::vector<TViewServices::PanoramicCurveEntry> TfrmMainForm::ListPanoramicCurves() {
  std::vector<PanoramicCurveEntry> curves;
  if (!tItem3DCollection) return curves;
  for (int i = 0; i < tItem3DCollection->GetCount(); ++i) {
    TObject3D* item = tItem3DCollection->GetItem(i);
    if (!item || item->GetType() != _CPR_CURVE || item->IsDeleted()) continue;
    PanoramicCurveEntry entry;
    entry.name = item->GetName();
    entry.index = i;
    entry.subType = item->GetSubType();
    entry.active = item->IsVisible() != 0;
    if (auto* panoramic = dynamic_cast<TCPRCurve*>(item)) entry.shown = panoramic->IsShown();
    curves.push_back(entry);
  }
  return curves;
}

bool TfrmMainForm::GetCurrentPanoramicCurve(PanoramicCurveEntry& entry, double& angle) {
  TCPRCurve* curve = tItem3DCollection ? tItem3DCollection->GetCurrentCPR() : nullptr;
  if (!curve) return false;
  entry.name = curve->GetName();
  entry.subType = curve->GetSubType();
  entry.active = true;
  entry.shown = curve->IsShown();
  angle = curve->GetAngle();
  return true;
}

int TfrmMainForm::CountPanoramicCurves() { return int(ListPanoramicCurves().size()); }

void TfrmMainForm::ActivatePanoramicCurve(int index) {
  if (!tItem3DCollection || index < 0 || index >= tItem3DCollection->GetCount()) return;
  auto* curve = dynamic_cast<TCPRCurve*>(tItem3DCollection->GetItem(index));
  if (!curve) return;
  tItem3DCollection->SetCurrentCPR(curve);
  RedrawAllViews();
}

void TfrmMainForm::StepPanoramicHeight(double mm) {
  TCPRCurve* curve = tItem3DCollection ? tItem3DCollection->GetCurrentCPR() : nullptr;
  if (!curve) return;
  curve->SetCPRHeight(curve->GetCPRHeight() + mm);
  // The panorama is sampled again at its new height; the curve keeps its tilt.
  curve->RebuildCurve(1);
  RedrawAllViews();
}

void TfrmMainForm::SetPanoramicTilt(double radians) {
  TCPRCurve* curve = tItem3DCollection ? tItem3DCollection->GetCurrentCPR() : nullptr;
  if (!curve) return;
  curve->SetAngle(radians);
  curve->RebuildCurve(1);
  RedrawAllViews();
}

void TfrmMainForm::EditPanoramicCurve(bool on) {
  TCPRCurve* curve = tItem3DCollection ? tItem3DCollection->GetCurrentCPR() : nullptr;
  if (!curve) return;
  if (on) {
    // The curve's points are dragged in the axial view.
    if (tLayoutManager && !tLayoutManager->GetPresenterWindow(AXIAL, false)) {
      tLayoutManager->SetShow3DForCPR(0, false);
      openCPRLayout();
    }
    // A curve left out of the views comes back to be edited.
    curve->SetShown(true);
    curve->SetEnabled(1);
  } else {
    FinishCPRCurve();
  }
  RedrawAllViews();
}

void TfrmMainForm::SwitchLayout(int type, bool sleeveEditing) {
  if (!tLayoutManager) return;
  if (sleeveEditing) tLayoutManager->sleeveStage = true;
  tLayoutManager->SetLayoutType(type);
}

void TfrmMainForm::ResetPanoramicOffset() {
  TCPRCurve* curve = tItem3DCollection ? tItem3DCollection->GetCurrentCPR() : nullptr;
  if (!curve) return;
  curve->ResetOffset();
  curve->RebuildCurve(1);
  RedrawAllViews();
}

bool TfrmMainForm::DeletePanoramicCurve() {
  if (!tItem3DCollection || !tItem3DCollection->GetCurrentCPR()) return false;
  if (tItem3DCollection->DeleteCurrentCPR(true) > 0) return true;
  // None left: the default layout, which has no panorama to show.
  if (tLayoutManager) tLayoutManager->SetLayoutType(tLayoutManager->GetDefaultLayoutType());
  return false;
}

void TfrmMainForm::ShowPanoramicCurve(bool shown) {
  // Only its line leaves the views: the curve stays visible to the collection, so it remains the
  // current one and the panorama keeps following it.
  TCPRCurve* curve = tItem3DCollection ? tItem3DCollection->GetCurrentCPR() : nullptr;
  if (!curve) return;
  curve->SetShown(shown);
  RedrawAllViews();
}

void TfrmMainForm::OpenPanoramicExport() { OpenExportCPRToolBox(); }
