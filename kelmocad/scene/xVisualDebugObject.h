#pragma once
// xVisualDebugObject: the least object shown in one CAD view: a colour (its alpha is the
// opacity; a random one unless given) and the id of its one view (the view layout's id, 0 the
// main 3D view).  Never saved, never picked, never part of undo.

#include "xColor.h"
#include "xRenderProperty.h"

class xVisualDebugObject : public xRenderProperty {
 public:
  xVisualDebugObject() = default;
  xVisualDebugObject(const xColor& color, int viewId) : color(color), viewId(viewId) {}
  ~xVisualDebugObject() override = default;
  void OnViewEvent(xViewWidget* view, int code) override = 0;

  const xColor& GetColor() const { return color; }
  int GetViewId() const { return viewId; }

 protected:
  xColor color;
  int viewId = 0;
};
