#pragma once
// xUndoManager: the CAD module's one undo history: named groups (xUndoStack), oldest first, with a
// cursor.  Groups before the cursor can be undone, the group at the cursor is the first that can
// be redone; while a group is open the cursor points at it.  Opening a group drops the redo tail
// and trims the history: the oldest groups go while more than eleven remain or while their total
// cost exceeds the memory budget with more than two left.  While a tool widget is active, undo is
// limited to the steps after the tool's own first group, and that group is never trimmed.
//
// Events go through the input mode's undo-manager source (and the document's Qt twins).
//
// @warning GUI thread only.

#include "IxInputModeEvents.h"

#include <memory>
#include <string>
#include <vector>

class xUndo;
class xUndoData;
class xUndoStack;

class xUndoManager : public IxUndoManagerEvent {
 public:
  xUndoManager();
  ~xUndoManager() override;
  xUndoManager(const xUndoManager&) = delete;
  xUndoManager& operator=(const xUndoManager&) = delete;

  void BeginGroup(const std::string& name, int refresh);
  void EndGroup();
  bool IsGroupOpen() const { return groupOpen; }
  // Adds the record (owned from now on) to the open group; without an open group it is deleted.
  void AddUndo(xUndo* owner, xUndoData* record, bool atFront = false);
  void AddUndoGroup(xUndo* owner, xUndoData* record, const std::string& name, int refresh);
  bool ReopenLastGroup();
  void DiscardOpenGroup();
  xUndoData* TakeLastRecord();

  bool CanUndo() const;
  bool CanRedo() const;
  std::string GetUndoText() const;
  std::string GetRedoText() const;
  bool Undo();
  bool Redo();
  void RemoveUndoOf(const xUndo* owner);
  void RemoveRecord(xUndoData* record, bool undoFirst);
  void Clear();

  int GetGroupCount() const { return int(groups.size()); }
  // How often the history moved the document: groups closed with records in them, undone and
  // redone since the manager was made.  Clearing, trimming and removing records do not count:
  // they change the history, not the document; nor does a group whose records only mark it (a
  // tool's first group, made when the tool starts).
  unsigned long long GetChangeCount() const { return changeCount; }
  int GetCursor() const { return cursor; }
  const xUndoStack* GetGroup(int index) const;
  void SetMemoryBudget(unsigned long long kilobytes) { memoryBudget = kilobytes; }

  void OnUndoChange(IxUndoManagerEvent*) override {}
  void OnAddUndo(IxUndoManagerEvent*) override {}

 private:
  // The owner identity of the active tool widget, null without one.
  static const xUndo* ActiveToolOwner();
  void TrimOneGroup();
  void RefreshAfter(const xUndoStack& group) const;
  void FireUndoChange();
  template <class F>
  void RemoveFromGroups(F&& removeFromGroup);

  std::vector<std::unique_ptr<xUndoStack>> groups;
  int cursor = 0;
  int maxGroups = 10;
  int minGroups = 2;
  bool groupOpen = false;
  unsigned long long memoryBudget = 1000000;
  bool busy = false;
  unsigned long long changeCount = 0;
};
