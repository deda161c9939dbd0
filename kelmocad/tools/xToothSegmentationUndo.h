#pragma once
// xToothSegmentationUndo: the tooth segmentation tool's seed lists as they were before a change
// (a stroke, an erase, a clear).  Undo and redo are the same exchange of the record's lists with
// the tool's (Swap), after which the tool rebuilds its seed images and seed region.  The tool's
// destructor removes its records from the history, so none outlives its tool.

#include "xToothSeed.h"
#include "xUndoData.h"

#include <utility>

class xToothSegmentationWidget;

class xToothSegmentationUndo : public xUndoData {
 public:
  xToothSegmentationUndo(xToothSegmentationWidget* tool, ToothSeedList fore, ToothSeedList back)
      : tool(tool), foreSeeds(std::move(fore)), backSeeds(std::move(back)) {}
  void Undo() override { Swap(); }
  void Redo() override { Swap(); }
  void Swap();

 private:
  xToothSegmentationWidget* tool;
  ToothSeedList foreSeeds;
  ToothSeedList backSeeds;
};

// A record of the tool's current lists.
xToothSegmentationUndo* MakeToothSegmentationUndo(xToothSegmentationWidget* tool);
