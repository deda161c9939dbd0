#pragma once
// xSelectUndercutSourceWidget: the "Select Object" tool (tool id 42) that picks the model an
// undercut is to be made from.  Moving over a "Model" object (kind 0) in the 3D view makes it the
// source; the left release then makes it the document's only selection and runs the host's
// completion callback.  Other objects, slice views and empty space give no source.
//
// @warning GUI thread only.

#include "xWidget.h"

#include <functional>

class xVisualObject;

class xSelectUndercutSourceWidget : public xWidget {
 public:
  xSelectUndercutSourceWidget() : xWidget(false) {}

  // Run after a release selected the source; empty unless the host sets it.
  std::function<void()> onSourceSelected;

  xVisualObject* GetSource() const { return source; }
  QString GetTitle() const override;
  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;

 private:
  xVisualObject* source = nullptr;  // not owned
};
