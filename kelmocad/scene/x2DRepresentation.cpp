#include "x2DRepresentation.h"

#include "vtkCutter2.h"
#include "x2DViewWidget.h"
#include "xRenderProperty.h"

#include <vtkActor.h>
#include <vtkLinearTransform.h>
#include <vtkPlane.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkTransformPolyDataFilter.h>

x2DRepresentation::x2DRepresentation(x2DViewWidget* view, vtkPolyData* mesh, vtkLinearTransform* transform,
                                     vtkLinearTransform* /*transformInv*/)
    : view(view),
      placed(vtkSmartPointer<vtkTransformPolyDataFilter>::New()),
      cutter(vtkSmartPointer<vtkCutter2>::New()),
      actor(vtkSmartPointer<vtkActor>::New()) {
  placed->SetInputData(mesh);
  placed->SetTransform(transform);
  cutter->SetInputConnection(placed->GetOutputPort());
  cutter->SetCutFunction(view->GetSlicePlane());
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputConnection(cutter->GetOutputPort());
  mapper->ScalarVisibilityOff();
  actor->SetMapper(mapper);
  actor->PickableOff();
  actor->GetProperty()->SetLineWidth(2.0f);
  actor->GetProperty()->LightingOff();
}

x2DRepresentation::~x2DRepresentation() { LeaveView(); }

void x2DRepresentation::LeaveView() {
  if (shown && view) view->RemoveProp(actor);
  shown = false;
}

void x2DRepresentation::OnViewEvent(int code, bool overlay) {
  if (code < 0 || !view) return;
  if (code == xRenderProperty::kViewShown || code == xRenderProperty::kViewUpdated) {
    if (!shown) shown = view->AddProp(actor, overlay ? 1 : 0);
    SetUpdateMode(0);
  } else {
    LeaveView();
    if (code == xRenderProperty::kViewDestroyed) view = nullptr;
  }
}

void x2DRepresentation::SetColor(const float rgb[3]) { actor->GetProperty()->SetColor(rgb[0], rgb[1], rgb[2]); }

void x2DRepresentation::SetOpacity(double opacity) { actor->GetProperty()->SetOpacity(opacity); }

void x2DRepresentation::SetVisibility(bool on) { actor->SetVisibility(on ? 1 : 0); }

void x2DRepresentation::SetUpdateMode(int mode) {
  updateMode = mode;
  // A full update cuts the mesh again now, while it is shown; the lighter modes wait for the
  // next render.
  if (mode == 0 && shown) cutter->Update();
}

vtkActor* x2DRepresentation::GetActor() const { return actor; }

vtkPolyData* x2DRepresentation::GetLines() const { return cutter->GetOutput(); }
