#pragma once
// xBoundaryEdgesStraightenWidget: the tool that straightens the boundary edges of a mesh
// ("MeshLabel") (tool id 18).
//
// DetectBoundary finds the mesh's longest open boundary (in the label's frame), the mesh vertex
// nearest to each of its points, and the straightened copy of it the tool would apply: each
// point whose two loop edges are boundary edges of two different triangles moves to the middle
// of its neighbours, "Smooth Strength" passes in loop order, in place.  The mesh edit panel runs
// it when this tool becomes active while the panel is shown.
//
// The working line is shown as a red tube over the label (its radius grows slowly with the
// label's size).  "Apply" straightens the mesh itself: every ear of the loop (two loop edges on
// one triangle whose inner edge is shared) has its inner edge split, then the band within
// "Smooth Distance" of the loop is relaxed "Smooth Strength" passes; the new mesh replaces the
// label's as one undo step ("Boundary Straighten"), and the tool then closes.  Without a detected
// boundary of at least 3 points the mesh stays as it is (the tool still closes).
//
// @warning GUI thread only (DetectBoundary runs its task behind the progress dialog).

#include "xToolClassDefaults.h"
#include "xBoundaryEdgesStraightenParams.h"
#include "xWidget.h"

#include <QObject>

#include <vtkSmartPointer.h>

#include <memory>
#include <vector>

class vtkIdList;
class vtkPolyData;
class vtkTrivialProducer;
class x3DMeshRepresentation;
class xMeshLabel;
class xObject;
class xViewWidget;

class xBoundaryEdgesStraightenWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  // Reads the mesh label from the property "MeshLabel" of params (may be null): an object
  // pointer or a signed 64-bit address (vl::cad::AddressParam).
  explicit xBoundaryEdgesStraightenWidget(xObject* params);
  ~xBoundaryEdgesStraightenWidget() override;
  QString GetTitle() const override { return QObject::tr("Boundary Straighten"); }
  // Passed to the preview.
  void OnViewEvent(xViewWidget* view, int code) override;

  // The detection as a task behind the progress dialog "Detect Boundary", then a render.
  void DetectBoundary();
  // The detection itself (any thread that owns the label meanwhile).
  void RunDetection();
  // The working line := the boundary line straightened "Smooth Strength" passes.  Nothing for a
  // boundary line under 3 points.
  void UpdatePreview();
  // "Apply": the straightening behind a progress dialog titled with the tool's title, then the
  // tool closes (on the next pass of the event loop, as the call comes from its own button).
  void Apply();
  // The straightened mesh in world coordinates (the label is not changed); null without a
  // boundary of at least 3 points.
  vtkSmartPointer<vtkPolyData> StraightenedMesh() const;

  xMeshLabel* GetMeshLabel() const { return label; }
  vtkPolyData* GetBoundaryLine() const { return boundaryLine; }
  vtkPolyData* GetWorkingLine() const { return workingLine; }
  x3DMeshRepresentation* GetPreview() const { return preview.get(); }
  vtkIdList* GetLoopIds() const { return loopIds; }
  xBoundaryEdgesStraightenParams* GetParams() const { return boundaryEdgesStraightenParams.get(); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), boundaryEdgesStraightenParams.get()}}; }

 private:
  xMeshLabel* label = nullptr;  // not owned
  std::unique_ptr<xBoundaryEdgesStraightenParams> boundaryEdgesStraightenParams =
      std::make_unique<xBoundaryEdgesStraightenParams>();
  vtkSmartPointer<vtkPolyData> workingLine;
  vtkSmartPointer<vtkPolyData> boundaryLine;
  vtkSmartPointer<vtkIdList> loopIds;
  vtkSmartPointer<vtkTrivialProducer> workingSource;  // the working line as a pipeline input
  std::unique_ptr<x3DMeshRepresentation> preview;
  // Per mesh vertex the triangles holding it, as the detection found the mesh.
  std::vector<std::vector<vtkIdType>> trianglesAt;
};
