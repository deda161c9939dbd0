// The main window's sculpting slots behind the "CUT SCAN" panel: showing and forgetting the
// panel, starting a selection (an outline or brush on the 3D pane's drawing page, or a brush
// stroke on a scan), applying it to the volume or the scans, the box cut with a scan object,
// inverting, cancelling, and the brush size.  The panel holds the choices; these slots read its
// buttons back.

#include "TfrmMainForm.h"

#include "BusyCursor.h"
#include "MessageSink.h"
#include "TBrushPoly.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TMeshSculptSurface.h"
#include "TObjectType.h"
#include "TPolygon.h"
#include "TPresenterWindow.h"
#include "TPresenterWindow3D.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TSculptingWidget.h"
#include "TSimpleLogger.h"
#include "TVLButton.h"
#include "TWidget2D.h"
#include "Ui_TfrmMainFormClass.h"
#include "Ui_sculptingWidgetUI.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QToolBar>

#include <vtkActor.h>
#include <vtkAppendPolyData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <memory>
#include <vector>

namespace {

constexpr int kLayoutDentalVolume = 14;
constexpr int kLayoutCutScan = 30;
const char* const kSculptObjectName = "sculpt_object";
// The brush of the sculpting toolbar's own tool while no panel sizes it.
constexpr int kToolbarBrushSize = 30;

TPolygon* SculptingPolygon(TItem2DCollection* items) {
  return items ? qobject_cast<TPolygon*>(items->FindItemOfType(_SCULPTING_POLYGON)) : nullptr;
}

// The scans a cut may change: visible, not deleted, placed meshes (sub kind 33) that are no
// library tooth (kind 32) and no leftover cutting object.
std::vector<TImplant*> VisibleScans(TItem3DCollection* items) {
  std::vector<TImplant*> scans;
  if (!items) return scans;
  for (int i = 0; i < items->GetCount(); ++i) {
    TObject3D* item = items->GetItem(i);
    if (!item || !item->IsVisible() || item->IsDeleted() || item->GetSubType() != _MESH_OBJECT ||
        item->GetType() == _TOOTH || item->GetName() == kSculptObjectName)
      continue;
    auto* scan = qobject_cast<TImplant*>(item);
    if (scan && scan->GetImplantMesh()) scans.push_back(scan);
  }
  return scans;
}

void NoScanMessage() {
  vl::ShowOkMessage(vl::MessageKind::Warning, QObject::tr("Warning"),
                    QCoreApplication::translate("TfrmMainForm", "Please import some scan data."));
}

void TooFewPointsMessage() {
  vl::ShowOkMessage(vl::MessageKind::Warning, QObject::tr("Warning"),
                    QCoreApplication::translate(
                        "TfrmMainForm", "The outline needs at least three points. Add points or deselect it."));
}

// The meshes of the scans as they are placed now, joined into one (each through its actor's
// matrix).  The per-scan transforms live only as long as the join.
vtkSmartPointer<vtkPolyData> JoinPlacedScans(const std::vector<TImplant*>& scans) {
  vtkNew<vtkAppendPolyData> join;
  int inputs = 0;
  for (TImplant* scan : scans) {
    TImplantVTK* mesh = scan->GetImplantMesh();
    vtkPolyData* data = mesh ? mesh->GetPolyData() : nullptr;
    if (!data || data->GetNumberOfCells() == 0) continue;
    vtkNew<vtkTransform> placement;
    if (vtkActor* actor = mesh->GetActor()) placement->SetMatrix(actor->GetMatrix());
    vtkNew<vtkTransformPolyDataFilter> place;
    place->SetInputData(data);
    place->SetTransform(placement);
    place->Update();
    join->AddInputData(place->GetOutput());
    ++inputs;
  }
  if (inputs == 0) return nullptr;
  join->Update();
  vtkSmartPointer<vtkPolyData> joined = vtkSmartPointer<vtkPolyData>::New();
  joined->DeepCopy(join->GetOutput());
  return joined;
}

}  // namespace

// ---- the panel ------------------------------------------------------------------------------------

void TfrmMainForm::ForgetSculptingWidget(TSculptingWidget* widget) {
  if (!widget || sculptingWidget_.get() != widget) return;
  // The panel asks while it closes or is being destroyed by its Qt parent: it goes by itself.
  (void)sculptingWidget_.release();
  if (!widget->property("vlDestroying").toBool()) widget->deleteLater();
}

void TfrmMainForm::showSculptingToolbox(bool b) {
  QObject* from = sender();
  const bool fromButton = ui && (from == ui->btnAdditionalSculpting || from == ui->sculptingBtn);
  if (!b && fromButton) {
    if (TSculptingWidget* panel = GetSculptingWidget()) panel->close();
    if (sculptBar_) sculptBar_->setVisible(false);
    if (IsSculpting()) CancelSculpting();
    if (ui && ui->sculptingBtn) ui->sculptingBtn->setChecked(false);
    return;
  }
  if (!GetSculptingWidget()) {
    TSculptingWidget* panel = EnsureSculptingWidget();
    panel->ShowToolBox(240, 750, -1, -1);
  }
  if (sculptBar_) sculptBar_->setVisible(true);
  if (ui && ui->sculptingBtn) ui->sculptingBtn->setChecked(true);
}

void TfrmMainForm::SetBrushSize(int bsize) {
  if (TSculptingWidget* panel = GetSculptingWidget()) panel->SetBrushSize(bsize);
}

int TfrmMainForm::GetBrushSize() {
  // The panel sizes the brush it paints with; the sculpting toolbar's own brush keeps its size.
  const TSculptingWidget* panel = GetSculptingWidget();
  return panel && panel->IsBrushMode() ? panel->GetBrushSize() : kToolbarBrushSize;
}

void TfrmMainForm::ChangeBrushSize(int step) {
  if (TSculptingWidget* panel = GetSculptingWidget()) panel->SetBrushSize(panel->GetBrushSize() + step);
}

bool TfrmMainForm::CanStartPanelSelection() const {
  const TSculptingWidget* panel = GetSculptingWidget();
  if (!panel || !IsSculptingByClick()) return false;
  // The floating panel sculpts wherever it is open; the embedded one only in its own steps.
  const bool floating = panel->GetFrame() && panel->window() == panel->GetFrame();
  const int layout = tLayoutManager ? tLayoutManager->GetLayoutType() : 0;
  return floating ? panel->GetFrame()->isVisible() : (layout == kLayoutDentalVolume || layout == kLayoutCutScan);
}

// ---- the drawing page of the 3D pane ----------------------------------------------------------------

bool TfrmMainForm::OpenSculptingPage(int mode) { return StartSculpting(mode); }

void TfrmMainForm::CloseSculptingPage() { EndSculpting(); }

// ---- selection --------------------------------------------------------------------------------------

void TfrmMainForm::initSculpting(QMouseEvent* mouse, bool /*checked*/) {
  TSculptingWidget* panel = GetSculptingWidget();
  if (!panel) return;
  Ui_sculptingWidgetUI& form = panel->Form();
  if (mouse) {
    const int mode = panel->IsBrushMode() ? TObject3DCollection::kModeSculptingBrush
                                          : TObject3DCollection::kModeSculptingPolygon;
    if (!OpenSculptingPage(mode)) return;
    if (panel->IsPointMode()) form.btnInvert->setEnabled(!panel->IsObjectCutting());
    form.cuttingModeLbl->setEnabled(true);
    form.cuttingModeLine->setEnabled(true);
    form.btnSculpt->setEnabled(true);
    form.btnReset->setEnabled(true);
    // The press that started the selection is its first point (or the brush's first dab).
    if (TWidget2D* page = pane3D_ ? pane3D_->GetOverlayWidget() : nullptr) {
      QMouseEvent press(QEvent::MouseButtonPress, mouse->localPos(), mouse->button(), mouse->buttons(),
                        mouse->modifiers());
      QApplication::sendEvent(page, &press);
    }
  } else {
    form.btnSculpt->setEnabled(true);
    form.btnReset->setEnabled(true);
    form.btnInvert->setEnabled(true);
  }
  panel->repaint();
  const bool deletion = form.btnSculptWithObject->isEnabled() || form.btnSculpt->isEnabled();
  form.deselectLbl->setEnabled(deletion);
  form.deselectLine->setEnabled(deletion);
  const bool options = form.btnReset->isEnabled() || form.btnInvert->isEnabled();
  form.cuttingModeLbl->setEnabled(options);
  form.cuttingModeLine->setEnabled(options);
  panel->repaint();
}

void TfrmMainForm::DisableSculptingActions() {
  TSculptingWidget* panel = GetSculptingWidget();
  if (!panel) return;
  Ui_sculptingWidgetUI& form = panel->Form();
  for (QWidget* w : {static_cast<QWidget*>(form.btnInvert), static_cast<QWidget*>(form.cuttingModeLbl),
                     static_cast<QWidget*>(form.cuttingModeLine), static_cast<QWidget*>(form.deselectLbl),
                     static_cast<QWidget*>(form.deselectLine), static_cast<QWidget*>(form.btnSculpt),
                     static_cast<QWidget*>(form.btnReset)})
    w->setEnabled(false);
}

void TfrmMainForm::ResetPresenterCursors() {
  if (!tLayoutManager) return;
  for (TPresenterWindow* window : tLayoutManager->presenterWindows)
    if (window) window->unsetCursor();
}

void TfrmMainForm::cancelSculpting() {
  // A painted scan selection goes with the outline: "Deselect" means it in every step.
  if (TPolyObjectVTK* target = GetSculptTarget()) {
    if (target->CountSculptLabels(1) > 0 || GetLayoutType() == kLayoutCutScan) CancelObjectSculpting();
  }
  CancelSculpting();
  if (ui && ui->sculptingBtn) ui->sculptingBtn->setChecked(GetSculptingWidget() != nullptr);
  if (ui && ui->btnAdditionalSculpting) ui->btnAdditionalSculpting->setChecked(false);
  DisableSculptingActions();
  ResetPresenterCursors();
}

void TfrmMainForm::finishSculpting() {
  GlobalLog("finishSculpting() START");
  TSculptingWidget* panel = GetSculptingWidget();
  if (!panel) {
    FinishSculpting();
    GlobalLog("finishSculpting() END");
    return;
  }
  QPointer<TPolygon> polygon = SculptingPolygon(tItem2DCollection.get());
  const bool outline = polygon && !qobject_cast<TBrushPoly*>(polygon.data());
  // An outline without area cuts nothing: it stays, so the user can add points or deselect it.
  if (outline && panel->IsPointMode() && !TPolygon::EnclosesArea(polygon->GetScreenPolygon()) &&
      polygon->GetPointCount() < 3) {
    TooFewPointsMessage();
    GlobalLog("finishSculpting() END: outline of fewer than three points");
    return;
  }

  if (panel->IsObjectCutting()) {
    const std::vector<TImplant*> scans = VisibleScans(tItem3DCollection.get());
    if (scans.empty()) {
      NoScanMessage();
      CancelSculpting();
    } else if (panel->IsPointMode() && polygon) {
      polygon->FinishDrawing();
      if (polygon && tItem3DCollection)
        tItem3DCollection->CutObjectsWithSculptingPolygon(polygon->GetScreenPolygon());
      if (polygon) tItem2DCollection->DeleteItemByPointer(polygon);
      tItem2DCollection->ClearMode();
      CloseSculptingPage();
      RefreshVisibleWindows();
    } else {
      const BusyCursor busy;
      // Each scan with a painted part loses it in a step of its own, and the cut mesh becomes
      // the scan's mesh file.
      bool cut = false;
      for (TImplant* scan : scans) {
        TImplantVTK* mesh = scan->GetImplantMesh();
        if (!mesh || mesh->CountSculptLabels(1) <= 0) continue;
        const int undo = StartUndoOperation(scan, tr("Cut Scan"), 0);
        mesh->FinishSculpting();
        mesh->ResetSculptLabels();
        if (tItem3DCollection) tItem3DCollection->SaveCutScan(scan);
        EndUndoOperation(undo, 0);
        cut = true;
      }
      SetSculptTarget(nullptr);
      if (cut) {
        OnChangeItemCount(0);
        if (TRenderWindow* window = GetRenderWindow()) window->RenderProgressive();
      }
    }
  } else if (polygon) {
    TRawData* volume = rawData_.get();
    if (volume) volume->SetSculptObject(nullptr);
    std::unique_ptr<TMeshSculptSurface> surface;
    if (panel->IsSculptWithObject()) {
      const std::vector<TImplant*> scans = VisibleScans(tItem3DCollection.get());
      if (scans.empty()) {
        NoScanMessage();
        return;
      }
      if (tItem3DCollection) tItem3DCollection->DeleteItem(kSculptObjectName, 1);
      TPolyObjectVTK* cutter = nullptr;
      if (vtkSmartPointer<vtkPolyData> joined = JoinPlacedScans(scans))
        cutter = AddPolyDataObject(joined, kSculptObjectName, QColor(Qt::white), nullptr, QString(), false);
      // Without the cutter the rays would run through the whole volume and take more than was
      // asked: nothing is cut and the selection stays (a full collection has said so already).
      if (!cutter) {
        if (!tItem3DCollection || !tItem3DCollection->IsFull())
          vl::ShowOkMessage(vl::MessageKind::Warning, tr("Warning"),
                            tr("The visible scans give no surface to cut with: nothing was cut."));
        GlobalLog("finishSculpting() END: no cutting surface");
        return;
      }
      if (volume) {
        surface = std::make_unique<TMeshSculptSurface>(cutter, GetRenderWindow());
        volume->SetSculptObject(surface.get());
      }
    }
    if (polygon) polygon->CutVolume();
    if (volume) volume->SetSculptObject(nullptr);
    surface.reset();
    if (tItem3DCollection) tItem3DCollection->DeleteItem(kSculptObjectName, 1);
    if (polygon) tItem2DCollection->DeleteItemByPointer(polygon);
    tItem2DCollection->ClearMode();
    CloseSculptingPage();
    RefreshVisibleWindows();
  }
  DisableSculptingActions();
  GlobalLog("finishSculpting() END");
}

void TfrmMainForm::finishSculptingWithObject() {
  if (!tItem3DCollection || !rawData_) return;
  TImplant* object = nullptr;
  for (int i = 0; i < tItem3DCollection->GetCount() && !object; ++i) {
    TObject3D* item = tItem3DCollection->GetItem(i);
    if (item && !item->IsDeleted() && item->IsSelected() && item->GetSubType() == _MESH_OBJECT)
      object = qobject_cast<TImplant*>(item);
  }
  TImplantVTK* mesh = object ? object->GetImplantMesh() : nullptr;
  vtkActor* actor = mesh ? mesh->GetActor() : nullptr;
  if (!actor) return;
  double bounds[6];
  actor->GetBounds(bounds);
  const BusyCursor busy;
  const int undo = StartUndoOperation(rawData_.get(), tr("Sculpting"), 0);
  rawData_->CutOutsideBox(bounds);
  RefreshVolumeViews(0);
  EndUndoOperation(undo, 0);
}
