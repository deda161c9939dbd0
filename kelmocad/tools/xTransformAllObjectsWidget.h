#pragma once
// xTransformAllObjectsWidget: moves and turns the whole scene as one rigid body (tool id 6,
// "Modify All Objects Placement", the project set-up's "All Objects Placement").  One transform
// handle stands at the centre of all objects on a hidden disk, the proxy, which is not part of the
// document; every translation or rotation step of the handle is applied to every object, so they
// keep their relative placement, and one undo restores them all.  With an empty document the tool
// ends at once.
//
// The objects are those of the document when the tool started; one that leaves the document
// meanwhile is no longer moved.
//
// @warning GUI thread only.

#include "xProxyHandleWidget.h"
#include "xTransformSelectionParams.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class xVisualObject;
class vtkTransform;

class xTransformAllObjectsWidget : public xProxyHandleWidget {
 public:
  xTransformAllObjectsWidget();

  QString GetTitle() const override;
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), transformSelectionParams.get()}}; }

 private:
  // The objects still in the document.
  std::vector<xVisualObject*> Present() const;
  void OnDragStarted();
  void OnIncrement(vtkTransform* increment);

  std::unique_ptr<xTransformSelectionParams> transformSelectionParams = std::make_unique<xTransformSelectionParams>();
  std::vector<QPointer<xVisualObject>> objects;
};
