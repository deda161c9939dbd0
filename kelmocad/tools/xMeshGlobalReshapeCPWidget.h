#pragma once
// xMeshGlobalReshapeCPWidget: the control-point cage of one mesh label in the control-point
// deformation tool.  At construction it puts 26 control points on the box of the label's mesh
// (local frame, xControlPointCage.h) and ties every mesh point to them by mean value coordinates,
// once: the cage is not re-fitted after a deformation.  The control point whose sphere (radius
// 0.5) the cursor ray meets nearest is hovered (a disc faces the viewer around it, the point turns
// the second palette colour; on equal distances the higher index wins).  A drag without modifier
// moves it in the plane facing the viewer, and every mesh point follows as the weighted sum of
// the control points; each step's time goes into the CAD log as "TransformMesh <seconds>".  A
// drag is one undo step "Global Deform": the label's points (xMeshLabelModifyUndo) and the cage
// (xMeshGlobalReshapeCPUndo, owned by this widget).
//
// @warning GUI thread only.

#include "xWidget.h"

#include <vtkActor.h>
#include <vtkDoubleArray.h>
#include <vtkPolyData.h>

#include <vtkSmartPointer.h>

#include <QObject>

class vtkTransform;
class vtkTransformFilter;
class vtkUnsignedCharArray;
class xMeshLabel;

class xMeshGlobalReshapeCPWidget : public xWidget {
 public:
  // overlay 1: the disc and the spheres go into the overlay renderer, else the main one.
  xMeshGlobalReshapeCPWidget(xMeshLabel* label, int overlay);
  ~xMeshGlobalReshapeCPWidget() override;

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;
  QString GetTitle() const override { return QObject::tr("Global Deform"); }

  xMeshLabel* GetLabel() const { return label; }
  vtkPolyData* GetCage() const { return cage; }
  vtkDoubleArray* GetWeights() const { return weights; }
  int GetHoveredPoint() const { return hovered; }
  bool IsDragging() const { return dragging; }
  vtkActor* GetDiscActor() const { return discActor; }
  // The mesh follows the cage (the weighted sums); what a drag step runs after moving the point.
  void DeformMesh();

 private:
  bool Hover(int x, int y, xViewWidget* view);
  // The world position of control point i and the view ray's point at its depth.
  void RayPointAt(int i, int x, int y, xViewWidget* view, double world[3], double onRay[3], double direction[3]) const;
  void SetPointColor(int i, int row);

  vtkSmartPointer<vtkActor> discActor;
  vtkSmartPointer<vtkPolyData> disc;
  vtkSmartPointer<vtkPolyData> cage;
  vtkSmartPointer<vtkUnsignedCharArray> colors;
  vtkSmartPointer<vtkTransformFilter> transformFilter;
  vtkSmartPointer<vtkActor> glyphActor;
  xMeshLabel* label;
  int overlay;
  int hovered = -1;
  bool dragging = false;
  double lastDragPoint[3] = {0, 0, 0};
  vtkSmartPointer<vtkDoubleArray> weights;
};
