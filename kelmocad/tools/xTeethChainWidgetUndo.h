#pragma once
// xTeethChainWidgetUndo: the teeth chain tool's own state inside a "Teeth Chain Transform" group:
// per chain the reference centres, the tooth centres, the handle anchors and positions and the
// reference transforms.  Undo exchanges the snapshots with the tool's state (redo exchanges them
// back) and puts every contact shape on its tooth's current transform; the teeth themselves come
// back through their own transform records in the same group.

#include "xUndoData.h"

#include <vtkSmartPointer.h>

#include <array>
#include <vector>

class vtkPoints;
class vtkTransform;
class xTeethChainWidget;

class xTeethChainWidgetUndo : public xUndoData {
 public:
  explicit xTeethChainWidgetUndo(xTeethChainWidget* tool);
  void Undo() override;
  void Redo() override { Undo(); }

 private:
  struct Snapshot {
    vtkSmartPointer<vtkPoints> referenceCentres, centres, anchors, handles;
    std::vector<vtkSmartPointer<vtkTransform>> referenceTransforms;
  };
  xTeethChainWidget* tool;
  std::array<Snapshot, 2> chains;
};
