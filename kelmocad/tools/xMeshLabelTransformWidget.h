#pragma once
// xMeshLabelTransformWidget: the 3D manipulator of one mesh object ("Transform"): three rings
// turn it about the axes of its own frame, six cones move it along them, six smaller cones move
// only its pivot, six small spheres scale it about the pivot, and the body itself drags in the
// screen plane.  Every drag files one undo group on the object, so one undo puts back the state
// before the drag even after the manipulator is gone.
//
// It is never the active tool itself: the transform, add-objects, volume-handle, notch and
// connector tools own one for the object they work on and pass it their input.
//
// Modes: 0 all handles; 1 and 2 the rings only (in modes 0 and 2 the body drags while the
// object is fully opaque).  Layer: 0 the view's main renderer, 1 its overlay.
//
// In a composite of several manipulators each answers HitTest with the camera distance of the
// handle under the pointer; a motion handed on with a record another manipulator won only clears
// the hover, so one press drags one object.
//
// @warning GUI thread only.

#include "xTransformWidget.h"

#include <functional>
#include <memory>

class vtkTransform;
class xMeshLabel;

class xMeshLabelTransformWidget : public xTransformWidget {
 public:
  xMeshLabelTransformWidget(xMeshLabel* object, int mode = 0, int layer = 0);
  ~xMeshLabelTransformWidget() override;

  xMeshLabel* GetObject() const;
  // Places every handle around the object; runs by itself when the object moves.
  void UpdateHandles();
  // "Reset pivot": the object's origin to the centre of its mesh's bounds, undoable.
  void ResetPivot();
  bool IsDragging() const;

  // Set by the owning tool; each may stay empty.
  std::function<void()> onDragStarted;
  // The incremental transform of a rotation or translation step.
  std::function<void(vtkTransform*)> onTransformed;
  // The scaling transform of a scale step, and 0.
  std::function<void(vtkTransform*, int)> onScaled;
  // A drag given up for the camera, before its record puts the object back: what the owner
  // added to the drag's group goes first.
  std::function<void()> onDragCancelled;

  QString GetTitle() const override;
  // A motion with a record another manipulator won is a miss (the hover goes out).
  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) override;
  // While enabled in the 3D view: the camera distance of the handle (or draggable body) under
  // the pointer is offered to `record`.
  bool HitTest(int x, int y, int modifiers, xViewWidget* view, xWidgetHit* record) override;
  // The hovered handle put out (nothing while the left button is held).
  void ClearHover() override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  void Hide() override;
  void Show() override;
  void OnViewEvent(xViewWidget* view, int code) override;
  // A camera motion starting in a view cancels a drag in progress: the drag's undo record takes
  // the object back to where the drag found it and leaves the history; true then.
  bool OnCameraInteraction(xViewWidget* view) override;

 private:
  class Impl;
  std::unique_ptr<Impl> impl;
};
