#pragma once
// xVolumeLabelModifyUndo: takes back a voxel edit of a volume label.  Made before the edit, it
// keeps the values as they were; undo and redo swap them with the label's and extract the
// surface again, so the two states alternate.  The label must outlive the record.

#include "xUndoData.h"

#include <vector>

class xVolumeLabel;

class xVolumeLabelModifyUndo : public xUndoData {
 public:
  explicit xVolumeLabelModifyUndo(xVolumeLabel* label);
  void Undo() override;
  void Redo() override { Undo(); }
  // The stored values' bytes in whole kilobytes.
  int GetCost() const override;
  // The stored values (the state the next undo or redo puts back); a tool that made the record
  // after its edit may overwrite them with the state before it.
  std::vector<double>& GetValues() { return values; }

 private:
  xVolumeLabel* label;
  std::vector<double> values;
};
