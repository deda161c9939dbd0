/*
 * Draws a pipeline output or a borrowed data object through a short VTK chain of optional
 * transform, optional tube and mapper, ending in one actor. Both constructors store their input
 * and let Build create the stages, which Connect links; Disconnect and Reconnect later cut and
 * restore links without rebuilding the stages. View events go to viewProps, which is replaced when
 * the overlay flag changes.
 */
#include "x3DMeshRepresentation.h"

#include "xActorMaterial.h"
#include "xHeadlightShader.h"
#include "xViewProps.h"
#include "xViewWidget.h"

#include <vtkAbstractTransform.h>
#include <vtkActor.h>
#include <vtkAlgorithm.h>
#include <vtkAlgorithmOutput.h>
#include <vtkDataObject.h>
#include <vtkLinearTransform.h>
#include <vtkOpenGLActor.h>
#include <vtkOpenGLPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTubeFilter.h>

x3DMeshRepresentation::x3DMeshRepresentation(vtkAlgorithmOutput* input, const float color[4], float opacity,
                                             vtkAbstractTransform* transform, bool asTube, float tubeRadius)
    : inputPort(input) {
  // Build ends in Connect, which reads inputPort, so the input is set in the initialiser list; the
  // mapper exists only after Build, so the scalar switch follows it.
  Build(color, opacity, transform, asTube, tubeRadius);
  mapper->ScalarVisibilityOn();
}

x3DMeshRepresentation::x3DMeshRepresentation(vtkDataObject* input, const float color[4], float opacity,
                                             vtkAbstractTransform* transform, bool asTube, float tubeRadius)
    : inputData(input) {
  Build(color, opacity, transform, asTube, tubeRadius);
  mapper->ScalarVisibilityOff();
}

void x3DMeshRepresentation::Build(const float color[4], float opacity,
                                  vtkAbstractTransform* transform, bool asTube, float tubeRadius) {
  if (transform) {
    placed = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
    placed->SetTransform(transform);
  }
  // The tube comes after the transform, so its radius is in transformed units: with a transform
  // that scales by 2, tubeRadius 1 still gives a tube of radius 1. Under SetPlacement with the
  // same scale it is drawn with radius 2.
  if (asTube) {
    tube = vtkSmartPointer<vtkTubeFilter>::New();
    tube->SetRadius(tubeRadius);
    tube->SetNumberOfSides(20);
    tube->CappingOn();
  }
  mapper = vtkSmartPointer<vtkOpenGLPolyDataMapper>::New();
  actor = vtkSmartPointer<vtkOpenGLActor>::New();
  actor->SetMapper(mapper);
  actor->PickableOff();
  SetHeadlightShader(actor);
  // Only the first three entries of color are read; the opacity comes from its own argument.
  actor->GetProperty()->SetColor(color[0], color[1], color[2]);
  actor->GetProperty()->SetOpacity(opacity);
  viewProps = std::make_unique<xViewProps>(actor);
  Connect();
}

// input -> [placement] -> [tube] -> mapper: each stage fed by the one before it, or the input.
void x3DMeshRepresentation::Connect() {
  vtkAlgorithm* last = nullptr;
  for (vtkAlgorithm* stage : {static_cast<vtkAlgorithm*>(placed), static_cast<vtkAlgorithm*>(tube),
                              static_cast<vtkAlgorithm*>(mapper)}) {
    if (!stage) continue;
    // With only a tube, the tube takes the input and the mapper the tube's output; with neither
    // optional stage the mapper takes the input itself.
    if (last)
      stage->SetInputConnection(last->GetOutputPort());
    else if (inputPort)
      stage->SetInputConnection(inputPort);
    else
      stage->SetInputDataObject(inputData);
    last = stage;
  }
}

x3DMeshRepresentation::~x3DMeshRepresentation() = default;

void x3DMeshRepresentation::OnViewEvent(xViewWidget* view, int code) {
  const bool had = view && view->FindRendererOfProp(actor);
  viewProps->OnViewEvent(view, code, overlay ? 1 : 0);
  // The material is applied only when this event brought the actor into the view, so a later
  // SetMaterialMode takes effect at the next entry.
  if (!had && view && view->FindRendererOfProp(actor)) SetActorHighlightMaterial(actor, materialMode);
}

void x3DMeshRepresentation::Reconnect() { Connect(); }

void x3DMeshRepresentation::Disconnect() {
  mapper->SetInputConnection(nullptr);
  if (tube) tube->SetInputConnection(nullptr);
}

void x3DMeshRepresentation::SetPlacement(vtkLinearTransform* toWorld) { actor->SetUserTransform(toWorld); }

void x3DMeshRepresentation::SetColor(const float rgb[3]) { actor->GetProperty()->SetColor(rgb[0], rgb[1], rgb[2]); }

void x3DMeshRepresentation::SetTubeRadius(float radius) {
  if (tube) tube->SetRadius(radius);
}

void x3DMeshRepresentation::SetPickable(bool on) { actor->SetPickable(on ? 1 : 0); }

void x3DMeshRepresentation::SetOverlay(bool on) {
  if (on == overlay) return;
  overlay = on;
  viewProps = std::make_unique<xViewProps>(actor);
}

void x3DMeshRepresentation::SetScalarVisibility(bool on) { mapper->SetScalarVisibility(on ? 1 : 0); }

void x3DMeshRepresentation::SetVisible(bool on) { actor->SetVisibility(on ? 1 : 0); }

vtkActor* x3DMeshRepresentation::GetActor() const { return actor; }

vtkTubeFilter* x3DMeshRepresentation::GetTube() const { return tube; }
