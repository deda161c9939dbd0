#include "x3DMeshRepresentation.h"

#include "xViewProps.h"

#include <vtkAbstractTransform.h>
#include <vtkActor.h>
#include <vtkAlgorithmOutput.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTubeFilter.h>

x3DMeshRepresentation::x3DMeshRepresentation(vtkAlgorithmOutput* input, const float color[4],
                                             float opacity, vtkAbstractTransform* transform,
                                             bool asTube, float tubeRadius) {
  vtkAlgorithmOutput* output = input;
  if (transform) {
    placed = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
    placed->SetTransform(transform);
    placed->SetInputConnection(output);
    output = placed->GetOutputPort();
  }
  if (asTube) {
    tube = vtkSmartPointer<vtkTubeFilter>::New();
    tube->SetRadius(tubeRadius);
    tube->SetNumberOfSides(12);
    tube->CappingOn();
    tube->SetInputConnection(output);
    output = tube->GetOutputPort();
  }
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputConnection(output);
  mapper->ScalarVisibilityOff();
  actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  viewProps = std::make_unique<xViewProps>(actor);
  actor->GetProperty()->SetColor(color[0], color[1], color[2]);
  actor->GetProperty()->SetOpacity(opacity);
}

x3DMeshRepresentation::~x3DMeshRepresentation() = default;

void x3DMeshRepresentation::OnViewEvent(xViewWidget* view, int code) { viewProps->OnViewEvent(view, code); }

void x3DMeshRepresentation::SetColor(const float rgb[3]) {
  actor->GetProperty()->SetColor(rgb[0], rgb[1], rgb[2]);
}

void x3DMeshRepresentation::SetPickable(bool on) { actor->SetPickable(on ? 1 : 0); }

vtkActor* x3DMeshRepresentation::GetActor() const { return actor; }
