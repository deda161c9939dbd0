#pragma once
// xMeshFitCircleWidget: defines a circular margin on a cylindrical feature of a scanned model,
// such as the rim of a scan body ("ModelLabel" and "MarginLine", both addresses).  While the
// mouse moves over the model the tool walks chains of mesh edges that run on as straight as they
// started from each edge of the triangle under the cursor, fits a circle through three vertices
// of the longest chain and shows it as a translucent red ring; a left press writes the circle
// into the record: about every 0.1 mm a point of it as the line, the ring as the margin mesh,
// the circle's frame (z its axis, on the side of the model's z; x the model's x laid into its
// plane; origin its centre) as the transform and its radius, then reports the radius
// (onCommitted).  A chain whose circle would stand on edge (on a height-field scan the edges run
// across a stump, not round it) gives way to the ring of the model's cross-section across its z
// through the picked point.  A chain of fewer than three vertices, or one that runs straight so that its
// three points are collinear, gives no circle: preview and record stay as they were.
//
// While the tool lives only the model is pickable and in the overlay layer; every other mesh
// object is drawn at half opacity (left so when the tool ends).  A host walking on to the next
// tooth makes the next tool before the last one goes: only the last live tool gives the objects
// their picking and layer back.
//
// @warning GUI thread only.  onCommitted runs inside the tool's input handling.

#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <vtkActor.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkType.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

class vtkParametricFunctionSource;
class vtkParametricTorus;
class vtkPolyData;
class xMarginLine;
class xMeshLabel;
class xObject;
class xPicker;

class xMeshFitCircleWidget : public xWidget {
 public:
  static inline xToolClassDefaults classDefaults;
  // A chain stops where it turns by more than this against its first step (radians, about 5°).
  static constexpr double kMaxTurn = 0.0873;
  // A chain's circle whose axis leans further than this from the model's z stands on edge: the
  // ring is then taken from the model's cross-section there (radians, 45°).
  static constexpr double kMaxAxisTilt = M_PI / 4;
  static constexpr double kPointSpacing = 0.1;
  static constexpr double kRingTubeRadius = 0.1;

  explicit xMeshFitCircleWidget(xObject* params);
  ~xMeshFitCircleWidget() override;

  // Both "ModelLabel" and "MarginLine" are in the bag.
  static bool CanCreate(xObject* params);

  std::function<void(float)> onCommitted;

  // The fit at a picked world point of the model; with commit (and a callback set) the record is
  // written too.  False when no circle fits there.
  bool FitAt(const double world[3], bool commit);
  // The longest edge chain through the triangle's edges (model vertex ids, in chain order).
  std::vector<vtkIdType> FindEdgeChain(vtkIdType triangle) const;
  float GetRadius() const { return radius; }
  vtkTransform* GetCircleTransform() const { return circleTransform; }
  vtkActor* GetRingActor() const { return ringActor; }

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  QString GetTitle() const override;
  void OnViewEvent(xViewWidget* view, int code) override;

 private:
  bool MainHandler(int x, int y, xViewWidget* view);
  // One direction's walk from `start`, its backward direction pointing to `towards`.
  std::vector<vtkIdType> Walk(vtkIdType start, vtkIdType towards, const std::vector<vtkIdType>& opposite) const;
  void Commit();

  xMeshLabel* model = nullptr;
  xMarginLine* line = nullptr;
  std::shared_ptr<xPicker> picker;
  vtkSmartPointer<vtkActor> ringActor;
  vtkSmartPointer<vtkParametricTorus> ringShape;
  vtkSmartPointer<vtkParametricFunctionSource> ringSource;
  vtkSmartPointer<vtkTransform> circleTransform;
  float radius = 0.f;
};
