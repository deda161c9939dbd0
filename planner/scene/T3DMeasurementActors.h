#pragma once
// T3DMeasurementActors: what a 3D distance or angle measurement shows in the 3D view's renderer.
//
// It keeps up to three picked points (model coordinates): points 0 and 1 are the ends of the
// distance, point 2 the vertex of the angle.  From them it builds, into the renderer:
//  - a sphere per given point (green at point 0, red at point 1, blue at point 2; point 2 only in
//    angle mode), sized so that it keeps 4 pixels on screen at the current camera;
//  - once points 0 and 1 are given, a red line between them and a label with their distance in
//    millimetres ("12.3mm": the model points scaled by the volume's smallest spacing);
//  - in angle mode, once all three are given, blue lines from points 0 and 1 to point 2 and a
//    label with the angle at point 2 in degrees ("37.5°").
// The labels are screen-space text (white, bold, shadowed, 18 points) placed at the projection of
// the distance's midpoint (18 pixels to the left) and of the vertex.
//
// Every SetPoint and SetMode rebuilds all VTK objects from scratch; UpdateView only resizes the
// spheres and moves the labels after the camera changed.  Points are only added or replaced:
// switching an angle measurement to distance mode hides point 2 but keeps it.
//
// Without a volume the distance line shows without a length label (no millimetres to give);
// without a renderer nothing is shown, the texts are still computed.  Label positions need the
// renderer's window (they stay where they are without one), the sphere size the main window's
// render window (TPlannerServices::GetRenderWindow; without one the spheres keep VTK's default).
//
// @sa T3DMeasurement

#include <QString>

#include <vtkSmartPointer.h>

#include <array>

class vtkActor;
class vtkLineSource;
class vtkPolyDataMapper;
class vtkProp;
class vtkRenderer;
class vtkSphereSource;
class vtkTextActor;

class T3DMeasurementActors {
 public:
  static constexpr int kDistanceMode = 0;
  static constexpr int kAngleMode = 1;
  // Display offset (pixels, each way) whose world length is the sphere radius.
  static constexpr int kSpherePixels = 4;
  // The length label sits this many pixels left of the projected midpoint.
  static constexpr int kLengthLabelShift = 18;

  // renderer: where every actor goes (not owned; may be null).
  explicit T3DMeasurementActors(vtkRenderer* renderer);
  ~T3DMeasurementActors();
  T3DMeasurementActors(const T3DMeasurementActors&) = delete;
  T3DMeasurementActors& operator=(const T3DMeasurementActors&) = delete;

  // With index 0..2 stores the point there and marks it given; then rebuilds.  Other indices
  // store nothing (a negative one still rebuilds).
  void SetPoint(const double point[3], int index);
  // 0 distance, 1 angle; then rebuilds.
  void SetMode(int mode);
  int GetMode() const { return mode; }
  // Everything anew from the points and the mode.
  void Rebuild();
  // Sphere radii and label positions for the current camera.
  void UpdateView();
  // The point to pick next: 1 when point 0 is missing, 2 when point 1 is, 3 in angle mode when
  // point 2 is, else 0 (complete).
  int GetNextPoint() const;
  // The index of the point sphere that is this prop; -1 for any other prop and for null.
  int FindPointActor(vtkProp* prop) const;
  // Removes every sphere, line and label from the renderer and drops them.
  void Clear();

  // The label look shared by both labels.
  static void StyleLabel(vtkTextActor* label);

  // ---- state read by the owner and tests -------------------------------------------------------
  bool IsPointSet(int index) const;
  const double* GetPoint(int index) const;
  // The last texts shown (empty until the first label).
  QString GetLengthText() const { return lengthText; }
  QString GetAngleText() const { return angleText; }
  vtkRenderer* GetRenderer() const { return renderer; }
  // Null when not shown.
  vtkActor* GetSphereActor(int index) const;
  vtkSphereSource* GetSphereSource(int index) const;
  vtkActor* GetDistanceLineActor() const;
  vtkActor* GetAngleLineActor(int index) const;
  vtkTextActor* GetLengthLabel() const;
  vtkTextActor* GetAngleLabel() const;

 private:
  struct Sphere {
    vtkSmartPointer<vtkSphereSource> source;
    vtkSmartPointer<vtkPolyDataMapper> mapper;
    vtkSmartPointer<vtkActor> actor;
  };
  struct Line {
    vtkSmartPointer<vtkLineSource> source;
    vtkSmartPointer<vtkPolyDataMapper> mapper;
    vtkSmartPointer<vtkActor> actor;
  };

  Line MakeLine(const double* a, const double* b, const double colour[3]);
  vtkSmartPointer<vtkTextActor> MakeLabel(const QString& text);
  void AddToRenderer(vtkProp* prop);
  void RemoveFromRenderer(vtkProp* prop);
  // The renderer's display position of a world point; false without the renderer's window.
  bool WorldToDisplay(const double world[3], double display[2]) const;

  vtkRenderer* renderer = nullptr;
  std::array<std::array<double, 3>, 3> points{};
  std::array<int, 3> pointSet{0, 0, 0};
  int mode = kDistanceMode;
  std::array<Sphere, 3> spheres;
  Line distanceLine;
  std::array<Line, 2> angleLines;
  vtkSmartPointer<vtkTextActor> lengthLabel;
  vtkSmartPointer<vtkTextActor> angleLabel;
  QString lengthText;
  QString angleText;
};
