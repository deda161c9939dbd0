#pragma once
// xTransformSelectionWidget: the tool that moves, turns and scales meshes (tool id 1, "Modify
// Tooth Placement").  Hovering a mesh of a grab kind in the 3D view puts the transform handle
// (xMeshLabelTransformWidget) on it; the handle moves to another mesh only once the pointer has
// been off the current one for more than HandleDwellMs.  Grabbing the handle makes its mesh the
// only selected object, in the same undo step as the drag.  The panel's "Reset Center Of
// Rotation" resets the handled mesh's pivot.
//
// @warning GUI thread only.

#include "IxDocumentStateEvents.h"
#include "xHoverTransformHandle.h"
#include "xTransformSelectionParams.h"
#include "xWidget.h"

#include <memory>
#include <vector>

class xTransformWidget;

class xTransformSelectionWidget : public xWidget, public IxObjectsChangeEvent {
 public:
  static constexpr int HandleDwellMs = xHoverTransformHandle::DwellMs;

  xTransformSelectionWidget();
  ~xTransformSelectionWidget() override;

  QString GetTitle() const override;
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), transformSelectionParams.get()}}; }

  // The handle on the current mesh, or null.
  xTransformWidget* GetHandle() const { return handle.Get(); }
  int GetCurrentIndex() const { return handle.GetCurrentIndex(); }
  // The mesh label kinds that can receive the handle.
  static bool IsGrabKind(int kind);

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) override;
  bool OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;

 protected:
  // Every handle of the selection gets the view input.
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override { return handle.AsSubTools(); }

 public:
  void OnObjectsChanged(IxObjectsChangeEvent*, TVisualObjectEvent, int) override { handle.Drop(); }
  void OnSelectionChanged(IxObjectsChangeEvent*) override { handle.Drop(); }
  void OnObjectPropertyChanged(IxObjectsChangeEvent*, xVisualObject* object, int property) override;

 private:
  xHoverTransformHandle handle;
  std::unique_ptr<xTransformSelectionParams> transformSelectionParams = std::make_unique<xTransformSelectionParams>();
};
