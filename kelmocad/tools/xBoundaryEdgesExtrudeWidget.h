#pragma once
// xBoundaryEdgesExtrudeWidget ("Boundary Extrude", tool id 19, option "Reconstruction"): closes
// an open scan of a model reconstruction towards a flat base.  The model's longest open border
// is the ring; the reconstruction's first mesh becomes the extrusion (the ring, then the base
// ring, and the band of triangles between them, left open at the base) and its second the shell
// (its own copy of the base ring).  Both show half transparent.  The panel is bound to the
// reconstruction's values; a new extrusion height puts the base ring, in the plane perpendicular
// to the extrusion direction, at that height beyond the border point reaching furthest along it.
// The direction starts away from the model across the ring's plane; "Set Extrude Direction From
// View" takes the 3D view's viewing direction.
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
  // The extrusion direction (unit, world) and the arrow's tip it is measured from.
  const std::array<double, 3>& GetDirection() const { return direction; }
  void SetDirection(const double unit[3]);
  // Places the base ring (extrusion points n .. 2n-1) from the border ring and the height.
  void UpdateExtrusion();
  // Copies the base ring into the shell mesh's first n points.
  void UpdateShell();
  // Away from the model across the ring's plane; nothing without a ring.
  void ResetDirection();
  // The viewing direction of the 3D view (into the screen).
  void SetDirectionFromView();

 private:
  void BuildRing();
  void RenderViews();

  std::unique_ptr<xBoundaryEdgesExtrudeParams> boundaryEdgesExtrudeParams =
      std::make_unique<xBoundaryEdgesExtrudeParams>();
  xModelReconstruction* reconstruction = nullptr;
  xMeshLabel* label = nullptr;
  vtkPolyData* extrusionMesh = nullptr;
  vtkPolyData* shellMesh = nullptr;
  vtkIdType ringSize = 0;
  std::array<double, 3> direction{{0, 0, -1}}, base{{0, 0, 0}};
  double arrowLength = 10.0;
  std::unique_ptr<x3DMeshRepresentation> extrusionPreview, shellPreview;
};
