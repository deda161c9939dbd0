// TfrmMainForm: the stack of hidden objects, shown again as undo steps, and the undo of the 3D
// view's object drags.

#include "TfrmMainForm.h"

#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TObject3D.h"
#include "TPresenter3D.h"
#include "TWidget3D.h"

namespace {

// UndoLastObjectStep refreshes the views itself after the check.
constexpr int kCollisionNoRedraw = 1;

// Shows the hidden part again (the parts as the 3D view's hide command numbers them).
void ShowPart(TUndoObject* object, int part) {
  // Either cast may give null: the body needs a TObject3D, the other parts an implant, and a part
  // the object cannot have is ignored.
  auto* item = qobject_cast<TObject3D*>(object);
  auto* implant = qobject_cast<TImplant*>(object);
  switch (part) {
    case TImplant::kPickBody:
      if (item) item->SetVisible(1);
      break;
    case TImplant::kPickCenterline:
      if (implant) implant->SetCenterlineVisible(1);
      break;
    case TImplant::kPickAbutment:
      if (implant) implant->SetAbutmentVisible(1);
      break;
    case TImplant::kPickScanAbutment:
      if (implant) implant->SetScanAbutmentVisible(1);
      break;
    case TImplant::kPickSleeve:
      if (implant) implant->UpdateSleeve(1, 1);
      break;
    case TImplant::kPickHealingCap:
      if (implant) implant->SetHealingCapVisible(1);
      break;
    default:
      break;
  }
}

}  // namespace

// Puts the newest entry at the front. The text is also the key by which ShowLastHiddenObject picks
// the branch, so it must be the same translated string; objectCreated carries the part number
// here.
void TfrmMainForm::HideObject(TUndoObject* object, const QString& text, int subObject) {
  auto record = std::make_unique<TUndoRecord>();
  record->object = object;
  record->text = text;
  record->objectCreated = subObject;
  hiddenObjects.insert(hiddenObjects.begin(), std::move(record));
}

// Takes the newest entry off the stack and shows its part as a new undo step. The entry is used up
// even when 0 is returned, for instance when the volume is already visible.
int TfrmMainForm::ShowLastHiddenObject() {
  if (hiddenObjects.empty()) return 0;
  const std::unique_ptr<TUndoRecord> record = std::move(hiddenObjects.front());
  hiddenObjects.erase(hiddenObjects.begin());

  int step = -1;
  if (record->text == tr("Hide Object")) {
    // Opened before the part is shown, so that the start snapshot holds the hidden state and Undo
    // hides it again.
    step = StartUndoOperation(record->object, tr("Show Object"), 0);
    ShowPart(record->object, record->objectCreated);
  } else if (record->text == tr("Hide DICOM Image")) {
    if (!presenter3D_ || presenter3D_->IsVolumeVisible()) return 0;
    step = StartUndoOperation(presenter3D_, tr("Show DICOM Image"), 0);
    presenter3D_->SetVolumeVisible(1);
  } else if (record->text == tr("Hide Scout Image")) {
    if (!presenter3D_ || presenter3D_->GetScoutMode() != 0) return 0;
    step = StartUndoOperation(presenter3D_, tr("Show Scout Image"), 0);
    if (view3D_) {
      view3D_->SetScoutMode(2);
    } else {
      ApplyScoutMode(presenter3D_, 2);
    }
  } else {
    return 0;
  }
  EndUndoOperation(step, 0);
  if (presenter3D_) presenter3D_->RenderProgressive();
  return 1;
}

// Undoes the last drag only if the newest applied step still belongs to the dragged object. The
// mark is cleared first, so a second call without a new drag returns false.
bool TfrmMainForm::UndoLastObjectStep() {
  QObject* step = objectStep3D_.data();
  objectStep3D_.clear();
  if (!step || undoIndex < 0 || undoIndex >= UndoCount() ||
      undoList[static_cast<size_t>(undoIndex)]->object != step) {
    return false;
  }
  // Undo's result only tells whether steps remain, so success is read from the index having moved.
  // It also stays put when the CAD module took the undo.
  const int before = undoIndex;
  Undo();
  if (undoIndex == before) return false;
  if (auto* object = qobject_cast<TImplant*>(step)) {
    if (tItem3DCollection) tItem3DCollection->CheckCollisions(object, kCollisionNoRedraw);
    // The handles are placed again only for the selected implant, since the restore may have moved
    // it.
    if (view3D_ && view3D_->GetSelectedImplant() == object) view3D_->ShowImplantHandles(object);
  }
  RefreshVisibleWindows();
  if (presenter3D_) presenter3D_->RenderHighQuality();
  return true;
}
