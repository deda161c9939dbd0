#pragma once
// xTeethChainToothRotateWidget: the rotation gizmo the teeth chain tool opens on one tooth with an
// Alt drag.  A blue sphere marks the tooth's pivot and three dashed rings (red x, green y, blue z)
// surround it along the tooth's own axes; dragging a ring turns about that axis.  The handle
// changes no tooth itself: it reports each increment through RotateCallback, and its owner turns
// the tooth and re-lays the chain.  It is never a tool of its own (no undo marker); its owner
// hands it the events first.
//
// Rings are found by a ray through fat pick tori that are never drawn, so a thin dashed ring is
// easy to grab.  While a ring is dragged the handle stops following the tooth (it turns by the
// increments it reports); on release it settles on the tooth again.
//
// @warning GUI thread only.

#include "xTransformWidget.h"

#include <vtkSmartPointer.h>

#include <QString>

#include <array>
#include <functional>
#include <memory>

class vtkActor;
class vtkCallbackCommand;
class vtkPolyData;
class vtkSphereSource;
class vtkTransform;
class vtkTransformFilter;
class xMeshLabel;
class xPickLocators;

class xTeethChainToothRotateWidget : public xTransformWidget {
 public:
  using RotateFunction = std::function<void(vtkTransform* increment)>;
  using RotationStartFunction = std::function<void(const double centre[3], const double axis[3], const double start[3])>;
  using RotationEndFunction = std::function<void()>;

  explicit xTeethChainToothRotateWidget(xMeshLabel* tooth);
  ~xTeethChainToothRotateWidget() override;

  void SetRotateCallback(RotateFunction callback) { rotateCallback = std::move(callback); }
  void SetRotationStartCallback(RotationStartFunction callback) { rotationStartCallback = std::move(callback); }
  void SetRotationEndCallback(RotationEndFunction callback) { rotationEndCallback = std::move(callback); }

  // Handle := the tooth's rotation, then the move to its pivot (skipped while a ring is dragged).
  void PlaceAtTooth();

  QString GetTitle() const override;
  ParameterList GetParameterObjects() const override { return {}; }
  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;

  // State, for the owner and the tests.
  xMeshLabel* GetTooth() const { return tooth; }
  int GetHighlightedRing() const { return highlightedRing; }
  bool IsRotating() const { return rotating; }
  vtkTransform* GetHandleTransform() const { return handleTransform; }
  vtkActor* GetRingActor(int axis) const { return axes[size_t(axis)].ringActor; }
  vtkActor* GetPivotActor() const { return sphereActor; }
  double GetRingRadius() const { return ringRadius; }
  double GetHandleScale() const { return handleScale; }

 private:
  struct Axis {
    vtkSmartPointer<vtkTransform> transform;
    vtkSmartPointer<vtkTransformFilter> ringFilter;
    vtkSmartPointer<vtkActor> ringActor;
    vtkSmartPointer<vtkTransformFilter> pickFilter;
    vtkSmartPointer<vtkActor> pickActor;
  };

  // The ring under the pick ray (the nearest of the three pick tori) and where the ray meets it.
  int PickRing(const double start[3], const double direction[3], double reach, double hit[3]);
  void ColourRing(int axis, bool highlighted);

  xMeshLabel* tooth = nullptr;
  vtkSmartPointer<vtkSphereSource> sphere;
  vtkSmartPointer<vtkActor> sphereActor;
  std::array<Axis, 3> axes;
  vtkSmartPointer<vtkPolyData> dashedRing;
  vtkSmartPointer<vtkPolyData> pickTorus;
  vtkSmartPointer<vtkTransform> handleTransform;
  vtkSmartPointer<vtkCallbackCommand> observer;
  unsigned long originTag = 0;
  unsigned long transformTag = 0;
  bool follow = true;
  std::unique_ptr<xPickLocators> locators;
  RotateFunction rotateCallback;
  RotationStartFunction rotationStartCallback;
  RotationEndFunction rotationEndCallback;
  double ringRadius = 1.5;
  double handleScale = 1.0;
  int highlightedRing = -1;
  double previousPoint[3] = {0, 0, 0};
  bool rotating = false;
  double pivot[3] = {0, 0, 0};
};
