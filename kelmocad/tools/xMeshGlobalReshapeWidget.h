#pragma once
// xMeshGlobalReshapeWidget: the global deform tool ("Local Geometry Transform", tool id 13).  The
// user grabs a point of a mesh label and pulls the region around it: without a modifier along the
// normal the point had when grabbed (an arrow shows it), with Shift freely in the plane facing the
// viewer at the grabbed depth.  The region within ToolSize of the grabbed vertex follows with a
// Gaussian fall-off of standard deviation 0.35 r (r = ToolSize / 2), through xGlobalReshape; the
// press first re-meshes the area within r.  One drag is one undo step "Global Deform", which
// takes back the re-meshing too.  What it may pick comes from the options bag as for the
// sculpting tool (xReshapeRestriction).  Shift+wheel changes the size, stored under
// "LocalGeometryTransform" / "ToolSize".
//
// @warning GUI thread only.

#include "xGlobalReshape.h"
#include "xToolClassDefaults.h"
#include "xMeshGlobalReshapeParams.h"
#include "xWidget.h"

#include <vtkActor.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkType.h>

#include <QObject>

#include <memory>

class vtkTransform;
class xMeshLabel;
class xObject;
class xReshapeRestriction;

class xMeshGlobalReshapeWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults): hover and drag colours.
  static inline xToolClassDefaults classDefaults;

  xMeshGlobalReshapeWidget(xObject* params, bool withUndo);
  ~xMeshGlobalReshapeWidget() override;

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) override {
    middlePressed = true;
    return xWidget::OnMiddleButtonDown(x, y, modifiers, view);
  }
  bool OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) override {
    middlePressed = false;
    return xWidget::OnMiddleButtonUp(x, y, modifiers, view);
  }
  bool OnMouseWheel(double delta, int modifiers, xViewWidget* view) override;
  bool OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) override;
  bool OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;

  QString GetTitle() const override { return QObject::tr("Local Geometry Transform"); }
  ParameterList GetParameterObjects() const override { return {{GetTitle(), meshGlobalReshapeParams.get()}}; }
  xMeshGlobalReshapeParams* GetParams() const { return meshGlobalReshapeParams.get(); }
  vtkActor* GetArrowActor() const { return arrowActor; }
  bool IsDragging() const { return dragging; }
  const xGlobalReshape& GetRegion() const { return region; }

 private:
  bool Hover(int modifiers);
  bool DragStart(int x, int y, int modifiers, xViewWidget* view);
  bool Drag(int x, int y, int modifiers, xViewWidget* view);
  void PlaceArrow(const double at[3]);
  void UpdateOutline();
  void HideAll();
  double Radius() const { return meshGlobalReshapeParams->ToolSize.GetValue() / 2.0; }

  vtkSmartPointer<vtkActor> arrowActor;
  vtkSmartPointer<vtkTransform> arrowTransform;
  vtkSmartPointer<vtkPolyData> outline;
  vtkSmartPointer<vtkActor> outlineActor;
  std::shared_ptr<xMeshGlobalReshapeParams> meshGlobalReshapeParams;
  xMeshLabel* currentLabel = nullptr;
  double lastDragPoint[3] = {0, 0, 0};
  float worldNormal[3] = {0, 0, 1};
  bool dragging = false;
  bool middlePressed = false;
  vtkIdType currentVertex = -1;
  double lineStart[3] = {0, 0, 0};
  double lineEnd[3] = {0, 0, 1};
  double picked[3] = {0, 0, 0};
  std::unique_ptr<xReshapeRestriction> restriction;
  xGlobalReshape region;
};
