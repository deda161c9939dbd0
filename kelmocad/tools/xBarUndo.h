#pragma once
// xBarUndo: the undo record of an edit of a bar's control points or cross-sections (attachments
// record their own changes on the bar).  It keeps a copy of both; Undo swaps the copy with the
// bar's current ones and calls the callback (the owning tool shows the bar again), so one record
// toggles between the two states and Redo is the same swap.
//
// @warning GUI thread only.  The record reaches the bar through its reconstruction, which must
// outlive it (the owning tool's records leave the history with the tool); a reconstruction that
// has dropped its bar meanwhile makes the record do nothing.

#include "xBar.h"
#include "xPillar.h"
#include "xUndoData.h"

#include <functional>
#include <vector>

class xIBarReconstruction;

class xBarUndo : public xUndoData {
 public:
  using Callback = std::function<void()>;

  // Saves the bar's control points and cross-sections as they are now.
  xBarUndo(xIBarReconstruction* owner, Callback callback);

  void Undo() override;
  void Redo() override { Undo(); }

 private:
  xIBarReconstruction* owner;
  std::vector<xIBar::Point> controlPoints;
  xIBar::SectionList crossSections;
  Callback callback;
};
