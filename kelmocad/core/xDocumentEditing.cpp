// The document's structural changes, each through its undo record (xDocumentUndo.h).
#include "xDocument.h"

#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xDocumentUndo.h"
#include "xReconstruction.h"
#include "xUndoManager.h"
#include "xUndoStack.h"
#include "xVisualObject.h"

#include <QCoreApplication>

#include <algorithm>
#include <string>

namespace {

// The literal is looked up in the translation context "xDocument" when the change is made, so
// group names follow the translator installed then.
std::string Tr(const char* text) { return QCoreApplication::translate("xDocument", text).toStdString(); }

// Without an undo manager this is false. Callers then take themselves for the opener, which does
// no harm because BeginGroup and EndGroup do nothing in that case.
bool GroupOpen() {
  xUndoManager* undo = GetUndoManager();
  return undo && undo->IsGroupOpen();
}

void BeginGroup(const char* text) {
  if (xUndoManager* undo = GetUndoManager()) undo->BeginGroup(Tr(text), xUndoStack::kRefreshUpdate);
}

void EndGroup() {
  if (xUndoManager* undo = GetUndoManager()) undo->EndGroup();
}

// Into the open group; without undo history the change stays and the record goes.
void AddToGroup(xDocument* owner, xUndoData* record) {
  if (xUndoManager* undo = GetUndoManager())
    undo->AddUndo(owner, record, false);
  else
    delete record;
}

// The undo pattern of the simple changes: the record made the change already; it goes into the
// open group, into a group of its own, or (without undo) away.
void File(xDocument* owner, xUndoData* record, bool undo, const char* text) {
  xUndoManager* manager = GetUndoManager();
  if (!undo || !manager) {
    // Deleting the record does not take the change back; the objects, reconstructions or selection
    // stay as its constructor left them.
    delete record;
  } else if (manager->IsGroupOpen()) {
    // `text` goes unused here: the open group keeps the name it was begun with.
    manager->AddUndo(owner, record, false);
  } else {
    manager->AddUndoGroup(owner, record, Tr(text), xUndoStack::kRefreshUpdate);
  }
}

void UpdateViews() {
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

// Works on a copy, so the document's own selection stays as it is until a selection record
// replaces it. Every occurrence of the item goes and the order of the rest is kept.
template <class T>
std::vector<T*> Without(std::vector<T*> list, const T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
  return list;
}

// Both lists hold the same items, in any order.  Checked both ways: with a repeat, {A, A} and
// {A, B} have the same size and A is in both, yet they are different selections.
template <class T>
bool SameMembers(const std::vector<T*>& a, const std::vector<T*>& b) {
  const auto within = [](const std::vector<T*>& from, const std::vector<T*>& in) {
    return std::all_of(from.begin(), from.end(), [&](T* item) { return std::find(in.begin(), in.end(), item) != in.end(); });
  };
  return a.size() == b.size() && within(a, b) && within(b, a);
}

}  // namespace

void xDocument::AddObject(std::shared_ptr<xVisualObject> object, bool undo) {
  if (!object) return;
  File(this, new xDocumentAddVisualObjectUndo(this, std::move(object)), undo, "Add Object");
}

void xDocument::DeleteObject(xVisualObject* object, bool undo) {
  // The list may hold null entries, and a null `object` would match one of them; the null test
  // below rules that out.
  const auto it = std::find_if(objects.begin(), objects.end(), [&](const auto& held) { return held.get() == object; });
  if (!object || it == objects.end()) return;
  // The remaining selection is worked out first, and `it` is not used again after the record is
  // built, since building the record takes the object out of the list.
  const ObjectSelection remaining = Without(selection, object);
  auto* record = new xDocumentDeleteVisualObjectUndo(this, *it);
  if (!undo || !GetUndoManager()) {
    // The selection drops its raw pointer while the record, which was given the shared pointer,
    // still exists; only then is the record deleted.
    SetSelection(remaining, nullptr, false);
    delete record;
    return;
  }
  // Only the call that opened the group closes it. Called from DeleteReconstruction, this finds a
  // group open and adds its records there, so one undo step covers them all.
  const bool opened = !GroupOpen();
  if (opened) BeginGroup("Delete Object");
  AddToGroup(this, record);
  SetSelection(remaining, nullptr, true);
  if (opened) EndGroup();
}

bool xDocument::RemoveObjectAt(int index) {
  if (index < 0 || index >= int(objects.size())) return false;
  // A shared pointer of its own, not a reference into the list: the entry disappears when the
  // record is built, and `object` must outlast that even when no undo manager keeps the record.
  const std::shared_ptr<xVisualObject> object = objects[size_t(index)];
  BeginGroup("Remove Object");
  const ObjectSelection remaining = Without(selection, object.get());
  AddToGroup(this, new xDocumentDeleteVisualObjectUndo(this, object));
  SetSelection(remaining, nullptr, true);
  EndGroup();
  UpdateViews();
  return true;
}

void xDocument::RemoveObjects(const std::vector<xVisualObject*>& list) {
  // The objects are collected before any is removed, because each removal changes the list being
  // searched. With A in the document and X not, {A, A, null, X} gives just {A}.
  std::vector<std::shared_ptr<xVisualObject>> found;
  for (xVisualObject* object : list) {
    const auto it = std::find_if(objects.begin(), objects.end(), [&](const auto& held) { return held.get() == object; });
    // A repeated object is removed once.
    if (object && it != objects.end() && std::find(found.begin(), found.end(), *it) == found.end())
      found.push_back(*it);
  }
  if (found.empty()) return;
  const bool opened = !GroupOpen();
  if (opened) BeginGroup("Remove Object");
  ObjectSelection remaining = selection;
  for (const auto& object : found) {
    AddToGroup(this, new xDocumentDeleteVisualObjectUndo(this, object));
    // The selection shrinks step by step but is set once after the loop, so the group gets at most
    // one selection record however many objects go.
    remaining = Without(remaining, object.get());
  }
  SetSelection(remaining, nullptr, true);
  if (opened) EndGroup();
  UpdateViews();
}

int xDocument::DuplicateObject(int index) {
  if (index < 0 || index >= int(objects.size()) || !objects[size_t(index)]) return -1;
  std::shared_ptr<xVisualObject> copy = objects[size_t(index)]->Duplicate();
  if (!copy) return -1;
  BeginGroup("Duplicate Object");
  // The id is set before the copy enters the list. With ids 1 and 4 present and 6 issued last, the
  // copy gets 7.
  copy->SetId(NextObjectId());
  AddObject(copy, true);
  // AddObject received its own shared pointer, so `copy` is still valid here.
  SetSelection(ObjectSelection{copy.get()}, nullptr, true);
  EndGroup();
  UpdateViews();
  // AddObject appends, so the last entry is the copy.
  return objects.back()->GetId();
}

xReconstruction* xDocument::AddReconstruction(std::unique_ptr<xReconstruction> reconstruction) {
  if (!reconstruction) return nullptr;
  // The raw pointer is taken before the move empties `reconstruction`; it is what the caller gets
  // back.
  xReconstruction* added = reconstruction.get();
  auto* record = new xDocumentAddReconstructionUndo(this, std::move(reconstruction));
  xUndoManager* manager = GetUndoManager();
  if (!manager) {
    // The record handed the reconstruction to the document already; it frees nothing.
    delete record;
  } else if (manager->IsGroupOpen()) {
    manager->AddUndo(this, record, false);
  } else {
    manager->AddUndoGroup(this, record, Tr("Add Reconstruction"), xUndoStack::kRefreshUpdate);
  }
  return added;
}

void xDocument::DeleteReconstruction(xReconstruction* reconstruction) {
  const auto it = std::find_if(reconstructions.begin(), reconstructions.end(),
                               [&](const auto& held) { return held.get() == reconstruction; });
  if (!reconstruction || it == reconstructions.end()) return;
  BeginGroup("Delete Reconstruction");
  const ReconstructionSelection remaining = Without(reconstructionSelection, reconstruction);
  // The groups are copied while the reconstruction is still in the document; the loop below runs
  // after the record has taken it out.
  const xObjectsGroup::Entries groups = reconstruction->GetObjectGroups();
  AddToGroup(this, new xDocumentDeleteReconstructionUndo(this, size_t(it - reconstructions.begin())));
  for (const auto& group : groups)
    for (const auto& held : group.objects) DeleteObject(held.first, true);
  // The objects' deletions adjust only the object selection; the reconstruction selection is
  // separate and is replaced here, inside the same group.
  SetReconstructionSelection(remaining, nullptr, true);
  EndGroup();
  UpdateViews();
}

void xDocument::SetSelection(const ObjectSelection& value, IxObjectsChangeEvent* sender, bool undo) {
  // Deleting an object that was not selected ends here too, so no empty selection step reaches the
  // history.
  if (SameMembers(value, selection)) return;
  File(this, new xDocumentSetSelectionUndo(this, value, sender), undo, "Selection");
}

void xDocument::SetReconstructionSelection(const ReconstructionSelection& value,
                                           IxReconstructionsChangeEvent* sender, bool undo) {
  // Order does not count: with {R1, R2} selected, asking for {R2, R1} leaves R1 first, and the
  // first entry is the one GetActiveReconstructionOfKind looks at.
  if (SameMembers(value, reconstructionSelection)) return;
  File(this, new xDocumentSetReconstructionsSelectionUndo(this, value, sender), undo, "Reconstruction Selection");
}
