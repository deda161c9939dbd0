#pragma once
// xAbutmentShrink: the shrunk body of a custom abutment, so far as much of it as its moves need.
// It keeps two transforms: index 0 is the placement of its work mesh label (kind 68 "Temp",
// object to world), any other index the flat plane under the crown (PlaneTransform).  The
// shrinking tools move one of them and file the move as an xTransformUndo<xAbutmentShrink>; the
// shrink owns those records, so they leave the history with it.  After every SetTransform the
// change callback hears which transform moved.  A transform that is not finite is refused.
//
// @warning GUI thread only.

#include "xUndo.h"

#include <vtkSmartPointer.h>

#include <functional>
#include <memory>

class vtkTransform;
class xMeshLabel;

class xAbutmentShrink : public xUndo {
 public:
  // The index of the flat plane's transform (any non-zero index means it).
  static constexpr int kPlaneTransform = 1;

  xAbutmentShrink();
  ~xAbutmentShrink() override;
  xAbutmentShrink(const xAbutmentShrink&) = delete;
  xAbutmentShrink& operator=(const xAbutmentShrink&) = delete;

  xMeshLabel* GetWorkLabel() const { return workLabel.get(); }
  // 0: the work label's transform; otherwise the plane's.
  vtkTransform* GetTransform(int index) const;
  // The transform of index takes the matrix of source (null or not finite: nothing happens), then
  // the change callback is called with the index.
  void SetTransform(vtkTransform* source, int index);

  void SetChangeCallback(std::function<void(int)> callback) { changed = std::move(callback); }

 private:
  std::shared_ptr<xMeshLabel> workLabel;
  vtkSmartPointer<vtkTransform> planeTransform;
  std::function<void(int)> changed;
};
