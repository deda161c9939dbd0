#pragma once
// x3DPointsRepresentationUndo: a copy of a points representation's points; undo and redo swap it
// with the current points, recolour them with nothing highlighted and call the representation's
// change callback.  Nothing happens once the representation is gone.
//
// @warning GUI thread only.

#include "xUndoData.h"

#include <vtkSmartPointer.h>

#include <memory>

class vtkPoints;
class x3DPointsRepresentation;

class x3DPointsRepresentationUndo : public xUndoData {
 public:
  explicit x3DPointsRepresentationUndo(x3DPointsRepresentation* representation);
  ~x3DPointsRepresentationUndo() override;
  void Undo() override;
  void Redo() override { Undo(); }

 private:
  x3DPointsRepresentation* representation;
  std::weak_ptr<const bool> alive;
  vtkSmartPointer<vtkPoints> points;
};
