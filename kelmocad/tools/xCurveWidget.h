#pragma once
// xCurveWidget: the curve sub-tool that other CAD tools embed to draw a curve on one mesh in the
// 3D view.  While open the curve is a chain of control points: a press on empty surface appends
// a point, a press on the hovered curve inserts one into that segment, a drag moves the hovered
// point (dragging an end onto the other end closes the chain), a Ctrl-press removes it.  Once
// closed the handles hide and the curve is a dense loop (resampled to about 0.2 x Scale apart
// when ResampleWhenClosed) that strokes reshape: a click pulls the loop with a Gaussian falloff, a
// stroke re-routes the arc between its ends.  The curve is a Kochanek spline through the control
// points, sampled 11 times per segment.
//
// Each gesture records its starting state (xCurveUndo) as one "Selection Curve" undo group at
// the release; a camera interaction that starts during a gesture puts that state back.  The
// gesture core works on world points (HoverAt, PressAt, DragAt, Release); the event handlers pick
// the target actor and feed it.
//
// @warning GUI thread only.  CurveChanged runs inside the tool's input handling.

#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <vtkSmartPointer.h>
#include <vtkType.h>

#include <QString>

#include <functional>
#include <memory>

class QObject;
class vtkActor;
class vtkCellLocator;
class vtkGlyph3D;
class vtkLinearTransform;
class vtkParametricFunctionSource;
class vtkPoints;
class vtkPolyData;
class vtkSphereSource;
class vtkTransform;
class vtkTubeFilter;
class vtkUnsignedCharArray;
class xCurveUndo;
class xMeshLabel;
class xParametricSpline;
class xPicker;

class xCurveWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults): the handle and curve colour, then the
  // highlight colour; red and green until they are filled.
  static inline xToolClassDefaults classDefaults;
  static constexpr double kHandleRadius = 0.1;
  static constexpr double kTubeRadius = 0.025;
  static constexpr int kSegmentSamples = 10;
  static constexpr int kSplineKind = 2;
  // The gesture in progress.
  enum GestureMode { kNoGesture = 0, kPointAdded = 1, kPointDragged = 2, kDeleteArmed = 3, kStroke = 4 };

  using CurveCallback = std::function<void(vtkPolyData*)>;

  // initialPoints: an existing closed curve to start from, or null; params: owned, may be null.
  xCurveWidget(vtkActor* targetActor, xMeshLabel* meshLabel, vtkPolyData* initialPoints, QObject* params,
               const QString& title, bool useOverlayRenderer, bool resampleWhenClosed, bool withUndo);
  ~xCurveWidget() override;

  // --- what embedding tools call ------------------------------------------------------------
  void SetScale(double s);
  double GetScale() const { return scale; }
  void SetClosingEnabled(bool on) { closingEnabled = on; }
  // Starts from the point list (the closed state stays); nothing for an empty or null set.
  void SetControlPoints(vtkPoints* points);
  void Reset();
  bool IsClosed() const { return closed; }
  // Moves the control points with the transform; the caller records an xCurveUndo first.
  void TransformCurve(vtkLinearTransform* transform);
  // The curve as a point list (a closed curve without a repeated first point).
  vtkPolyData* GetControlPoints() const { return controlPoints; }
  vtkPolyData* GetCurvePolyline() const { return curvePolyline; }
  void SetCurveChanged(CurveCallback callback) { curveChanged = std::move(callback); }
  // A picker of the embedding tool that also picks (the nearer hit wins); not owned.
  void SetExternalPicker(xPicker* picker) { externalPicker = picker; }
  int GetSelectedPoint() const { return selectedPoint; }
  int GetInsertSegment() const { return insertSegment; }
  int GetMode() const { return mode; }
  // The last left press was a plain click in a 3D view that found no point of the target (off
  // its silhouette or on a protected part), so it changed nothing; embedding tools say why.
  bool PressMissedTarget() const { return pressMissed; }
  bool IsCurveHighlighted() const { return curveHighlighted; }
  // The handles, the curve, the stroke and the cursor sphere.
  std::vector<vtkProp*> GetProps() const;
  // Shows the cursor sphere at `world` (a place the embedding tool points the user to) until the
  // next gesture starts.
  void MarkPlace(const double world[3]);

  // --- the gesture core on picked world points --------------------------------------------
  // The pointer hovers over `world` with no button held.
  void HoverAt(const double world[3]);
  // The left press at `world` (null: the press missed the target).
  void PressAt(const double* world, int modifiers);
  // A motion with the left button held.
  void DragAt(const double* world, int modifiers);
  // The left release.
  void Release();

  // --- xWidget ---------------------------------------------------------------------------
  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnCameraInteraction(xViewWidget* view) override;
  bool HitTest(int x, int y, int modifiers, xViewWidget* view, xWidgetHit* record) override;
  // The hovered handle and segment put out (nothing while the left button is held).
  void ClearHover() override;
  // The record's part of HitTest for a point already picked on the target.
  bool OfferPoint(const double world[3], xWidgetHit* record);
  QString GetTitle() const override { return title; }
  ParameterList GetParameterObjects() const override;
  void Hide() override;
  void Show() override;
  void OnViewEvent(xViewWidget* view, int code) override;

 private:
  friend class xCurveUndo;

  // A new gesture: the stroke cleared, the state recorded, no mode yet.
  void BeginGesture();
  bool PickSurface(int x, int y, xViewWidget* view, xWidgetHit* hit, double out[3]);
  // The closest surface point (world in, world out); false without a surface.
  bool ProjectOntoSurface(const double world[3], double out[3]) const;
  // Without a mesh label: the target mesh's closest cell (-1 for none) and point, in its frame.
  vtkIdType TargetClosestCell(const double world[3], double closest[3]) const;
  bool SurfaceNormalNear(const double world[3], double normal[3]) const;
  bool IsProtected(const double world[3]) const;
  int NearestControlPoint(const double world[3], double* distance) const;
  void RefreshSpline();
  void UpdateCurve();
  void ResampleClosedCurve();
  void RecolourAll();
  void SetPointColour(int index, bool highlight);
  void SetCurveHighlight(bool on);
  void ClearStroke();
  void StrokeClick(const double target[3]);
  void StrokeReroute(vtkPoints* stroke);
  void NotifyChanged();
  void RenderViews();


  xToolClassDefaults::Rgb normalColour{{255, 0, 0}};
  xToolClassDefaults::Rgb highlightColour{{0, 255, 0}};
  vtkSmartPointer<vtkSphereSource> handleSource;
  vtkSmartPointer<vtkGlyph3D> handleGlyphs;
  vtkSmartPointer<vtkPolyData> controlPoints;
  vtkSmartPointer<vtkActor> handleActor;
  vtkSmartPointer<vtkUnsignedCharArray> pointColors;
  vtkSmartPointer<xParametricSpline> spline;
  vtkSmartPointer<vtkPolyData> curvePolyline;
  vtkSmartPointer<vtkTubeFilter> curveTube;
  vtkSmartPointer<vtkActor> curveActor;
  vtkSmartPointer<vtkPoints> strokePoints;
  vtkSmartPointer<xParametricSpline> strokeSpline;
  vtkSmartPointer<vtkParametricFunctionSource> strokeSource;
  vtkSmartPointer<vtkTubeFilter> strokeTube;
  vtkSmartPointer<vtkActor> strokeActor;
  vtkSmartPointer<vtkSphereSource> cursorSphereSource;
  vtkSmartPointer<vtkActor> cursorSphereActor;
  int mode = kNoGesture;
  bool useOverlayRenderer = false;
  std::unique_ptr<xPicker> ownPicker;
  xPicker* externalPicker = nullptr;
  bool closingEnabled = true;
  double scale = 1.0;
  CurveCallback curveChanged;
  int selectedPoint = -1;
  int insertSegment = -1;
  double dragStart[3] = {0, 0, 0};
  bool dragStarted = false;
  bool resampleWhenClosed = false;
  bool closed = false;
  bool justClosed = false;
  bool curveHighlighted = false;
  bool middleHeld = false;
  bool pressMissed = false;
  vtkSmartPointer<vtkTransform> targetToWorld;
  vtkSmartPointer<vtkTransform> worldToTarget;
  vtkSmartPointer<vtkCellLocator> targetLocator;
  vtkSmartPointer<vtkPolyData> targetMesh;
  vtkActor* targetActor = nullptr;
  xMeshLabel* meshLabel = nullptr;
  QString title;
  std::unique_ptr<QObject> params;
  std::unique_ptr<xCurveUndo> pendingUndo;
};
