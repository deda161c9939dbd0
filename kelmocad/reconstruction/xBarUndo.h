#pragma once
// xBarUndo: the undo record of an edit of a bar's control points or cross-sections (attachments
// record their own changes on the bar).  It keeps a copy of both (xIBar::CreateUndo makes it);
// Undo swaps the copy with the bar's current ones, which rebuilds the bar's mesh, and calls the
// bar's restore hook, so one record toggles between the two states and Redo is the same swap.
//
// @warning GUI thread only.  Recorded with the bar as its undo owner, so the record leaves the
// history when the bar goes and never outlives it.

#include "xIBar.h"
#include "xUndoData.h"

#include <vector>

class xBarUndo : public xUndoData {
 public:
  // Saves the bar's control points and cross-sections as they are now.
  explicit xBarUndo(xIBar& bar);

  void Undo() override;
  void Redo() override { Undo(); }

 private:
  xIBar& bar;
  std::vector<xIBar::Point> controlPoints;
  xIBar::SectionList crossSections;
};
