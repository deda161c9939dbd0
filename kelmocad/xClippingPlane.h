#pragma once
// xClippingPlane: one clipping plane of the CAD module's set (xClippingPlanes): a VTK plane that
// cuts the views' meshes and volume while it is enabled.

#include <vtkPlane.h>
#include <vtkSmartPointer.h>

class xClippingPlane {
 public:
  xClippingPlane() : plane(vtkSmartPointer<vtkPlane>::New()) {}

  bool IsEnabled() const { return enabled; }
  void SetEnabled(bool on) { enabled = on; }
  vtkPlane* GetPlane() const { return plane; }

 private:
  bool enabled = false;
  vtkSmartPointer<vtkPlane> plane;
};
