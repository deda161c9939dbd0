#pragma once
// xAuxiliaryMeshLabel: a mesh a tool or panel shows in one view without it being a document
// object (an implant preview, a tool's temporary shape): its own copy of the mesh, drawn with
// the CAD headlight and without scalar colours by an actor that is never picked, placed by its
// own transform.  The actor enters its view when the view is shown or updated and leaves it when
// the view is hidden or destroyed, or when the label goes.
//
// @warning GUI thread only.

#include "xVisualDebugObject.h"

#include <vtkSmartPointer.h>

class vtkActor;
class vtkLinearTransform;
class vtkPolyData;
class vtkPolyDataMapper;
class vtkTransform;
class xPolyData;

class xAuxiliaryMeshLabel : public xVisualDebugObject {
 public:
  // mesh may be null (an empty mesh); it is copied.
  xAuxiliaryMeshLabel(vtkPolyData* mesh, const xColor& color, int viewId);
  ~xAuxiliaryMeshLabel() override;
  xAuxiliaryMeshLabel(const xAuxiliaryMeshLabel&) = delete;
  xAuxiliaryMeshLabel& operator=(const xAuxiliaryMeshLabel&) = delete;

  void OnViewEvent(xViewWidget* view, int code) override;
  // Stores the opacity as the colour's alpha and gives it to the actor.
  void SetOpacity(double opacity);
  // Copies the transform's matrix into the actor's own transform; the mesh stays as it is.
  void SetTransform(vtkLinearTransform* transform);

  vtkActor* GetActor() const;
  vtkPolyData* GetMesh() const;

 private:
  vtkSmartPointer<vtkTransform> transform;
  vtkSmartPointer<xPolyData> mesh;
  vtkSmartPointer<vtkPolyDataMapper> mapper;
  vtkSmartPointer<vtkActor> actor;
};
