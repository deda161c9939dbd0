// TfrmMainForm: the undo brackets around every edit of a planning object, Undo and Redo, and the
// undo and redo buttons.

#include "TfrmMainForm.h"

#include "ErrorReporting.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TPresenter3D.h"
#include "TSimpleLogger.h"
#include "TUndoObject.h"

#include <QAbstractButton>

#include <algorithm>

namespace {

// The collision check of a restored implant without a redraw of its own (the views follow).
constexpr int kCollisionNoRedraw = 1;

}  // namespace

// ---- the destruction of undo objects -------------------------------------------------------------

TfrmMainForm::UndoHandlerGuard::UndoHandlerGuard(TfrmMainForm* form)
    : previous(TUndoObject::SetUndoInformationHandler(
          [form](TUndoObject* object) { form->UpdateUndoInformation(object); })) {}

// Hands back the handler that was in place when the guard was built, so the lambda holding the
// form pointer is not called once the guard is gone. Nested guards must end in reverse order, or
// an older handler would replace a newer one.
TfrmMainForm::UndoHandlerGuard::~UndoHandlerGuard() {
  TUndoObject::SetUndoInformationHandler(std::move(previous));
}

// ---- brackets ----------------------------------------------------------------------------------

int TfrmMainForm::StartUndoOperation(TUndoObject* object, const QString& text, int objectCreated) {
  // Opens a step by saving the object as it is now, so this must run before the edit. The index
  // returned is a position in undoList for the matching EndUndoOperation, and it holds only while
  // no earlier entry is removed.
  ++undoStepsOpened_;
  auto record = std::make_unique<TUndoRecord>();
  record->object = object;
  record->text = text;
  record->objectCreated = objectCreated;
  if (object) {
    record->startSnapshot = object->SaveUndoState(objectCreated);
    // The stamp is kept beside the slot so that RestoreUndoSnapshot can tell whether the slot
    // still holds this step's state.
    record->startStamp = object->GetUndoStamp(record->startSnapshot);
  }
  // The oldest steps go until there is room for this one.
  while (static_cast<int>(undoList.size()) >= kUndoListLimit) {
    undoList.erase(undoList.begin());
    // The index follows its entry down one place; the clamp covers a full list whose steps are all
    // undone, where it is already -1.
    undoIndex = std::max(-1, undoIndex - 1);
  }
  // A new step discards what could be redone.
  while (!undoList.empty() && undoIndex < static_cast<int>(undoList.size()) - 1) {
    // With five steps and undoIndex 2, entries 4 and 3 go and the new step becomes entry 3.
    undoList.pop_back();
  }
  undoList.push_back(std::move(record));
  undoIndex = static_cast<int>(undoList.size()) - 1;
  UpdateUndoInformation(nullptr);
  if (objectCreated) OnChangeItemCount(0);
  return undoIndex;
}

// Closes a step after the edit by saving the state that Redo will restore. Returns 1 on success,
// and 0 for a bad index or a step already closed.
int TfrmMainForm::EndUndoOperation(int index, int objectCreated) {
  if (index < 0 || index >= static_cast<int>(undoList.size())) {
    CatchException(tr("Wrong EndUndoOperation index!"));
    return 0;
  }
  TUndoRecord& record = *undoList[static_cast<size_t>(index)];
  // A step without an object never gets an end snapshot, so the closed flag is what catches a
  // second call for it.
  if (record.endSnapshot != -1 || record.closed) {
    GlobalLog("EndUndoOperation already called for this index!");
    return 0;
  }
  record.closed = true;
  if (record.object) {
    record.endSnapshot = record.object->SaveUndoState(objectCreated);
    record.endStamp = record.object->GetUndoStamp(record.endSnapshot);
  }
  ++undoStepsClosed_;
  if (objectCreated) {
    // An object may turn out to be created only during the edit; a zero here keeps what
    // StartUndoOperation recorded.
    record.objectCreated = objectCreated;
    OnChangeItemCount(0);
  }
  return 1;
}

// ---- undo and redo -----------------------------------------------------------------------------

bool TfrmMainForm::RestoreUndoSnapshot(const TUndoRecord& record, int slot, quint64 stamp) {
  // Shared by Undo and Redo, which differ only in the slot and stamp they pass. False means that
  // the caller must leave undoIndex where it is.
  TUndoObject* object = record.object;
  if (!object || slot < 0) return false;
  // A slot saved into again since this step holds another step's state.
  if (object->GetUndoStamp(slot) != stamp) {
    GlobalLog("Undo snapshot of \"" + record.text + "\" was overwritten");
    return false;
  }
  // Read before the restore, which can change the deleted state; the comparison below needs the
  // old value.
  const int wasDeleted = object->IsDeleted();
  if (object->RestoreUndoState(slot) != 1) return false;
  // A step that brought an object back or took it away changes the object lists too.
  if (record.objectCreated || wasDeleted != object->IsDeleted()) OnChangeItemCount(0);
  if (auto* implant = qobject_cast<TImplant*>(object)) {
    if (!implant->IsDeleted() && tItem3DCollection) {
      tItem3DCollection->CheckCollisions(implant, kCollisionNoRedraw);
    }
  }
  RefreshVisibleWindows();
  if (presenter3D_) presenter3D_->RequestRender(1);
  return true;
}

// undoIndex is the last step still applied, -1 when there is none. With three steps and undoIndex
// 2, this restores the start of step 2 and leaves undoIndex at 1. The result tells whether planner
// steps remain to undo, not whether this undo worked.
int TfrmMainForm::Undo() {
  if (CadUndoActive()) {
    CadUndo();
    return undoIndex >= 0 ? 1 : 0;
  }
  if (!undoList.empty() && undoIndex >= 0 && undoIndex < static_cast<int>(undoList.size())) {
    const TUndoRecord& record = *undoList[static_cast<size_t>(undoIndex)];
    if (RestoreUndoSnapshot(record, record.startSnapshot, record.startStamp)) {
      // Moves only after a successful restore, so a failed step stays the current one.
      --undoIndex;
    } else {
      CatchException(tr("Wrong Undo index!"));
    }
  }
  UpdateUndoInformation(nullptr);
  return undoIndex >= 0 ? 1 : 0;
}

// Steps forward to the entry after undoIndex and restores its end state. A step still open has end
// slot -1, so its restore fails and the index stays.
void TfrmMainForm::Redo() {
  if (CadUndoActive()) {
    CadRedo();
    return;
  }
  const int next = undoIndex + 1;
  if (next >= 0 && next < static_cast<int>(undoList.size())) {
    const TUndoRecord& record = *undoList[static_cast<size_t>(next)];
    if (RestoreUndoSnapshot(record, record.endSnapshot, record.endStamp)) {
      undoIndex = next;
    } else {
      CatchException(tr("Wrong Redo index!"));
    }
  }
  UpdateUndoInformation(nullptr);
}

// Forgets the undo and redo steps; the stack of hidden objects is kept.
void TfrmMainForm::ClearUndoStack() {
  undoList.clear();
  undoIndex = -1;
  UpdateUndoInformation(nullptr);
}

QString TfrmMainForm::UndoText(int index) const {
  if (index < 0 || index >= static_cast<int>(undoList.size())) return QString();
  return undoList[static_cast<size_t>(index)]->text;
}

void TfrmMainForm::undoBtnClicked() { Undo(); }

void TfrmMainForm::redoBtnClicked() { Redo(); }

// ---- the buttons and destroyed objects ---------------------------------------------------------

void TfrmMainForm::DropUndoRecordsOf(TUndoObject* object) {
  // Runs from the back so that an erase does not shift entries still to be visited.
  for (int i = static_cast<int>(undoList.size()) - 1; i >= 0; --i) {
    if (undoList[static_cast<size_t>(i)]->object != object) continue;
    undoList.erase(undoList.begin() + i);
    // With undoIndex 3 and the object in entries 1 and 3, the index goes to 2 and then 1, which is
    // where the former entry 2 now lies.
    if (undoIndex >= i) --undoIndex;
  }
  // Hidden entries hold the same plain pointer, so they must go too before ShowLastHiddenObject
  // can reach a destroyed object.
  hiddenObjects.erase(std::remove_if(hiddenObjects.begin(), hiddenObjects.end(),
                                     [object](const std::unique_ptr<TUndoRecord>& record) {
                                       return record->object == object;
                                     }),
                      hiddenObjects.end());
}

// Null when the form has no button of that name; callers check for it.
QAbstractButton* TfrmMainForm::UndoButton(const char* name) const {
  return findChild<QAbstractButton*>(QString::fromLatin1(name));
}

// Called with an object by the undo handler to drop its entries, and with null after each change
// of the list to refresh the buttons alone.
void TfrmMainForm::UpdateUndoInformation(TUndoObject* object) {
  // Entries never outlive their object, whoever undoes at the moment.
  if (object) DropUndoRecordsOf(object);
  // The buttons of the form call Undo and Redo from the first refresh that finds them on.
  for (const char* name : {"undoBtn", "redoBtn"}) {
    if (QAbstractButton* button = UndoButton(name)) {
      const bool undo = name[0] == 'u';
      // This runs at every refresh; without the unique connection one click would undo several
      // steps.
      connect(button, &QAbstractButton::clicked, this,
              undo ? &TfrmMainForm::undoBtnClicked : &TfrmMainForm::redoBtnClicked,
              Qt::UniqueConnection);
    }
  }
  if (CadUndoActive()) {
    ShowCadUndoState();
    return;
  }
  const int count = static_cast<int>(undoList.size());
  if (QAbstractButton* undo = UndoButton("undoBtn")) {
    if (undoIndex < 0 || undoIndex >= count) {
      undo->setToolTip(tr("Nothing to Undo"));
      undo->setEnabled(false);
    } else {
      undo->setEnabled(true);
      undo->raise();
      undo->setToolTip(tr("Undo") + " " + undoList[static_cast<size_t>(undoIndex)]->text);
    }
  }
  if (QAbstractButton* redo = UndoButton("redoBtn")) {
    // The step to redo lies just above undoIndex, so with everything undone (-1) it is entry 0.
    const int next = undoIndex + 1;
    if (next >= 0 && next < count) {
      redo->setEnabled(true);
      redo->raise();
      redo->setToolTip(tr("Redo") + " " + undoList[static_cast<size_t>(next)]->text);
    } else {
      redo->setToolTip(tr("Nothing to Redo"));
      redo->setEnabled(false);
    }
  }
}
