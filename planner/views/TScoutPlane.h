#pragma once
// TScoutPlane: one scout plane of the 3D view, showing where a slice plane of the 2D views lies
// in the volume.  It is drawn either as a rectangle outline in the plane's colour (mode 1, scout
// lines) or as a textured slice of the volume on the same rectangle (mode 2, scout surfaces,
// through a vtkImagePlaneWidget on the planner's volume image).
//
// Place spans the rectangle around a centre along two in-plane axes: ± halfSize along each
// normalised axis, or, with halfSize <= 0, grown in voxel steps from the centre along each axis
// direction (both signs separately) for as long as the next point stays inside the volume and
// the side stays within the plane's size; a centre outside the volume gets a rectangle of
// the plane's size centred on it.  The textured slice takes the rectangle's corners and the
// volume's window and level.
//
// Appearance: the four outline lines (line sources of resolution 200) with ambient 1, diffuse 1,
// specular 1, specular power 200, white until SetSizeAndColor; the slice's frame in the same
// colour.
//
// The image plane widget can only be switched on when the renderer sits in a render window with
// an interactor; without one the wanted state is kept (IsSliceOn) and nothing is enabled.
//
// @warning GUI thread only.  The renderer must outlive the object; destruction takes the actors
// out of the renderer and switches the widget off.
//
// @sa TRenderWindow::SetScoutMode

#include <vtkSmartPointer.h>

#include <array>

class vtkActor;
class vtkImagePlaneWidget;
class vtkLineSource;
class vtkRenderer;

class TScoutPlane {
 public:
  explicit TScoutPlane(vtkRenderer* renderer);
  ~TScoutPlane();
  TScoutPlane(const TScoutPlane&) = delete;
  TScoutPlane& operator=(const TScoutPlane&) = delete;

  // size: the plane's full width along axis U and V (model units), which bounds the grown
  // rectangle; colour 0..1 RGB of the outline and the slice's frame.
  void SetSizeAndColor(const double size[2], const double colour[3]);
  // See the class comment.  An axis that is not a number is reported ("NAN in Scout
  // Directions") and leaves the plane where it was; so do (with a log line, no message) a zero
  // axis, parallel axes and a centre that is not a number.  The slice is switched off unless
  // mode is 2.
  void Place(int mode, const double centre[3], const double axisU[3], const double axisV[3],
             double halfSize);
  // Outline visible when visible and mode 1; slice on when visible and mode 2, its mouse
  // interaction as `interactive`; otherwise both off.
  void Show(bool visible, bool interactive);

  // The centre given to the last Place.
  void GetCenter(double out[3]) const;
  // Corners in order: centre - U - V, + U - V, + U + V, - U + V (U, V the spans along the axes).
  void GetCorners(double out[4][3]) const;
  void GetColour(double out[3]) const;
  int GetMode() const { return mode; }
  bool IsPlaced() const { return placed; }
  bool IsOutlineVisible() const;
  bool IsSliceOn() const { return sliceOn; }
  bool IsSliceInteractive() const { return sliceInteractive; }
  vtkActor* GetOutlineActor(int i) const;
  vtkImagePlaneWidget* GetPlaneWidget() const;

 private:
  void ApplySlice();
  void SwitchSliceOff();

  vtkRenderer* renderer = nullptr;
  std::array<vtkSmartPointer<vtkLineSource>, 4> lineSources;
  std::array<vtkSmartPointer<vtkActor>, 4> lineActors;
  vtkSmartPointer<vtkImagePlaneWidget> planeWidget;
  double size[2] = {0, 0};
  double colour[3] = {1, 1, 1};
  double centre[3] = {0, 0, 0};
  double corners[4][3] = {};
  int mode = 0;
  bool placed = false;
  bool sliceOn = false;
  bool sliceInteractive = false;
  bool hasImage = false;
  bool frameRefused = false;  // the last frame spanned no plane (logged once)
};
