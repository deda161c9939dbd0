#pragma once
// xHoverTransformHandle: the transform handle that follows the pointer from mesh to mesh, shared
// by the placement tools that put one handle on the hovered mesh (tools 1 and 4).  The handle
// moves to another mesh only on a pointer move over it, and only once the pointer has been off
// the current mesh for more than DwellMs, so brushing past a neighbour keeps the handle where the
// user is working.  Which meshes qualify is the tool's decision.
//
// @warning GUI thread only.

#include <QElapsedTimer>

#include <memory>
#include <vector>

class xMeshLabel;
class xTransformWidget;
class xViewWidget;
class xWidget;

class xHoverTransformHandle {
 public:
  static constexpr int DwellMs = 500;

  xHoverTransformHandle() { dwell.start(); }

  // The mesh label under the pointer in the standing pick widget and its document position, or
  // null when there is no pick widget or no mesh label there.
  static xMeshLabel* PickedMeshLabel(int* position);

  // A pointer move over label (at its document position): restarts the dwell on the current
  // mesh, or puts the handle on label when the dwell has passed or nothing has the handle yet.
  void Hover(xMeshLabel* label, int position);
  // Removes the handle (its actors leave the views); false when there was none.
  bool Drop();
  // Drops the handle when its mesh is no longer in the document, before anything reaches it.
  bool DropIfGone();

  xTransformWidget* Get() const { return handles.empty() ? nullptr : handles.front().get(); }
  int GetCurrentIndex() const { return currentIndex; }
  std::vector<std::shared_ptr<xWidget>> AsSubTools() const;

 private:
  std::vector<std::shared_ptr<xTransformWidget>> handles;
  xMeshLabel* handled = nullptr;
  QElapsedTimer dwell;
  int currentIndex = -1;
};
