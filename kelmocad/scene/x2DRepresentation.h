#pragma once
// x2DRepresentation: the drawing of a mesh scene object in one CAD slice view: the mesh, placed
// by the object's transform, cut by the view's slice plane into lines in the object's colour.
// The pipeline follows the mesh, the transform and the plane by itself; the update modes only
// tell how eagerly (0 a full update, 1 during brush edits and 2 during interactive edits, both
// left to the next render).
//
// @warning GUI thread only.

#include "Ix2DRepresentation.h"

#include <vtkSmartPointer.h>

class vtkActor;
class vtkCutter2;
class vtkLinearTransform;
class vtkPolyData;
class vtkTransformPolyDataFilter;
class x2DViewWidget;

class x2DRepresentation : public Ix2DRepresentation {
 public:
  x2DRepresentation(x2DViewWidget* view, vtkPolyData* mesh, vtkLinearTransform* transform,
                    vtkLinearTransform* transformInv);
  ~x2DRepresentation() override;
  x2DRepresentation(const x2DRepresentation&) = delete;
  x2DRepresentation& operator=(const x2DRepresentation&) = delete;

  // Takes the lines out of the view.
  void LeaveView() override;
  // A view event (xRenderProperty's codes): shown or updated adds the lines (to the overlay layer
  // with overlay set), hidden or destroyed takes them out.
  void OnViewEvent(int code, bool overlay);
  void SetColor(const float rgb[3]) override;
  void SetOpacity(double opacity) override;
  void SetVisibility(bool on) override;
  void SetUpdateMode(int mode) override;
  int GetUpdateMode() const { return updateMode; }
  vtkActor* GetActor() const;
  // The cut lines as of the last update.
  vtkPolyData* GetLines() const;

 private:
  x2DViewWidget* view;
  vtkSmartPointer<vtkTransformPolyDataFilter> placed;
  vtkSmartPointer<vtkCutter2> cutter;
  vtkSmartPointer<vtkActor> actor;
  bool shown = false;
  int updateMode = 0;
};
