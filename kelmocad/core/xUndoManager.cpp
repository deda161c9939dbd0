/*
 * Records changes as groups and moves a cursor through them for undo and redo. A change goes
 * through BeginGroup, AddUndo and EndGroup in this order; closing the group puts the cursor behind
 * it, and until then Undo and Redo refuse. `busy` is set while groups are destroyed, so that a
 * removal request arriving from a record's destruction returns at once instead of altering the
 * vector in mid-change.
 */
#include "xUndoManager.h"

#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xUndoData.h"
#include "xUndoStack.h"
#include "xWidget.h"

#include <algorithm>

xUndoManager::xUndoManager() { FireUndoChange(); }

xUndoManager::~xUndoManager() {
  // Stays set for good: removal requests that arrive during destruction must not touch the groups.
  busy = true;
  groups.clear();
  FireUndoChange();
}

const xUndo* xUndoManager::ActiveToolOwner() {
  xInputMode* mode = GetInputMode();
  xWidget* widget = mode ? mode->GetActiveWidget() : nullptr;
  return widget ? widget->GetUndoOwner() : nullptr;
}

const xUndoStack* xUndoManager::GetGroup(int index) const {
  return index >= 0 && index < int(groups.size()) ? groups[size_t(index)].get() : nullptr;
}

void xUndoManager::FireUndoChange() {
  if (xInputMode* mode = GetInputMode()) mode->FireUndoChange(this);
}

void xUndoManager::TrimOneGroup() {
  size_t victim = 0;
  const xUndo* owner = ActiveToolOwner();
  // The active tool's first group stays while the tool runs.
  if (owner && groups.size() > 1 && groups[0]->ContainsOwner(owner)) victim = 1;
  groups.erase(groups.begin() + long(victim));
}

void xUndoManager::BeginGroup(const std::string& name, int refresh) {
  busy = true;
  // Everything from the cursor on goes, which includes a group that is still open.
  if (cursor < int(groups.size())) groups.erase(groups.begin() + cursor, groups.end());
  for (;;) {
    long long total = 0;
    for (const auto& group : groups) total += group->GetCost();
    const int count = int(groups.size());
    // With the default budget, three groups costing 1200000 lose one and the loop stops at two,
    // whatever these cost. The test for a positive total keeps a negative sum from turning into a
    // huge unsigned number.
    if (total > 0 && static_cast<unsigned long long>(total) > memoryBudget && count > minGroups)
      TrimOneGroup();
    else if (count > maxGroups + 1)
      TrimOneGroup();
    else
      break;
  }
  busy = false;
  groups.push_back(std::make_unique<xUndoStack>(name, refresh));
  cursor = int(groups.size()) - 1;
  groupOpen = true;
}

void xUndoManager::EndGroup() {
  if (!groupOpen) return;
  // An empty group reports no change, so it is not counted, though it stays in the history.
  if (cursor < int(groups.size()) && groups[size_t(cursor)]->ChangesDocument()) ++changeCount;
  cursor = std::min(cursor + 1, int(groups.size()));
  groupOpen = false;
  if (xInputMode* mode = GetInputMode()) mode->FireAddUndo(nullptr);
}

void xUndoManager::AddUndo(xUndo* owner, xUndoData* record, bool atFront) {
  // Takes ownership before the checks, so that a record refused by the early return is deleted and
  // not leaked.
  std::unique_ptr<xUndoData> held(record);
  if (!groupOpen || cursor >= int(groups.size()) || !record) return;
  xUndoStack& group = *groups[size_t(cursor)];
  if (atFront)
    group.AddFront(owner, held.release());
  else
    group.Add(owner, held.release());
}

void xUndoManager::AddUndoGroup(xUndo* owner, xUndoData* record, const std::string& name, int refresh) {
  BeginGroup(name, refresh);
  AddUndo(owner, record, false);
  EndGroup();
}

bool xUndoManager::ReopenLastGroup() {
  if (groupOpen || !CanUndo()) return false;
  // The cursor must point at the group again, since AddUndo, TakeLastRecord and EndGroup all work
  // on the group at the cursor. Closing it again counts another change.
  --cursor;
  groupOpen = true;
  return true;
}

void xUndoManager::DiscardOpenGroup() {
  if (!groupOpen) return;
  busy = true;
  if (cursor < int(groups.size())) groups.erase(groups.begin() + cursor);
  busy = false;
  cursor = int(groups.size());
  groupOpen = false;
}

xUndoData* xUndoManager::TakeLastRecord() {
  if (!groupOpen || cursor >= int(groups.size())) return nullptr;
  return groups[size_t(cursor)]->TakeLastRecord();
}

bool xUndoManager::CanUndo() const {
  if (groups.empty() || cursor <= 0) return false;
  const xUndo* owner = ActiveToolOwner();
  if (!owner) return true;
  // The first group with the tool's records is the barrier: if it is at index 3, cursor 4 allows
  // no undo and cursor 5 allows one. A tool without a group in the history gets no undo at all.
  for (int i = 0; i < int(groups.size()); ++i)
    if (groups[size_t(i)]->ContainsOwner(owner)) return cursor > i + 1;
  return false;
}

bool xUndoManager::CanRedo() const { return !groups.empty() && cursor < int(groups.size()); }

std::string xUndoManager::GetUndoText() const {
  return CanUndo() ? groups[size_t(cursor - 1)]->GetName() : std::string();
}

std::string xUndoManager::GetRedoText() const {
  return cursor < int(groups.size()) ? groups[size_t(cursor)]->GetName() : std::string();
}

void xUndoManager::RefreshAfter(const xUndoStack& group) const {
  const int refresh = group.GetRefresh();
  if (refresh != xUndoStack::kRefreshUpdate && refresh != xUndoStack::kRefreshRender) return;
  if (xDocumentState* state = GetDocumentState()) {
    if (refresh == xUndoStack::kRefreshUpdate)
      state->UpdateViewsAndNotifyScene();
    else
      state->RenderAndNotifyScene();
  }
  if (xInputMode* mode = GetInputMode()) mode->FireViewEnter(nullptr);
}

bool xUndoManager::Undo() {
  // An open group is still being filled: taking it back half made would lose its records.
  if (groupOpen || !CanUndo()) return false;
  --cursor;
  xUndoStack& group = *groups[size_t(cursor)];
  group.Undo();
  if (group.ChangesDocument()) ++changeCount;
  RefreshAfter(group);
  FireUndoChange();
  return true;
}

bool xUndoManager::Redo() {
  // CanRedo alone is not enough: an open group sits at the cursor and would pass for one to redo.
  if (groupOpen || !CanRedo()) return false;
  xUndoStack& group = *groups[size_t(cursor)];
  group.Redo();
  if (group.ChangesDocument()) ++changeCount;
  RefreshAfter(group);
  ++cursor;
  FireUndoChange();
  return true;
}

template <class F>
void xUndoManager::RemoveFromGroups(F&& removeFromGroup) {
  if (busy || groups.empty()) return;
  busy = true;
  for (auto& group : groups) removeFromGroup(*group);
  std::vector<std::unique_ptr<xUndoStack>> kept;
  int keptBeforeCursor = 0;
  for (int i = 0; i < int(groups.size()); ++i) {
    // The open group is kept even when emptied, because the cursor has to go on pointing at it.
    const bool openOne = groupOpen && i == cursor;
    if (groups[size_t(i)]->IsEmpty() && !openOne) continue;
    // The cursor becomes the number of surviving groups before it: with cursor 3 and group 1
    // emptied, it ends at 2.
    if (i < cursor) ++keptBeforeCursor;
    kept.push_back(std::move(groups[size_t(i)]));
  }
  // Emptied groups are deleted only now, outside the walk.
  groups.swap(kept);
  kept.clear();
  cursor = keptBeforeCursor;
  busy = false;
  FireUndoChange();
}

void xUndoManager::RemoveUndoOf(const xUndo* owner) {
  RemoveFromGroups([owner](xUndoStack& group) { group.RemoveOwner(owner); });
}

void xUndoManager::RemoveRecord(xUndoData* record, bool undoFirst) {
  RemoveFromGroups([record, undoFirst](xUndoStack& group) { group.RemoveRecord(record, undoFirst); });
}

void xUndoManager::Clear() {
  busy = true;
  groups.clear();
  busy = false;
  cursor = 0;
  groupOpen = false;
  FireUndoChange();
}
