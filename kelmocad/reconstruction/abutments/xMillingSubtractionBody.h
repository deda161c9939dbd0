#pragma once
// xMillingSubtractionBody: the space a milling cutter sweeps along a path drawn over the crowns,
// as one closed mesh that the milling subtraction tool shows and cuts out of them.  The path is
// a cardinal spline through the control points, which the control-point editor edits in place;
// every change of the path spline rebuilds the body (an observer of its modified event).
//
// With A the milling direction, F the path's forward tangent at a sample, W = F x A across it,
// r = Diameter / 2, f = (1 - FlatPercentage / 100) r and D = Depth - f, every sample P of the
// path gets one convex cross-section, across (W) and down (A): from above the path (the lift
// 1.0 against A, clear of the crowns since the path lies at the level of their nearest point)
// down the wall to Q = P + A D + W D tan(Angle), along the tool's rounded corner
// Q + sin(t) f A + (1 - cos t) r W (t from 0 to 90 degrees) to R = Q + A f + W r, along the
// floor to R + W OuterOffset and back up.  The sections are joined into a tube, closed by a cap
// at each end and oriented outwards.  The path is sampled every 0.075 along the control
// polyline (never fewer samples than control points).
//
// Fewer than two control points, or no milling direction yet, give an empty body.  The
// interactive flag only marks a drag in progress; leaving it rebuilds once.  A path that bends
// towards the floor's side more sharply than the floor is wide folds the tube over itself; the
// boolean then refuses the body and the crowns stay as they were.
//
// @warning GUI thread only.

#include <vtkSmartPointer.h>

#include <array>
#include <optional>

class vtkCallbackCommand;
class vtkObject;
class vtkPoints;
class vtkPolyData;
class xParametricSpline;

struct xMillingSubtractionParameters {
  float Depth = 3.0f;
  float Diameter = 1.0f;
  float Angle = 0.0f;
  float FlatPercentage = 0.0f;
  float OuterOffset = 5.0f;
};

class xMillingSubtractionBody {
 public:
  static constexpr double kSampleSpacing = 0.075;
  static constexpr double kLift = 1.0;
  static constexpr int kCornerSteps = 8;

  xMillingSubtractionBody();
  ~xMillingSubtractionBody();
  xMillingSubtractionBody(const xMillingSubtractionBody&) = delete;
  xMillingSubtractionBody& operator=(const xMillingSubtractionBody&) = delete;

  vtkPolyData* GetOutputMesh() const { return outputMesh; }
  xParametricSpline* GetPathSpline() const;
  vtkPoints* GetControlPoints() const { return controlPoints; }
  // The control points as a point mesh (sharing the points), for the control-point editor.
  vtkPolyData* GetControlPointMesh() const { return controlPointMesh; }

  // The milling direction (need not be of unit length; a zero vector unsets it).  No rebuild.
  void SetDirection(const double direction[3]);
  bool HasDirection() const { return direction.has_value(); }
  void SetInteractive(bool on);
  bool IsInteractive() const { return interactive; }
  // Stores the values and rebuilds.
  void SetParameters(const xMillingSubtractionParameters& values);
  xMillingSubtractionParameters GetParameters() const { return parameters; }

  // Rebuilds the output mesh from the control points.
  void Update();
  // How many samples the path of the current control points gets (0 below two points).
  int SampleCount() const;

 private:
  static void OnPathChanged(vtkObject* caller, unsigned long event, void* client, void* data);

  vtkSmartPointer<vtkPolyData> outputMesh;
  vtkSmartPointer<xParametricSpline> pathSpline;
  vtkSmartPointer<vtkCallbackCommand> changeCommand;
  vtkSmartPointer<vtkPoints> controlPoints;
  vtkSmartPointer<vtkPolyData> controlPointMesh;
  std::optional<std::array<double, 3>> direction;
  xMillingSubtractionParameters parameters;
  bool interactive = false;
  bool updating = false;
};
