/*
 * Owns the records of one undo group in a list, each beside its owner. Undo walks the list
 * backwards and Redo forwards, so each record meets the state its change left or started from.
 * Owners are only compared by address, never called.
 */
#include "xUndoStack.h"

#include "xUndoData.h"

#include <utility>

xUndoStack::xUndoStack(std::string name_, int refresh_) : name(std::move(name_)), refresh(refresh_) {}

xUndoStack::~xUndoStack() {
  // Newest first, the way the changes would be taken back.
  while (!entries.empty()) entries.pop_back();
}

void xUndoStack::Add(xUndo* owner, xUndoData* record) {
  if (record) entries.push_back({owner, std::unique_ptr<xUndoData>(record)});
}

// A record put in front is undone last and redone first.
void xUndoStack::AddFront(xUndo* owner, xUndoData* record) {
  if (record) entries.push_front({owner, std::unique_ptr<xUndoData>(record)});
}

bool xUndoStack::ContainsOwner(const xUndo* owner) const {
  for (const Entry& entry : entries)
    if (entry.owner == owner) return true;
  return false;
}

void xUndoStack::Undo() {
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) it->record->Undo();
}

void xUndoStack::Redo() {
  for (Entry& entry : entries) entry.record->Redo();
}

void xUndoStack::RemoveOwner(const xUndo* owner) {
  entries.remove_if([owner](const Entry& entry) { return entry.owner == owner; });
}

void xUndoStack::RemoveRecord(xUndoData* record, bool undoFirst) {
  std::unique_ptr<xUndoData> doomed;
  for (auto it = entries.begin(); it != entries.end();) {
    if (it->record.get() != record) {
      ++it;
      continue;
    }
    // Runs once per entry, so a record standing in two entries is undone twice.
    if (undoFirst) it->record->Undo();
    // The same record may stand in several entries: it is deleted once, after the walk.
    xUndoData* held = it->record.release();
    // Resetting `doomed` to the pointer it already holds would delete the record and leave a
    // dangling pointer to be deleted again.
    if (doomed.get() != held) doomed.reset(held);
    it = entries.erase(it);
  }
}

xUndoData* xUndoStack::TakeLastRecord() {
  if (entries.empty()) return nullptr;
  // Released before the entry is popped, which would otherwise delete the record being handed out.
  xUndoData* record = entries.back().record.release();
  entries.pop_back();
  return record;
}

bool xUndoStack::ChangesDocument() const {
  for (const Entry& entry : entries)
    if (entry.record->ChangesDocument()) return true;
  return false;
}

long long xUndoStack::GetCost() const {
  long long total = 0;
  for (const Entry& entry : entries) total += entry.record->GetCost();
  return total;
}

xUndoData* xUndoStack::GetRecord(int index) const {
  if (index < 0 || index >= GetRecordCount()) return nullptr;
  auto it = entries.begin();
  std::advance(it, index);
  return it->record.get();
}
