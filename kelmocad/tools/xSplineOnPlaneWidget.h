#pragma once
// xSplineOnPlaneWidget ("Spline On A Plane"): edits the control points of a spline lying on a
// plane in the CAD 3D view.  A left press away from the points adds one at the end (on the
// plane), a press on the spline's tube inserts one into the hovered segment, a drag moves the
// selected point (or, with Shift or in mode 3, every pickable point) in one of four constraints,
// Ctrl + press removes the selected point and a right release over the points reports the point.
// Owner tools (bar construction, milling subtraction) take over parts of the editing through the
// nine hooks, and follow the points through the points-changed hook; each may be empty.
//
// The spline is the owner's parametric function over the control points, drawn as a tube; the
// points are drawn as spheres.  Edits the tool makes itself push a "Points Modified" undo snapshot.
//
// @warning GUI thread only.

#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <vtkSmartPointer.h>
#include <vtkType.h>

#include <functional>
#include <memory>

class vtkParametricFunction;
class vtkParametricFunctionSource;
class vtkPolyData;
class x3DMeshRepresentation;
class x3DPointsRepresentation;
class xPicker;

class xSplineOnPlaneWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults): point, selected point, tube and
  // highlighted tube colours.
  static inline xToolClassDefaults classDefaults;

  // Drag constraints: 0 on the screen plane through the point, 1 along the plane normal, 2 in the
  // plane through the point, 3 like 0 but moving every pickable point.
  enum DragMode { kScreenPlane = 0, kAlongNormal = 1, kInPlane = 2, kMoveAll = 3 };

  xSplineOnPlaneWidget(vtkPolyData* controlPoints, vtkParametricFunction* spline, double size, bool undo);
  ~xSplineOnPlaneWidget() override;

  int GetMode() const { return dragMode; }
  void SetMode(int mode) { dragMode = mode; }
  // The same two under the names the bar construction tool uses for its edit modes.
  int GetConstraintMode() const { return GetMode(); }
  void SetConstraintMode(int mode) { SetMode(mode); }
  void SetPlaneNormal(const double normal[3]);
  // The direction modes 1 and 2 constrain to (a bar's insertion axis): the plane normal.
  void SetAxis(const float axis[3]) {
    const double normal[3] = {axis[0], axis[1], axis[2]};
    SetPlaneNormal(normal);
  }
  void SetPlaneOrigin(const double origin[3]);
  x3DPointsRepresentation* GetPointsRepresentation() const { return pointsRepresentation.get(); }
  x3DMeshRepresentation* GetSplineTube() const { return splineTube.get(); }
  vtkIdType GetSelectedPoint() const { return selectedPoint; }
  vtkIdType GetHoveredSegment() const { return hoveredSegment; }
  // No point selected or highlighted and no segment hovered: for an owner that replaced the
  // points (an undo of its own), so that no stale index survives into the next press.
  void ClearSelection();
  // Pushes a "Points Modified" snapshot (joining the last undo group when join is set and it can
  // be reopened), removes every control point.
  void ClearPoints(bool join);

  // The hooks.  A removal the may-remove hook vetoes keeps the point; the remove and insert hooks
  // edit the points themselves (the tool then only keeps its colour entries); adding needs the
  // may-add hook; the place hook adds the point itself and returns its index, or a negative
  // value to let the tool add it.
  std::function<bool()> mayRemove;
  std::function<void(vtkIdType index)> remove;
  std::function<void(vtkIdType index, const double position[3])> insert;
  std::function<bool()> mayAdd;
  std::function<vtkIdType(const double position[3])> place;
  std::function<void(int x, int y, int modifiers)> onLeftPress;
  std::function<void(int x, int y, int modifiers)> onDragEnd;
  std::function<void(vtkIdType index)> onRightClick;
  std::function<void()> beforeFirstPoint;
  // After every change of the control points made through the points representation (drags,
  // additions, insertions, removals, their undo), once the spline knows of it.
  std::function<void()> onPointsChanged;

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  QString GetTitle() const override;
  void OnViewEvent(xViewWidget* view, int code) override;

 private:
  bool Hover(const double pick[3], int picked, xViewWidget* view);
  bool Press(int x, int y, int modifiers, const double pick[3], xViewWidget* view);
  void Drag(int x, int y, int modifiers, xViewWidget* view);
  void MouseRay(int x, int y, xViewWidget* view, double nearPoint[3], double farPoint[3]) const;
  void PushUndo();
  void SetTubeHighlight(bool on);
  vtkIdType PointUnderMouse(const double pick[3], xViewWidget* view) const;
  void Render(xViewWidget* view);

  std::unique_ptr<x3DPointsRepresentation> pointsRepresentation;
  vtkSmartPointer<vtkParametricFunctionSource> splineSource;
  vtkSmartPointer<vtkParametricFunction> spline;
  std::unique_ptr<x3DMeshRepresentation> splineTube;
  std::unique_ptr<xPicker> pointPicker;
  int dragMode = kScreenPlane;
  vtkIdType selectedPoint = -1;
  vtkIdType hoveredSegment = -1;
  bool editing = false;
  double lastPosition[3] = {0, 0, 0};
  double planeNormal[3] = {0, 0, 0};
  double planeOrigin[3] = {0, 0, 0};
  [[maybe_unused]] double toolSize;
  float tubeColor[3];
  float tubeHighlight[3];
};
