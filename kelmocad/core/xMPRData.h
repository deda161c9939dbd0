#pragma once
// xMPRData: the MPR state of the CAD slice views: the CT image with its window and level, the
// volume prop of the 3D view, a rotation transform and three planes through one common centre
// (view kinds 1 to 3 show planes 0 to 2).  Every change of the planes fires the input mode's
// FireSlicePlanesChanged with a null sender, so every slice view follows.
//
// It lives behind GetVolumePropSlot (xCADRuntime.h); the module's start fills the slot from the
// planner's CT (none without a volume), and every user skips its work while it is null.
//
// @warning GUI thread only.

#include <vtkImageData.h>
#include <vtkProp3D.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <memory>

class vtkPlane;
class xSlicePlanes;

class xMPRData {
 public:
  xMPRData();
  ~xMPRData();
  xMPRData(const xMPRData&) = delete;
  xMPRData& operator=(const xMPRData&) = delete;

  // Filling: the image and its display window; the planes pass through its centre along the axes.
  void SetImage(vtkImageData* image, double window, double level);
  void SetVolumeProp(vtkProp3D* prop) { volumeProp = prop; }
  vtkProp3D* GetVolumeProp() const { return volumeProp; }

  // The origin of plane 0, the common centre.
  double* GetCenter() const;
  // Plane kind - 1 for view kinds 1 to 3, otherwise null.
  vtkPlane* GetPlane(int kind) const;
  xSlicePlanes* GetSlicePlanes() const { return planes.get(); }
  vtkImageData* GetImage() const { return image; }
  double GetColorWindow() const { return window; }
  double GetColorLevel() const { return level; }
  // The rotation of the last Rotate while its notification runs; identity otherwise.
  vtkTransform* GetRotation() const { return rotation; }

  // Turns the three normals by `angle` radians about `axis` around the centre; nothing for an
  // axis or angle below machine epsilon.
  void Rotate(double angle, const double axis[3]);
  // Clamps the point to the image bounds (written back) and moves the planes there.
  void SetCenter(double point[3]);
  // Moves the planes to the point, turns plane 2's normal onto dir1, then planes 0 and 1 so that
  // plane 1's normal lies on dir2.
  void AlignPlanes(const double point[3], const double dir1[3], const double dir2[3]);

 private:
  void Changed();

  vtkSmartPointer<vtkProp3D> volumeProp;
  vtkSmartPointer<vtkImageData> image;
  double window = 2000.0;
  double level = 500.0;
  vtkSmartPointer<vtkTransform> rotation;
  std::unique_ptr<xSlicePlanes> planes;
};
