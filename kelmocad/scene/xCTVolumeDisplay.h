#pragma once
// xCTVolumeDisplay: the operations on the CT volume's display that tools, reconstructions and
// the segmentation call: showing or hiding the volume's prop, and moving and turning the three
// cut planes of the slice views.  The state itself (prop, image, planes through one common
// origin) is the MPR state behind GetVolumePropSlot (xMPRData); this class works on the one it is
// given, numbers its planes 1 to 3, and gives the image back a spacing or origin the CAD core
// changed for the display when it is destroyed.  Every change of the planes marks them modified
// and tells the slice views through the input mode's reslice-change event (no sender).
//
// @warning GUI thread only.

#include <array>

class vtkPlane;
class xMPRData;

class xCTVolumeDisplay {
 public:
  // mpr is borrowed and may be null (then every operation does nothing).
  explicit xCTVolumeDisplay(xMPRData* mpr);
  ~xCTVolumeDisplay();
  xCTVolumeDisplay(const xCTVolumeDisplay&) = delete;
  xCTVolumeDisplay& operator=(const xCTVolumeDisplay&) = delete;

  // Shows or hides the volume's prop in the 3D view (nothing without a prop).
  void SetVisible(bool on);
  // Plane n = 1, 2 or 3; null for any other n.
  vtkPlane* GetPlane(int n) const;
  // The common origin of the planes (read from plane 1); (0, 0, 0) without a state.
  std::array<double, 3> GetCenter() const;
  double GetMaxSpacing() const;
  double GetMinSpacing() const;

  // Moves the planes' origin to the point, clamped into the image bounds axis by axis.
  void MoveCenter(const double point[3]);
  // Turns the three normals by angle (radians) about axis; nothing (and no event) for an angle
  // below 2^-52 (a negative one too) or an axis shorter than that.
  void RotatePlanes(double angle, const double axis[3]);
  // Moves the origin to point, turns all three normals so that plane 3's lies on a, then planes
  // 1 and 2 so that plane 2's lies on b.  Always tells the views, even when nothing turned.
  void SetCenterAndAxes(const double point[3], const double a[3], const double b[3]);

  // The spacing or origin the image gets back when the display ends (set by whoever changed it
  // for the display).
  void RestoreSpacingAtEnd(const double spacing[3]);
  void RestoreOriginAtEnd(const double origin[3]);

 private:
  xMPRData* mpr;
  bool spacingChanged = false;
  bool originChanged = false;
  double savedSpacing[3] = {1, 1, 1};
  double savedOrigin[3] = {0, 0, 0};
};
