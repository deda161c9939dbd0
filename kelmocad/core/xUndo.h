#pragma once
// xUndo: the owner identity of undo records.  The document, every tool widget, every visual
// object and every reconstruction derive from it; the undo history keeps each record under its
// owner and drops an owner's records when the owner goes (xUndoManager::RemoveUndoOf).

class xUndo {
 public:
  virtual ~xUndo() = default;
};
