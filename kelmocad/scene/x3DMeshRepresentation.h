#pragma once
// x3DMeshRepresentation: an actor on a pipeline output (a tool's curve or mesh), placed by an
// optional transform and optionally drawn as a tube of a given radius.
//
// @warning GUI thread only.

#include "xRenderProperty.h"

#include <vtkSmartPointer.h>

#include <memory>

class vtkAbstractTransform;
class xViewProps;
class vtkActor;
class vtkAlgorithmOutput;
class vtkTransformPolyDataFilter;
class vtkTubeFilter;

class x3DMeshRepresentation : public xRenderProperty {
 public:
  x3DMeshRepresentation(vtkAlgorithmOutput* input, const float color[4], float opacity,
                        vtkAbstractTransform* transform, bool tube, float tubeRadius);
  ~x3DMeshRepresentation() override;
  // Shows the actor in the CAD 3D views as they are shown or updated.
  void OnViewEvent(xViewWidget* view, int code) override;
  x3DMeshRepresentation(const x3DMeshRepresentation&) = delete;
  x3DMeshRepresentation& operator=(const x3DMeshRepresentation&) = delete;

  void SetColor(const float rgb[3]);
  void SetPickable(bool on);
  vtkActor* GetActor() const;

 private:
  vtkSmartPointer<vtkTransformPolyDataFilter> placed;
  vtkSmartPointer<vtkTubeFilter> tube;
  vtkSmartPointer<vtkActor> actor;
  std::unique_ptr<xViewProps> viewProps;
};
