/*
 * Replaces the line widget's mouse-move handling so that only the tip responds. While the pointer
 * hovers, each move works out what lies under it and enables the tip's handle or none; once a
 * press has made the widget active, moves go to the representation and are announced as
 * InteractionEvent.
 */
#include "xVectorWidget.h"

#include "xVectorRepresentation.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkHandleWidget.h>
#include <vtkObjectFactory.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkWidgetCallbackMapper.h>
#include <vtkWidgetEvent.h>

vtkStandardNewMacro(xVectorWidget);

xVectorWidget::xVectorWidget() {
  Point1Widget->ProcessEventsOff();
  LineHandle->ProcessEventsOff();
  // Takes the place of the base class's move callback, which would arm the other handles as well.
  CallbackMapper->SetCallbackMethod(vtkCommand::MouseMoveEvent, vtkWidgetEvent::Move, this,
                                    xVectorWidget::TipOnlyMoveAction);
  xVectorRepresentation* representation = xVectorRepresentation::New();
  SetRepresentation(representation);
  // The widget holds its own reference by now, so this drops only the one from New.
  representation->Delete();
}

xVectorWidget::~xVectorWidget() = default;

void xVectorWidget::TipOnlyMoveAction(vtkAbstractWidget* widget) {
  auto* self = static_cast<xVectorWidget*>(widget);
  const int x = self->Interactor->GetEventPosition()[0];
  const int y = self->Interactor->GetEventPosition()[1];
  if (self->WidgetState == vtkLineWidget2::Active) {
    double e[2] = {static_cast<double>(x), static_cast<double>(y)};
    self->InvokeEvent(vtkCommand::MouseMoveEvent, nullptr);  // the armed handle follows
    self->GetLineRepresentation()->WidgetInteraction(e);
    self->InvokeEvent(vtkCommand::InteractionEvent, nullptr);
    // Keeps observers of lower priority, such as the camera style, from acting on the same move.
    self->EventCallbackCommand->SetAbortFlag(1);
    self->Render();
    return;
  }
  // Hovering: arm the tip's handle only.
  self->Interactor->Disable();  // no renders while the handles change
  self->Point1Widget->SetEnabled(0);
  self->Point2Widget->SetEnabled(0);
  self->LineHandle->SetEnabled(0);
  // Read before ComputeInteractionState overwrites it; the comparison below needs the old value.
  const int oldState = self->WidgetRep->GetInteractionState();
  const int state = self->WidgetRep->ComputeInteractionState(x, y, 0);
  int changed = 0;
  if (state == vtkLineRepresentation::Outside) {
    changed = self->RequestCursorShape(VTK_CURSOR_DEFAULT);
  } else if (state == vtkLineRepresentation::OnP2) {
    changed = self->RequestCursorShape(VTK_CURSOR_HAND);
    self->Point2Widget->SetEnabled(1);
  }
  self->Interactor->Enable();
  if (changed || oldState != state) self->Render();
}
