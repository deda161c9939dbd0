// TImplant: the box widget that moves, turns and scales a tooth (kind 32) and the handle that
// shows the frame of a real implant (sub kind 33).

#include "TImplant.h"

#include "TImplantVTK.h"
#include "TObjectType.h"
#include "TPlannerServices.h"

#include <vtkActor.h>
#include <vtkBoxRepresentation.h>
#include <vtkBoxWidget2.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>
#include <vtkWidgetEvent.h>
#include <vtkWidgetEventTranslator.h>

// Keeps a box on screen and the body's placement in step with each other. AttachBoxWidget() builds
// the box around the mesh, UpdateBoxWidgetTransform() carries the body's matrix to the box, and
// OnBoxWidgetInteraction() carries a drag back to the body. Both transfers return quietly when the
// box, the body or the box representation is absent. Attaching neither enables the widget nor
// gives it the body's placement.
struct TImplant::BoxWidgetParts {
  vtkSmartPointer<vtkBoxWidget2> widget;
  vtkSmartPointer<vtkCallbackCommand> callback;
};

vtkBoxWidget2* TImplant::GetBoxWidget() const { return box ? box->widget.Get() : nullptr; }

// The old box is dropped first, so it is gone even when the conditions below stop a new one from
// being built.
void TImplant::AttachBoxWidget() {
  box.reset();
  if (!body || (type != _TOOTH && subType != _MESH_OBJECT)) return;
  vtkRenderer* shownIn = body->GetRenderer();
  vtkRenderWindow* window = shownIn ? shownIn->GetRenderWindow() : nullptr;
  if (!window || !window->GetInteractor()) return;
  box = std::make_shared<BoxWidgetParts>();
  box->widget = vtkSmartPointer<vtkBoxWidget2>::New();
  vtkBoxWidget2* boxWidget = box->widget;
  boxWidget->SetInteractor(window->GetInteractor());
  boxWidget->SetCurrentRenderer(shownIn);
  // The right button grabs the box as the left one does.
  vtkWidgetEventTranslator* translator = boxWidget->GetEventTranslator();
  translator->SetTranslation(vtkCommand::RightButtonPressEvent, vtkWidgetEvent::Select);
  translator->SetTranslation(vtkCommand::RightButtonReleaseEvent, vtkWidgetEvent::EndSelect);
  vtkNew<vtkBoxRepresentation> representation;
  representation->SetPlaceFactor(1.2);
  // These are the bounds of the mesh in its own coordinates, without the actor's matrix, so the
  // box fits only once its transform is set. The place factor must be set before this call: with
  // 1.2 a mesh 10 long gets a box 12 long.
  representation->PlaceWidget(body->GetPolyData()->GetBounds());
  boxWidget->SetRepresentation(representation);
  // Rotation is all that stays enabled here, since this box only shows a frame.
  if (subType == _MESH_OBJECT && type != _TOOTH) {
    boxWidget->TranslationEnabledOff();
    boxWidget->ScalingEnabledOff();
    boxWidget->MoveFacesEnabledOff();
    representation->HandlesOff();
  }
  box->callback = vtkSmartPointer<vtkCallbackCommand>::New();
  vtkCallbackCommand* boxCallback = box->callback;
  // The callback keeps a plain pointer to this object, which must outlive the observer.
  boxCallback->SetClientData(this);
  boxCallback->SetCallback([](vtkObject*, unsigned long, void* self, void*) {
    static_cast<TImplant*>(self)->OnBoxWidgetInteraction();
  });
  boxWidget->AddObserver(vtkCommand::InteractionEvent, boxCallback);
}

void TImplant::UpdateBoxWidgetTransform() {
  vtkBoxWidget2* boxWidget = GetBoxWidget();
  if (!boxWidget || !body) return;
  auto* representation = vtkBoxRepresentation::SafeDownCast(boxWidget->GetRepresentation());
  if (!representation) return;
  vtkNew<vtkTransform> transform;
  transform->PostMultiply();
  transform->SetMatrix(body->GetActor()->GetMatrix());
  if (type == _TOOTH) {
    double factors[3];
    body->GetScale(factors);
    // The scale must act in the mesh's own axes, before rotation and translation. With position 10
    // and factor 2, mesh point 3 lands at 16; multiplied on the other side it would land at 26.
    transform->PreMultiply();
    transform->Scale(factors);
  }
  representation->SetTransform(transform);
}

void TImplant::OnBoxWidgetInteraction() {
  vtkBoxWidget2* boxWidget = GetBoxWidget();
  if (!boxWidget || !body) return;
  auto* representation = vtkBoxRepresentation::SafeDownCast(boxWidget->GetRepresentation());
  if (!representation) return;
  vtkNew<vtkTransform> transform;
  representation->GetTransform(transform);
  double factors[3], wxyz[4], position[3];
  transform->GetScale(factors);
  transform->GetOrientationWXYZ(wxyz);
  transform->GetPosition(position);
  if (type == _TOOTH) body->SetScale(factors);
  const double zero[3] = {0, 0, 0};
  // The box reports its whole rotation, not the step since the last event. Without this clearing,
  // a reading of 30 degrees followed by one of 40 would add up to 70.
  body->GetActor()->SetOrientation(0, 0, 0);
  body->SetPosition(zero);
  body->RotateWXYZ(wxyz[0], wxyz[1], wxyz[2], wxyz[3], nullptr);
  SetPosition(position);
  UpdateDirections();
  // Every interaction event comes here while the box is dragged: only this object's rows are
  // rewritten, not the whole table.
  PlannerServices().UpdateObjectRow(this);
  PlannerServices().RefreshVisibleWindows();
}
