#pragma once
// xCrossSectionEditUndo: the undo record of a change of a Custom cross-section's drawn pieces.  It
// keeps copies of the pieces as they were; Undo swaps them with the section's current ones and
// calls the callback (the editor shows the pieces again), so one record toggles between the two
// states and Redo is the same swap.  The outline is rebuilt after each swap.
//
// @warning GUI thread only.  The record reaches the section through the editor's slot, which
// must outlive it (the editor's records leave the history with the editor); an empty slot makes
// the record do nothing.

#include "xUndoData.h"

#include <functional>
#include <memory>
#include <vector>

class xParametricCrossSection;
class xVisual2DObject;

class xCrossSectionEditUndo : public xUndoData {
 public:
  using Pieces = std::vector<std::unique_ptr<xVisual2DObject>>;
  using Callback = std::function<void()>;

  // Saves copies of the section's pieces as they are now.
  xCrossSectionEditUndo(xParametricCrossSection* const& section, Callback callback);

  void Undo() override;
  void Redo() override { Undo(); }
  int GetCost() const override;

  // Deep copies of the polylines and arcs of the section (other kinds are not copied).
  static Pieces CopyPieces(const xParametricCrossSection& section);

 private:
  xParametricCrossSection* const& section;
  Pieces saved;
  Callback callback;
};
