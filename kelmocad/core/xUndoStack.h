#pragma once
// xUndoStack: one named group of the undo history: records in the order they were added, each
// with its owner, the text shown for undo and redo and what to refresh afterwards.
//
// @warning GUI thread only.

#include <list>
#include <memory>
#include <string>

class xUndo;
class xUndoData;

class xUndoStack {
 public:
  // What the manager refreshes after undo or redo of the group.
  enum Refresh { kRefreshNothing = 0, kRefreshUpdate = 1, kRefreshRender = 2 };

  xUndoStack(std::string name, int refresh);
  virtual ~xUndoStack();
  xUndoStack(const xUndoStack&) = delete;
  xUndoStack& operator=(const xUndoStack&) = delete;

  void Add(xUndo* owner, xUndoData* record);
  void AddFront(xUndo* owner, xUndoData* record);
  bool ContainsOwner(const xUndo* owner) const;
  bool IsEmpty() const { return entries.empty(); }
  // Whether a record of the group moves the document (xUndoData::ChangesDocument).
  bool ChangesDocument() const;
  int GetRecordCount() const { return int(entries.size()); }
  // The record at the position (first added first); null outside.
  xUndoData* GetRecord(int index) const;
  // Last record first.
  void Undo();
  // First record first.
  void Redo();
  void RemoveOwner(const xUndo* owner);
  // Removes every entry holding the record (undoing it first for each when asked) and deletes it.
  void RemoveRecord(xUndoData* record, bool undoFirst);
  // The last record, handed to the caller; null when the group is empty.
  xUndoData* TakeLastRecord();
  const std::string& GetName() const { return name; }
  int GetRefresh() const { return refresh; }
  // The sum of the records' costs, in kilobytes.
  virtual long long GetCost() const;

 private:
  struct Entry {
    xUndo* owner;
    std::unique_ptr<xUndoData> record;
  };
  std::list<Entry> entries;
  std::string name;
  int refresh;
};
