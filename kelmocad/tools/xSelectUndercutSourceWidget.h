#pragma once
// xSelectUndercutSourceWidget: the "Select Object" tool (tool id 42) that picks the model an
// undercut is to be made from.  Moving over a "Model" object (kind 0) in the 3D view makes it the
// source; the left release then makes it the document's only selection and runs the host's
// completion callback.  Other objects, slice views and empty space give no source, and so does a
// model marked as an earlier result (a guide or tray kept from an earlier round, loaded as a
// model): it is no scan, and marked it is hidden and lets the pointer through to the scan.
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

  // Marks the object as an earlier result: hidden, not pickable, never a source.  Showing or
  // selecting the models of the guide steps leaves it out.
  static void MarkEarlierResult(xVisualObject& object);
  static bool IsEarlierResult(const xVisualObject& object);

  xVisualObject* GetSource() const { return source; }
  QString GetTitle() const override;
  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;

 private:
  xVisualObject* source = nullptr;  // not owned
};
