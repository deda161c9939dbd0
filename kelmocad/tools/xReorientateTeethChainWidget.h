#pragma once
// xReorientateTeethChainWidget: turns a teeth chain's own frame about its centre, leaving the
// teeth where they are (tool id 3, "Reorientate Teeth"; the teeth placement's "Reorientate Teeth
// Widget").  A dashed ring that always faces the camera surrounds the chain's centre; dragging
// along it turns the frame about the view direction, and the three arrows and axis lines show the
// chain's turned axes.  One drag is one undo group "Orientation".
//
// @warning GUI thread only.

#include "IxInputModeEvents.h"
#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <vtkSmartPointer.h>

#include <QString>

#include <array>
#include <memory>

class vtkActor;
class vtkConeSource;
class vtkLineSource;
class vtkPolyData;
class vtkTransform;
class xObject;
class xTeethChain;
class xTeethChainTransformUndo;

class xReorientateTeethChainWidget : public xWidget, public IxActiveCameraEvent {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults): the ring's highlight, then its colour.
  static inline xToolClassDefaults classDefaults;

  // params carries "TeethChain" (the factory checks it).
  explicit xReorientateTeethChainWidget(xObject* params);
  ~xReorientateTeethChainWidget() override;

  QString GetTitle() const override;
  ParameterList GetParameterObjects() const override { return {}; }

  double GetHandleRadius() const { return handleRadius; }
  double GetHandleScale() const { return handleScale; }
  const double* GetCentre() const { return centre; }
  bool IsRingHovered() const { return ringHovered; }
  vtkActor* GetRingActor() const { return ringActor; }
  vtkTransform* GetRingTransform() const { return ringTransform; }
  vtkActor* GetArrowActor(int axis) const { return arrows[size_t(axis)].actor; }

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnCameraInteraction(xViewWidget*) override { return false; }
  void OnViewEvent(xViewWidget* view, int code) override;
  void OnActiveCameraChanged(IxActiveCameraEvent* sender, xViewWidget* view) override;

  // Turns the ring to face the view's camera and the arrows onto the chain's axes.
  void PlaceHandle(xViewWidget* view);

 private:
  struct Part {
    vtkSmartPointer<vtkActor> actor;
    vtkSmartPointer<vtkTransform> transform;
  };
  struct Line {
    vtkSmartPointer<vtkLineSource> source;
    vtkSmartPointer<vtkActor> actor;
  };
  // The view ray's hit on the ring's plane; false without a camera or for a ray in the plane.
  bool HitOnRingPlane(int x, int y, xViewWidget* view, double hit[3]) const;
  void SetRingColour(bool highlighted);

  xTeethChain* teethChain = nullptr;
  vtkSmartPointer<vtkPolyData> ringMesh;
  vtkSmartPointer<vtkActor> ringActor;
  vtkSmartPointer<vtkTransform> ringTransform;
  vtkSmartPointer<vtkConeSource> coneSource;
  std::array<Part, 3> arrows;
  vtkSmartPointer<vtkActor> centreActor;
  std::array<Line, 3> axisLines;
  double handleRadius = 1.5;
  double handleScale = 0.5;
  double centre[3] = {0, 0, 0};
  double lastPoint[3] = {0, 0, 0};
  std::unique_ptr<xTeethChainTransformUndo> snapshot;
  bool ringHovered = false;
  bool middleHeld = false;
  bool dragStarted = false;
};
