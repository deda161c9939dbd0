#pragma once
// TViewAnnotation: a drawing a 3D view holds on behalf of a planning object, such as the
// dimensioned cut of an implant's guide sleeve.  The view owns it while it is shown: it adds the
// annotation's props to its renderer when it takes it, and takes them out again before deleting
// it (DeleteSleeveAnnotation, a new annotation, or the view's end).
//
// @sa TWidget3D::SetSleeveAnnotation

class vtkRenderer;

class TViewAnnotation {
 public:
  virtual ~TViewAnnotation() = default;
  TViewAnnotation() = default;
  TViewAnnotation(const TViewAnnotation&) = delete;
  TViewAnnotation& operator=(const TViewAnnotation&) = delete;

  virtual void AddToRenderer(vtkRenderer* renderer) = 0;
  virtual void RemoveFromRenderer(vtkRenderer* renderer) = 0;
};
