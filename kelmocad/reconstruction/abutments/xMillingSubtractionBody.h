#pragma once
// xMillingSubtractionBody: the space a milling cutter sweeps along a path drawn over the crowns,
// as the mesh that the milling subtraction tool shows and cuts out of them.  The path is a
// cardinal spline through the control points, which the control-point editor edits in place;
// every change of the path spline rebuilds the body (an observer of its modified event).
//
// With A the milling direction, r = Diameter / 2, f = (1 - FlatPercentage / 100) r and
// D = Depth - f, every control point P gets, from the path's tangent T there (pointing back along
// the path), S = A x T, U = A across T and W = U x T: the depth point Q = P + A D + S D tan(Angle)
// and the tool point R = Q + U f + W r.  Cardinal splines through the Q and through the R are
// sampled with the path at n = max(K, length / 0.075) even parameters (the three in parallel),
// and three bands join them: the path band (the wall from the path down to Q), the tool band
// (quarter-ellipse rows from Q to R, the cutter's rounded corner) and the outer band (straight
// rows from R to the outer curve, OuterOffset across the direction).  Where the outer side is
// the inside of a bend tighter than OuterOffset, the rows to the offset's outline would cross
// (or, with such a bend at an end, the outline has no arc beside the curve): the outer band's
// rows then run straight across from R, shortened until none crosses another or the curves, and
// its smoothing is left out (it is left out altogether when no such rows can be found).  A
// corner taller than the depth starts at the path itself.
//
// The three bands alone are an open sheet, which a mesh difference cannot take out of a crown:
// the body is closed above it by a lid at kLift above the path (the path lies at the level of
// the crowns' nearest point), a wall up from the outer curve and a cap at each end.  While the
// user drags (interactive) the bands are built and joined as they are; the final build cleans
// and smooths the tool band (2 passes) and the outer band (200 passes, rims kept), welds the
// pieces into one closed mesh and turns it outwards.  Each build writes the control points to
// the CAD log.
//
// Fewer than two control points (or all in one place), no milling direction yet, or a diameter
// or depth that is not positive give an empty body.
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
  static constexpr int kRows = 20;
  static constexpr int kToolSmoothing = 2;
  static constexpr int kOuterSmoothing = 200;

  // The triangles of each piece of the last build.
  struct PieceCounts {
    vtkIdType path = 0;
    vtkIdType tool = 0;
    vtkIdType outer = 0;
    vtkIdType closing = 0;
  };

  xMillingSubtractionBody();
  ~xMillingSubtractionBody();
  xMillingSubtractionBody(const xMillingSubtractionBody&) = delete;
  xMillingSubtractionBody& operator=(const xMillingSubtractionBody&) = delete;

  vtkPolyData* GetOutputMesh() const { return outputMesh; }
  xParametricSpline* GetPathSpline() const;
  vtkPoints* GetControlPoints() const { return controlPoints; }
  // The curves Q (depth) and R (tool), one point per control point.
  xParametricSpline* GetDepthSpline() const;
  xParametricSpline* GetToolSpline() const;
  vtkPoints* GetDepthPoints() const { return depthPoints; }
  vtkPoints* GetToolPoints() const { return toolPoints; }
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
  const PieceCounts& GetPieceCounts() const { return counts; }
  // The outer curve of the last build (empty without an outer band).
  vtkIdType GetOuterCurvePointCount() const;
  vtkPoints* GetOuterCurve() const { return outerCurve; }

 private:
  static void OnPathChanged(vtkObject* caller, unsigned long event, void* client, void* data);

  vtkSmartPointer<vtkPolyData> outputMesh;
  vtkSmartPointer<xParametricSpline> pathSpline;
  vtkSmartPointer<vtkCallbackCommand> changeCommand;
  vtkSmartPointer<xParametricSpline> depthSpline;
  vtkSmartPointer<xParametricSpline> toolSpline;
  vtkSmartPointer<vtkPoints> controlPoints;
  vtkSmartPointer<vtkPoints> depthPoints;
  vtkSmartPointer<vtkPoints> toolPoints;
  vtkSmartPointer<vtkPolyData> controlPointMesh;
  std::optional<std::array<double, 3>> direction;
  xMillingSubtractionParameters parameters;
  bool interactive = false;
  bool updating = false;
  PieceCounts counts;
  vtkSmartPointer<vtkPoints> outerCurve;
};
