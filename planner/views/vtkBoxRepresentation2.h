#pragma once
// vtkBoxRepresentation2: the representation of the 3D view's crop box.  A vtkBoxRepresentation
// whose six face handles are outward-pointing cones (orange, the planner's view colour) instead
// of spheres.  The centre handle is still drawn but can no longer be picked, so the box is only
// ever changed one face at a time.
//
// Cones are indexed like the base's face handles: 0 = -x, 1 = +x, 2 = -y, 3 = +y, 4 = -z,
// 5 = +z.  Each sits on its face's centre, points away from the box and keeps a fixed size in
// pixels.
//
// @sa vtkBoxWidget2, TWidget3D::InitCropBox

#include <vtkBoxRepresentation.h>

class vtkCellPicker;
class vtkConeSource;

class vtkBoxRepresentation2 : public vtkBoxRepresentation {
 public:
  static vtkBoxRepresentation2* New();
  vtkTypeMacro(vtkBoxRepresentation2, vtkBoxRepresentation)

  static constexpr int kFaceCount = 6;
  static constexpr int kConeResolution = 24;
  // Half the opening angle of the cones, degrees.
  static constexpr double kConeHalfAngle = 17.1885;

  // The picker that finds the face handles (only the six cones are in its pick list).
  virtual vtkCellPicker* GetHandlePicker();
  // The picker of the box's faces.
  virtual vtkCellPicker* GetHexPicker();

  vtkConeSource* GetCone(int face) const;
  // True when a face was dragged past its opposite face (the box's corner points are out of
  // order on some axis).
  bool IsInverted() const;

 protected:
  vtkBoxRepresentation2();
  ~vtkBoxRepresentation2() override;

  void PositionHandles() override;
  void SizeHandles() override;

 private:
  vtkBoxRepresentation2(const vtkBoxRepresentation2&) = delete;
  void operator=(const vtkBoxRepresentation2&) = delete;

  vtkConeSource* cones[kFaceCount] = {};
};
