#pragma once
// xTransformObjectsByTypeWidget: the placement tool restricted to one object kind (tool id 4,
// "Manipulate Objects", or the caller's "Label").  Hovering a mesh label of the caller's
// "ObjectType" in the 3D view puts the transform handle on it after the dwell rule of the
// transform selection tool; locked labels of that kind take the handle too, and grabbing it
// leaves the selection alone.  The crown-and-bridge teeth placement starts it on crowns.
//
// Object-list, selection and visibility changes leave the handle in place, except that it is
// dropped when its mesh leaves the document, so it never reaches a removed label.
//
// @warning GUI thread only.

#include "IxDocumentStateEvents.h"
#include "xHoverTransformHandle.h"
#include "xTransformSelectionParams.h"
#include "xWidget.h"

#include <QString>

#include <memory>
#include <vector>

class xObject;
class xTransformWidget;

class xTransformObjectsByTypeWidget : public xWidget, public IxObjectsChangeEvent {
 public:
  static constexpr int HandleDwellMs = xHoverTransformHandle::DwellMs;

  // params carries "ObjectType" (required; the factory checks it) and an optional "Label".
  explicit xTransformObjectsByTypeWidget(xObject* params);
  ~xTransformObjectsByTypeWidget() override;

  QString GetTitle() const override { return title; }
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), transformSelectionParams.get()}}; }

  xTransformWidget* GetHandle() const { return handle.Get(); }
  int GetCurrentIndex() const { return handle.GetCurrentIndex(); }
  int GetObjectKind() const { return objectKind; }

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) override;
  bool OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) override;
  bool OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;

  void OnObjectsChanged(IxObjectsChangeEvent*, TVisualObjectEvent, int) override { handle.DropIfGone(); }
  void OnSelectionChanged(IxObjectsChangeEvent*) override {}
  void OnObjectPropertyChanged(IxObjectsChangeEvent*, xVisualObject*, int) override {}

 protected:
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override { return handle.AsSubTools(); }

 private:
  xHoverTransformHandle handle;
  QString title;
  std::unique_ptr<xTransformSelectionParams> transformSelectionParams = std::make_unique<xTransformSelectionParams>();
  int objectKind = -1;
};
