#pragma once
// xVolumeLabelRegionsOffsetUndo: takes back painting of a volume label's offset regions.  Made
// before the painting while the surface carries "OffsetRegions", it keeps the codes; undo and
// redo swap them with the surface's.  The label must outlive the record.

#include "xUndoData.h"

#include <cstdint>
#include <vector>

class xVolumeLabel;

class xVolumeLabelRegionsOffsetUndo : public xUndoData {
 public:
  explicit xVolumeLabelRegionsOffsetUndo(xVolumeLabel* label);
  void Undo() override;
  void Redo() override { Undo(); }
  int GetCost() const override { return int(codes.size() / 1000); }

 private:
  xVolumeLabel* label;
  std::vector<std::uint8_t> codes;
};
