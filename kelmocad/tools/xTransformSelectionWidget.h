#pragma once
// xTransformSelectionWidget: the tool that moves, turns and scales meshes (tool id 1, "Modify
// Tooth Placement").  Hovering a mesh of a grab kind in the 3D view puts the transform handle
// (xMeshLabelTransformWidget) on it; the handle moves to another mesh only once the pointer has
// been off the current one for more than HandleDwellMs.  Grabbing the handle makes its mesh the
// only selected object, in the same undo step as the drag.  The panel's "Reset Center Of
// Rotation" resets the handled mesh's pivot.
//
// @warning GUI thread only.

#include "xHoverHandleTool.h"
#include "xTransformSelectionParams.h"

#include <memory>
#include <vector>

class xTransformWidget;

class xTransformSelectionWidget : public xHoverHandleTool {
 public:
  xTransformSelectionWidget();
  ~xTransformSelectionWidget() override;

  QString GetTitle() const override;
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), transformSelectionParams.get()}}; }

  // The mesh label kinds that can receive the handle.
  static bool IsGrabKind(int kind);

  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;

 protected:
  // Unlocked meshes of the grab kinds.
  bool Accepts(const xMeshLabel& label) const override;

 public:
  void OnObjectsChanged(IxObjectsChangeEvent*, TVisualObjectEvent, int) override { handle.Drop(); }
  void OnSelectionChanged(IxObjectsChangeEvent*) override { handle.Drop(); }
  void OnObjectPropertyChanged(IxObjectsChangeEvent*, xVisualObject* object, int property) override;

 private:
  std::unique_ptr<xTransformSelectionParams> transformSelectionParams = std::make_unique<xTransformSelectionParams>();
};
