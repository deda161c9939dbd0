#pragma once
// xMeshLabelOrientateWidget: the orientation handle of one mesh label, shown by the orientation
// tool.  A flat magenta band facing the camera surrounds the mesh; three arrows show the frame
// being edited (red x, green y, blue z), a blue ball marks the centre and a grey line runs
// through it along z.  Dragging the band turns the shown frame about the view direction; the
// label itself does not change until the release, which gives it the turned frame as one
// "Orientation" step while its points are re-expressed so that it stays where it is in the world.
//
// @warning GUI thread only.

#include "IxInputModeEvents.h"
#include "xTransformWidget.h"

#include <vtkSmartPointer.h>

#include <QString>

#include <array>

class vtkActor;
class vtkArrowSource;
class vtkCallbackCommand;
class vtkLineSource;
class vtkPolyData;
class vtkTransform;
class xMeshLabel;

class xMeshLabelOrientateWidget : public xTransformWidget, public IxActiveCameraEvent {
 public:
  explicit xMeshLabelOrientateWidget(xMeshLabel* label);
  ~xMeshLabelOrientateWidget() override;

  QString GetTitle() const override;
  ParameterList GetParameterObjects() const override { return {}; }
  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;
  void OnActiveCameraChanged(IxActiveCameraEvent* sender, xViewWidget* view) override;

  // The frame := the label's matrix (its transform changed).
  void FollowLabel();
  // The band faces the 3D view's camera; the arrows and the line follow the frame.
  void PlaceHandle();

  // State, for the tool and the tests.
  xMeshLabel* GetLabel() const { return label; }
  vtkTransform* GetFrame() const { return frame; }
  const double* GetCentre() const { return centre; }
  double GetRadius() const { return radius; }
  double GetScale() const { return scale; }
  bool IsRingHovered() const { return ringHovered; }
  vtkActor* GetRingActor() const { return ringActor; }
  vtkTransform* GetRingTransform() const { return ringTransform; }
  vtkActor* GetArrowActor(int axis) const { return arrows[size_t(axis)].actor; }
  vtkTransform* GetArrowTransform(int axis) const { return arrows[size_t(axis)].transform; }

 private:
  struct Arrow {
    vtkSmartPointer<vtkActor> actor;
    vtkSmartPointer<vtkTransform> transform;
  };
  bool HitOnRingPlane(int x, int y, xViewWidget* view, double hit[3]) const;
  void SetRingColour(bool highlighted);

  xMeshLabel* label = nullptr;
  vtkSmartPointer<vtkTransform> frame;
  vtkSmartPointer<vtkPolyData> ringMesh;
  vtkSmartPointer<vtkActor> ringActor;
  vtkSmartPointer<vtkTransform> ringTransform;
  vtkSmartPointer<vtkArrowSource> arrowSource;
  std::array<Arrow, 3> arrows;
  vtkSmartPointer<vtkActor> centreActor;
  vtkSmartPointer<vtkLineSource> axisLine;
  vtkSmartPointer<vtkActor> axisLineActor;
  vtkSmartPointer<vtkCallbackCommand> observer;
  unsigned long observerTag = 0;
  double radius = 1.5;
  double scale = 0.5;
  double centre[3] = {0, 0, 0};
  double lastPoint[3] = {0, 0, 0};
  bool ringHovered = false;
  bool dragStarted = false;
};
