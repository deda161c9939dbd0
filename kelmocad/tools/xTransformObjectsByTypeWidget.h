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

#include "xHoverHandleTool.h"
#include "xTransformSelectionParams.h"

#include <QString>

#include <memory>

class xObject;

class xTransformObjectsByTypeWidget : public xHoverHandleTool {
 public:
  // params carries "ObjectType" (required; the factory checks it) and an optional "Label".
  explicit xTransformObjectsByTypeWidget(xObject* params);
  ~xTransformObjectsByTypeWidget() override;

  QString GetTitle() const override { return title; }
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), transformSelectionParams.get()}}; }
  int GetObjectKind() const { return objectKind; }

  void OnObjectsChanged(IxObjectsChangeEvent*, TVisualObjectEvent, int) override { handle.DropIfGone(); }
  void OnSelectionChanged(IxObjectsChangeEvent*) override {}
  void OnObjectPropertyChanged(IxObjectsChangeEvent*, xVisualObject*, int) override {}

 protected:
  bool Accepts(const xMeshLabel& label) const override;

 private:
  QString title;
  std::unique_ptr<xTransformSelectionParams> transformSelectionParams = std::make_unique<xTransformSelectionParams>();
  int objectKind = -1;
};
