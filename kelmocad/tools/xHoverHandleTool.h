#pragma once
// xHoverHandleTool: the base of the placement tools that put one transform handle on the hovered
// mesh (tools 1 and 4).  It hands the handle every event, re-renders when the handle took a move
// or key, and on a pointer move over a mesh the tool accepts (Accepts) moves the handle there by
// the dwell rule of xHoverTransformHandle.  It listens to the document's object changes; what
// they do to the handle is each tool's own.
//
// @warning GUI thread only.

#include "IxDocumentStateEvents.h"
#include "xHoverTransformHandle.h"
#include "xWidget.h"

#include <memory>
#include <vector>

class xMeshLabel;
class xTransformWidget;

class xHoverHandleTool : public xWidget, public IxObjectsChangeEvent {
 public:
  static constexpr int HandleDwellMs = xHoverTransformHandle::DwellMs;

  ~xHoverHandleTool() override;

  // The handle on the current mesh, or null; the mesh's position in the document, or -1.
  xTransformWidget* GetHandle() const { return handle.Get(); }
  int GetCurrentIndex() const { return handle.GetCurrentIndex(); }

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) override;
  bool OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) override;
  bool OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;

 protected:
  xHoverHandleTool();
  // Whether the mesh under the pointer may take the handle.
  virtual bool Accepts(const xMeshLabel& label) const = 0;
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override { return handle.AsSubTools(); }
  static void RenderViews();

  xHoverTransformHandle handle;
};
