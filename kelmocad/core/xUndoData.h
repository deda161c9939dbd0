#pragma once
// xUndoData: one undoable change.  Deleting a record frees what it holds.

class xUndoData {
 public:
  virtual ~xUndoData() = default;
  virtual void Undo() = 0;
  virtual void Redo() = 0;
  // The memory the record holds, in kilobytes (a coarse estimate for the history's trim).
  virtual int GetCost() const { return 10; }
  // False for a record that only marks its group (a tool's first group) and moves nothing in the
  // document: its group, done or undone, leaves nothing to save.
  virtual bool ChangesDocument() const { return true; }
};
