/*
 * Draws a private mesh copy through a mapper and actor that are wired up once in the constructor.
 * View events then put the actor into matching views or take it out, while the setters change the
 * existing actor and transform in place.
 */
#include "xAuxiliaryMeshLabel.h"

#include "xCADRuntime.h"
#include "xHeadlightShader.h"
#include "xPolyData.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <vtkActor.h>
#include <vtkLinearTransform.h>
#include <vtkOpenGLActor.h>
#include <vtkOpenGLPolyDataMapper.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkTransform.h>

xAuxiliaryMeshLabel::xAuxiliaryMeshLabel(vtkPolyData* source, const xColor& color_, int viewId_)
    : xVisualDebugObject(color_, viewId_),
      transform(vtkSmartPointer<vtkTransform>::New()),
      mesh(vtkSmartPointer<xPolyData>::New()),
      mapper(vtkSmartPointer<vtkOpenGLPolyDataMapper>::New()),
      actor(vtkSmartPointer<vtkOpenGLActor>::New()) {
  if (source) mesh->DeepCopy(source);
  mapper->SetInputData(mesh);
  mapper->ScalarVisibilityOff();
  actor->SetMapper(mapper);
  SetHeadlightShader(actor);
  actor->PickableOff();
  actor->GetProperty()->SetColor(color.r, color.g, color.b);
  actor->GetProperty()->SetOpacity(color.a);
  // The actor keeps this transform object, so SetTransform edits it without attaching it again.
  actor->SetUserTransform(transform);
}

xAuxiliaryMeshLabel::~xAuxiliaryMeshLabel() {
  // A view may still hold the actor, so it is withdrawn from them before the label goes.
  if (xViewLayout* layout = GetViewLayout()) layout->RemovePropFromAllViews(actor);
}

void xAuxiliaryMeshLabel::OnViewEvent(xViewWidget* view, int code) {
  if (!view || view->GetKind() != viewId) return;
  if (code == kViewShown || code == kViewUpdated) {
    // Shown and updated events can both arrive for one view; the test keeps the actor from being
    // added twice.
    if (!view->FindRendererOfProp(actor)) view->AddProp(actor, 0);
  } else if (code == kViewHidden || code == kViewDestroyed) {
    view->RemoveProp(actor);
  }
}

void xAuxiliaryMeshLabel::SetOpacity(double opacity) {
  color.a = float(opacity);
  actor->GetProperty()->SetOpacity(opacity);
}

void xAuxiliaryMeshLabel::SetTransform(vtkLinearTransform* source) {
  // Concatenate multiplies onto the current matrix, so the reset makes calls replace one another
  // instead of adding up. A null source leaves the identity.
  transform->Identity();
  if (source) transform->Concatenate(source->GetMatrix());
  transform->Modified();
}

vtkActor* xAuxiliaryMeshLabel::GetActor() const { return actor; }

vtkPolyData* xAuxiliaryMeshLabel::GetMesh() const { return mesh; }
