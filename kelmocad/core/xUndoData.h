#pragma once
// xUndoData: one undoable change.  Deleting a record frees what it holds.

class xUndoData {
 public:
  virtual ~xUndoData() = default;
  virtual void Undo() = 0;
  virtual void Redo() = 0;
  // The memory the record holds, in kilobytes (a coarse estimate for the history's trim).
  virtual int GetCost() const { return 10; }
};
