#pragma once
// TScoutPlane: one scout plane of the 3D view, showing where a slice plane of the 2D views lies
// in the volume.  It is drawn either as a rectangle of four lines in the plane's colour (mode 1,
// scout lines) or as the resliced volume on the same rectangle (mode 2, scout surfaces, through
// an xImagePlaneWidget on the planner's volume image, which never reacts to the mouse).
//
// SetDirections takes the slice's centre, its normal and one in-plane axis; the second in-plane
// direction (the side) is normal x axis.  A positive margin spans the rectangle ± margin along
// side and axis; otherwise each of the four end points walks from the centre in steps of one x
// voxel along ±side and ±axis while it lies inside the volume, so that the rectangle spans the
// volume to within one step.  A centre outside the volume leaves all corners on it.
//
// Appearance: the four lines (line sources of resolution 200) with ambient 1, diffuse 1,
// specular 1, specular power 200, white until SetSizeAndColor; the image plane's frame and
// outline in the same colour; the slice in the volume's stored window and level.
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
class vtkLineSource;
class vtkPolyDataMapper;
class vtkRenderer;
class xImagePlaneWidget;

class TScoutPlane {
 public:
  explicit TScoutPlane(vtkRenderer* renderer);
  ~TScoutPlane();
  TScoutPlane(const TScoutPlane&) = delete;
  TScoutPlane& operator=(const TScoutPlane&) = delete;

  // size: the plane's extent along side and axis (model units); half of each becomes the half
  // span until the next SetDirections.  colour: 0..1 RGB of the lines, the image plane's frame
  // and its outline.
  void SetSizeAndColor(const double size[2], const double colour[3]);
  // See the class comment.  A direction or an origin that is not a number is reported ("NAN in
  // Scout Directions") and leaves the plane where it was; so do (with one log line per run of
  // such frames, no message) a zero direction and a normal parallel to the axis, which span no
  // plane.  The slice is switched off unless mode is 2; it is switched on only by SetVisible.
  void SetDirections(int mode, const double origin[3], const double normal[3], const double axis[3],
                     double margin);
  // Lines visible when visible and mode 1; slice on when visible and mode 2, its interaction
  // (which moves nothing) as `interaction`; otherwise both off.
  void SetVisible(int visible, int interaction);
  // The end point of the first line (corner 1).
  void GetCorner(double out[3]) const;

  // The rectangle's centre after the last placement.
  void GetCenter(double out[3]) const;
  // The frame of the last placement, normalised.
  void GetNormal(double out[3]) const;
  void GetAxis(double out[3]) const;
  void GetSide(double out[3]) const;
  // Signed half extents along side and axis (negative or zero after a walk).
  double GetHalfSideSpan() const { return HalfSideSpan; }
  double GetHalfAxisSpan() const { return HalfAxisSpan; }
  // Corners c0..c3 in order around the rectangle.
  void GetCorners(double out[4][3]) const;
  void GetColour(double out[3]) const;
  int GetMode() const { return Mode; }
  bool IsPlaced() const { return placed; }
  // Whether the last placement spans a rectangle of some area (not all corners on one point).
  bool HasArea() const;
  bool IsOutlineVisible() const;
  bool IsSliceOn() const { return sliceOn; }
  bool IsSliceInteractive() const { return sliceInteractive; }
  vtkActor* GetOutlineActor(int i) const;
  xImagePlaneWidget* GetPlaneWidget() const;

 private:
  // The end point reached from `origin` along `direction` (see the class comment).
  void Walk(const double origin[3], const double direction[3], double end[3]) const;
  void ApplySlice();
  void SwitchSliceOff();
  // The interactor of the renderer's window, given to the widget when it changed.
  bool TakeInteractor();

  int Mode = 0;
  vtkRenderer* Renderer = nullptr;
  std::array<vtkSmartPointer<vtkLineSource>, 4> Lines;
  std::array<vtkSmartPointer<vtkPolyDataMapper>, 4> Mappers;
  std::array<vtkSmartPointer<vtkActor>, 4> Actors;
  vtkSmartPointer<xImagePlaneWidget> PlaneWidget;
  double Center[3] = {0, 0, 0};
  double Normal[3] = {0, 0, 1};
  double Axis[3] = {0, 1, 0};
  double Side[3] = {-1, 0, 0};
  double HalfSideSpan = 0.0;
  double HalfAxisSpan = 0.0;
  double Corners[4][3] = {};

  double colour[3] = {1, 1, 1};
  bool placed = false;
  bool sliceOn = false;
  bool sliceInteractive = false;
  bool hasImage = false;
  bool frameRefused = false;  // the last frame spanned no plane (logged once)
};
