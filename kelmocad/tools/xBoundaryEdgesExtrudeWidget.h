#pragma once
// xBoundaryEdgesExtrudeWidget ("Boundary Extrude", tool id 19, option "Reconstruction"): closes
// an open scan of a model reconstruction towards a flat base.  The model's longest open border
// is the ring; the reconstruction's first mesh becomes the extrusion (the ring, then the base
// ring, and the band of triangles between them, left open at the base) and its second the shell
// (its own copy of the base ring).  Both show half transparent.  The panel is bound to the
// reconstruction's values; a new extrusion height puts the base ring, in the plane perpendicular
// to the extrusion direction, at that height beyond the border point reaching furthest along it.
// The direction is an arrow (xInsertDirectionWidget) standing on the ring's centre: it starts
// away from the model across the ring's plane, the user drags its head, "Set Extrude Direction
// From View" turns it along the 3D view's viewing direction and "Reset Extrude Direction" back to
// the start, each one "Change Insert Direction" undo step; the base ring follows every change,
// live while the head is dragged.  The tool hands its input to the arrow.
//
// @warning GUI thread only.

#include "xBoundaryEdgesExtrudeParams.h"
#include "xWidget.h"

#include <QObject>

#include <vtkSmartPointer.h>

#include <array>
#include <memory>

class vtkPolyData;
class x3DMeshRepresentation;
class xInsertDirectionWidget;
class xMeshLabel;
class xModelReconstruction;
class xObject;

class xBoundaryEdgesExtrudeWidget : public xWidget {
 public:
  explicit xBoundaryEdgesExtrudeWidget(xObject* params);
  ~xBoundaryEdgesExtrudeWidget() override;
  QString GetTitle() const override { return QObject::tr("Boundary Extrude"); }
  ParameterList GetParameterObjects() const override { return {{GetTitle(), boundaryEdgesExtrudeParams.get()}}; }
  xBoundaryEdgesExtrudeParams* GetParams() const { return boundaryEdgesExtrudeParams.get(); }
  void OnViewEvent(xViewWidget* view, int code) override;

  // The ring's point count n (the extrusion mesh holds 2n points).
  vtkIdType GetRingSize() const;
  // The extrusion direction (unit, world), the arrow's; (0, 0, -1) without a ring.
  std::array<double, 3> GetDirection() const;
  // Turns the arrow to the direction at its stored length (no undo step); the base ring follows.
  void SetDirection(const double unit[3]);
  // Places the base ring (extrusion points n .. 2n-1) from the border ring, the arrow's tip and
  // direction and the height.
  void UpdateExtrusion();
  // Copies the base ring into the shell mesh's first n points.
  void UpdateShell();
  // The arrow; none without a ring.
  xInsertDirectionWidget* GetDirectionWidget() const { return directionWidget.get(); }

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMouseWheel(double delta, int modifiers, xViewWidget* view) override;
  bool OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) override;
  bool OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) override;
  bool OnCameraInteraction(xViewWidget* view) override;
  void OnReserved1(void* argument) override;
  void OnReserved2(void* argument) override;
  bool HitTest(int, int, int, xViewWidget*, xWidgetHit*) override { return false; }

 private:
  void BuildRing();
  // The ring's centre and the start direction: away from the model across the ring's plane.
  void StartDirection(double centre[3], double direction[3]) const;
  void RenderViews();

  std::unique_ptr<xBoundaryEdgesExtrudeParams> boundaryEdgesExtrudeParams =
      std::make_unique<xBoundaryEdgesExtrudeParams>();
  xModelReconstruction* reconstruction = nullptr;
  xMeshLabel* label = nullptr;
  vtkPolyData* extrusionMesh = nullptr;
  vtkPolyData* shellMesh = nullptr;
  vtkIdType ringSize = 0;
  bool middleDown = false;
  std::unique_ptr<xInsertDirectionWidget> directionWidget;
  std::unique_ptr<x3DMeshRepresentation> extrusionPreview, shellPreview;
};
