// The main window's side of sculpting.  The tools "Sculpting" (an outline) and "Sculpting Brush"
// (a painted area) lay the picture of the 3D view over the 3D pane and let the 2D collection
// draw the sculpting item on it; the finish toolbar's "Finish" (or a middle click) cuts the
// volume under the item, and the scan and model meshes with it, and the picture goes again.
// "Cancel" (or taking the last point away) drops the item.

#include "TfrmMainForm.h"

#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TPolygon.h"
#include "TPresenterWindow3D.h"
#include "TSimpleLogger.h"
#include "TWidget2D.h"
#include "TVLButton.h"
#include "Ui_TfrmMainFormClass.h"

#include <QAction>
#include <QActionGroup>
#include <QPointer>
#include <QToolBar>

#include <utility>

namespace {

// The sculpting outline or brush (the brush is a sculpting polygon too).
TPolygon* SculptingItem(TItem2DCollection* items) {
  return items ? qobject_cast<TPolygon*>(items->FindItemOfType(_SCULPTING_POLYGON)) : nullptr;
}

bool IsSculptingMode(int mode) {
  return mode == TObject3DCollection::kModeSculptingPolygon ||
         mode == TObject3DCollection::kModeSculptingBrush;
}

// Sculpting is under way while a sculpting tool is checked (another tool may have taken the
// collection's mode meanwhile, and the picture still has to go), the collection is in a sculpting
// mode or a sculpting item exists.
bool SculptingUnderWay(const QAction* outline, const QAction* brush, TItem2DCollection* items) {
  if ((outline && outline->isChecked()) || (brush && brush->isChecked())) return true;
  return IsSculptingMode(items->GetMode()) || SculptingItem(items);
}

}  // namespace

void TfrmMainForm::BuildSculptingToolbar() {
  if (!pane3D_) return;
  sculptBar_ = addToolBar(tr("Sculpting"));
  sculptBar_->setObjectName("sculptToolbar");
  auto* tools = new QActionGroup(sculptBar_);
  tools->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  sculptAction_ = sculptBar_->addAction(tr("Sculpting"));
  brushAction_ = sculptBar_->addAction(tr("Sculpting Brush"));
  for (QAction* action : {sculptAction_, brushAction_}) {
    action->setCheckable(true);
    tools->addAction(action);
    const int mode = action == sculptAction_ ? TObject3DCollection::kModeSculptingPolygon
                                             : TObject3DCollection::kModeSculptingBrush;
    connect(action, &QAction::toggled, this, [this, action, mode](bool on) {
      if (sculptEnding_) return;
      if (!on) {
        // The other tool taking over starts anew on the same picture; released by the user, the
        // unfinished item goes.
        QAction* other = action == sculptAction_ ? brushAction_ : sculptAction_;
        if (other->isChecked()) return;
        if (IsSculptingMode(tItem2DCollection->GetMode()) || SculptingItem(tItem2DCollection.get()))
          CancelSculpting();
        return;
      }
      if (!StartSculpting(mode)) {
        const bool ending = std::exchange(sculptEnding_, true);
        action->setChecked(false);
        sculptEnding_ = ending;
      }
    });
  }
}

QAction* TfrmMainForm::GetSculptAction(const QString& text) const {
  for (QAction* action : {sculptAction_, brushAction_})
    if (action && action->text() == text) return action;
  return nullptr;
}

bool TfrmMainForm::IsSculpting() const {
  if (!pane3D_ || !pane3D_->HasOverlayWidget() || !tItem2DCollection) return false;
  return IsSculptingMode(tItem2DCollection->GetMode()) || SculptingItem(tItem2DCollection.get());
}

bool TfrmMainForm::StartSculpting(int mode) {
  if (!IsSculptingMode(mode) || !pane3D_ || !pane3D_->GetPresenter3D() || !rawData_) return false;
  // Another outline or brush of an earlier start goes; so do the measuring tools in progress.
  if (TPolygon* old = SculptingItem(tItem2DCollection.get())) tItem2DCollection->DeleteItemByPointer(old);
  for (QAction* action :
       {distanceAction_, angleAction_, areaAction_, spacerAction_, spacerAngleAction_, annotationAction_})
    if (action) action->setChecked(false);
  tItem2DCollection->ClearMode();

  pane3D_->ShowOverlayWidget();
  TWidget2D* picture = pane3D_->GetOverlayWidget();
  if (!picture) return false;
  // The picture is a 2D view of its own: the 2D items take its mouse and draw on it.
  picture->AddClient(tItem2DCollection.get());
  tItem2DCollection->SetMode(mode);
  pane3D_->ShowFinishToolbar(_POLYGON, true);
  picture->setFocus();
  GlobalLog(mode == TObject3DCollection::kModeSculptingBrush ? "startSculpting brush" : "startSculpting");
  return true;
}

void TfrmMainForm::EndSculpting() {
  if (tItem2DCollection && IsSculptingMode(tItem2DCollection->GetMode())) tItem2DCollection->ClearMode();
  if (pane3D_) {
    pane3D_->ShowFinishToolbar(0, false);
    pane3D_->HideOverlayWidget();
  }
  const bool ending = std::exchange(sculptEnding_, true);
  for (QAction* action : {sculptAction_, brushAction_})
    if (action) action->setChecked(false);
  sculptEnding_ = ending;
  // The implant panel's sculpting button goes up with the sculpting, finished or cancelled.
  if (ui && ui->btnAdditionalSculpting) ui->btnAdditionalSculpting->setChecked(false);
}

void TfrmMainForm::FinishSculpting() {
  QPointer<TPolygon> polygon = SculptingItem(tItem2DCollection.get());
  if (polygon) {
    GlobalLog("finishSculpting");
    // The volume's cut ("Sculpting") is one undo step; each model the outline cuts ("Cut Scan")
    // makes its own.
    polygon->CutVolume();
    if (polygon && tItem3DCollection)
      tItem3DCollection->CutObjectsWithSculptingPolygon(polygon->GetScreenPolygon());
    if (polygon) tItem2DCollection->DeleteItemByPointer(polygon);
    tItem2DCollection->ClearMode();
  }
  EndSculpting();
  RefreshVisibleWindows();
}

void TfrmMainForm::CancelSculpting() {
  TPolygon* polygon = SculptingItem(tItem2DCollection.get());
  if (polygon) tItem2DCollection->DeleteItemByPointer(polygon);
  tItem2DCollection->ClearMode();
  EndSculpting();
  RefreshVisibleWindows();
}

void TfrmMainForm::FinishPoly() {
  if (SculptingUnderWay(sculptAction_, brushAction_, tItem2DCollection.get())) {
    FinishSculpting();
    return;
  }
  // An area polygon being drawn in a slice: finished as a middle click would.
  TObject3D* item = tItem2DCollection->GetActiveItem();
  if (item && item->GetType() == _POLYGON && item->IsDrawing() && item->GetPointCount() >= 2)
    item->FinishDrawing();
  tItem2DCollection->ClearMode();
  if (areaAction_) areaAction_->setChecked(false);
}

void TfrmMainForm::CancelPoly() {
  if (SculptingUnderWay(sculptAction_, brushAction_, tItem2DCollection.get())) {
    CancelSculpting();
    return;
  }
  TObject3D* item = tItem2DCollection->GetActiveItem();
  if (item && item->GetType() == _POLYGON && item->IsDrawing()) tItem2DCollection->DeleteItemByPointer(item);
  tItem2DCollection->ClearMode();
  if (areaAction_) areaAction_->setChecked(false);
}
