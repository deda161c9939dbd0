#pragma once
// xTransformTeethChainWidget: moves, turns and scales a teeth chain with all its teeth through one
// transform handle (tool id 2, "Move Entire Arch"; also the free placement's "Move All Teeth
// Together" while a chain is known).  The handle sits on a hidden sphere of the chain's bounding
// radius, the proxy, placed by the chain's transform and not part of the document; each step of
// a drag moves the chain's frame and every tooth of both lists by the same transform and joins
// the drag's undo group, so one undo restores the arch.  Embedded it puts no "Widget" marker into
// the undo history, its host's marker scopes the steps; chosen as a tool of its own it opens one,
// since undo while a tool runs reaches only the steps after that tool's marker.
//
// @warning GUI thread only.

#include "xProxyHandleWidget.h"
#include "xTransformTeethChainParams.h"

#include <QString>

#include <memory>
#include <vector>

class vtkTransform;
class xMeshLabel;
class xObject;
class xTeethChain;

class xTransformTeethChainWidget : public xProxyHandleWidget {
 public:
  // params carries "TeethChain" (the factory checks it); ownMarker for the tool chosen by id.
  explicit xTransformTeethChainWidget(xObject* params, bool ownMarker = false);

  QString GetTitle() const override;
  ParameterList GetParameterObjects() const override { return {{GetTitle(), transformTeethChainParams.get()}}; }

 private:
  // The chain's teeth that have a mesh label, both lists.
  std::vector<xMeshLabel*> Teeth() const;
  // Files the chain's and the teeth's records in the drag's group, then lets `apply` give each
  // matrix its new value from the old.
  template <class Apply>
  void Step(Apply&& apply);
  void OnIncrement(vtkTransform* increment);
  void OnScaled(vtkTransform* scale);

  std::unique_ptr<xTransformTeethChainParams> transformTeethChainParams = std::make_unique<xTransformTeethChainParams>();
  xTeethChain* teethChain = nullptr;
};
