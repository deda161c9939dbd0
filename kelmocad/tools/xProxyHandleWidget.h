#pragma once
// xProxyHandleWidget: the base of the tools that move many objects through one transform handle
// standing on a hidden stand-in mesh, the proxy, which is not part of the document (the whole
// scene, tool 6; a teeth chain, tool 2).  It owns the proxy and its handle, hands the handle every
// event, re-renders after each move, shows the proxy's actor in the 3D view and, when it goes,
// drops the proxy's undo records and actor.  Subclasses make the proxy and bind the handle's hooks
// to carry each step over to their objects.
//
// @warning GUI thread only.

#include "xWidget.h"

#include <memory>
#include <vector>

class xMeshLabel;
class xMeshLabelTransformWidget;

class xProxyHandleWidget : public xWidget {
 public:
  ~xProxyHandleWidget() override;

  xMeshLabel* GetProxy() const { return proxy.get(); }
  xMeshLabelTransformWidget* GetHandle() const { return handle.get(); }

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) override;
  bool OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) override;
  bool OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) override;
  void Hide() override;
  void OnViewEvent(xViewWidget* view, int code) override;

 protected:
  explicit xProxyHandleWidget(bool undoMarker) : xWidget(undoMarker) {}
  // Takes the proxy and puts the handle (all parts) on it.
  void SetProxy(std::shared_ptr<xMeshLabel> stand);
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override;

 private:
  std::shared_ptr<xMeshLabel> proxy;
  std::shared_ptr<xMeshLabelTransformWidget> handle;
};
