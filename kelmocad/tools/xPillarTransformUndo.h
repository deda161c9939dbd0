#pragma once
// xPillarTransformUndo: the undo record of a move of a pillar's slot origin.  It keeps a copy of
// the pillar's SlotTransform matrix; Undo swaps the copy with the pillar's current matrix and then
// calls the callback with the pillar (the owner rebuilds it and moves its handle), so one record
// toggles between the two states and Redo is the same swap.
//
// @warning GUI thread only.  The pillar must outlive the record; the owning tool's records leave
// the history with the tool.

#include "xUndoData.h"

#include <vtkNew.h>

#include <functional>

class vtkTransform;
class xPillar;

class xPillarTransformUndo : public xUndoData {
 public:
  using Callback = std::function<void(xPillar*)>;

  // Saves the pillar's SlotTransform as it is now.
  xPillarTransformUndo(xPillar* pillar, Callback callback);
  ~xPillarTransformUndo() override;
  xPillarTransformUndo(const xPillarTransformUndo&) = delete;
  xPillarTransformUndo& operator=(const xPillarTransformUndo&) = delete;

  void Undo() override;
  void Redo() override { Undo(); }

 private:
  xPillar* pillar;
  vtkNew<vtkTransform> saved;
  Callback callback;
};
