/*
 * Runs one editing widget per abutment shrink and shares one picker among them. On a hover it
 * picks once, notes in the hit record which widget owns the picked points, and passes the record
 * to all widgets, each of which compares the owner with itself. Button events go to all of them
 * too, so their button flags agree with the ones kept here. The two mode buttons act as a pair
 * that sets the drag direction for all profiles together.
 */
#include "xEditShrinkingProfilesWidget.h"

#include "x3DPointsRepresentation.h"
#include "xCADRuntime.h"
#include "xCustomAbutmentReconstruction.h"
#include "xDocumentState.h"
#include "xEditShrinkingProfileWidget.h"
#include "xObject.h"
#include "xParamChange.h"
#include "xPicker.h"
#include "xReconstructionParam.h"

#include <vtkActor.h>

namespace {

// A missing reconstruction or one of another kind gives an empty list, and with it a tool without
// profiles.
std::vector<xAbutmentShrink*> ShrinksOf(xObject* params) {
  auto* custom = dynamic_cast<xCustomAbutmentReconstruction*>(
      vl::cad::AddressFromParam<xReconstruction>(params, "Reconstruction"));
  return custom ? custom->GetAbutmentShrinks() : std::vector<xAbutmentShrink*>();
}

}  // namespace

xEditShrinkingProfilesWidget::xEditShrinkingProfilesWidget(xObject* params)
    : xWidget(true), picker(std::make_shared<xPicker>()) {
  for (xAbutmentShrink* shrink : ShrinksOf(params)) {
    auto widget = std::make_shared<xEditShrinkingProfileWidget>(shrink);
    // A shrink without a profile has no points to pick; its widget still joins the list, so code
    // using the list must expect a null points representation.
    if (x3DPointsRepresentation* points = widget->GetPointsRepresentation()) picker->AddActor(points->GetActor());
    profiles.push_back(std::move(widget));
  }
  using P = xEditShrinkingProfilesParams;
  P& p = *editShrinkingProfilesParams;
  p.Vertical.OnInvoke = [this] { SetVertical(true); };
  p.Horizontal.OnInvoke = [this] { SetVertical(false); };
  // The states match the starting mode without telling anyone.
  p.Vertical.ChangeState(true);
  p.Horizontal.ChangeState(false);
}

xEditShrinkingProfilesWidget::~xEditShrinkingProfilesWidget() = default;

// Switches the widgets first and then both buttons, which hold opposite states: on = true ends
// with Vertical on and Horizontal off. Unlike the constructor, this also passes on the
// notifications.
void xEditShrinkingProfilesWidget::SetVertical(bool on) {
  vertical = on;
  for (const auto& profile : profiles) profile->SetVertical(on);
  using P = xEditShrinkingProfilesParams;
  P& p = *editShrinkingProfilesParams;
  xChangeState(p, p.Horizontal, !on, &P::NotifyHorizontalStateChanged);
  xChangeState(p, p.Vertical, on, &P::NotifyVerticalStateChanged);
}

bool xEditShrinkingProfilesWidget::OnMouseMove(int x, int y, int, int, int, xViewWidget* view, xWidgetHit*) {
  xWidgetHit& record = GetHitRecord();
  // The record is renewed on hovers alone; during a drag it keeps the last hover's result, and the
  // widgets go by their active point.
  if (!leftPressed) {
    record.Reset();
    const int index = picker->Pick(x, y, view);
    if (index >= 0) {
      vtkActor* actor = picker->GetPickedActor();
      // The picker knows actors, not widgets, so the owner is found by comparing each widget's
      // point actor with the picked one.
      for (const auto& profile : profiles)
        if (profile->GetPointsRepresentation() && profile->GetPointsRepresentation()->GetActor() == actor) {
          double position[3];
          picker->GetPickPosition(position);
          record.Offer(0.0, position, profile.get());
          break;
        }
    }
  }
  bool consumed = false;
  // The call stands before the || so that it runs for each widget. The other way round, the first
  // widget to consume the move would keep the later ones from hearing of it, and a point
  // highlighted there would stay lit after the pointer had moved to another profile.
  for (const auto& profile : profiles) consumed = profile->HandleMove(x, y, view, &record) || consumed;
  if (consumed) {
    if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene(nullptr);
  }
  return consumed;
}

bool xEditShrinkingProfilesWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // Both this flag and the widgets' own must be set: this one stops the picking above, theirs turn
  // moves into drags. A widget without an active point ignores the press, so one profile at most
  // is dragged.
  leftPressed = true;
  bool consumed = false;
  for (const auto& profile : profiles) consumed = profile->OnLeftButtonDown(x, y, modifiers, view) || consumed;
  return consumed;
}

bool xEditShrinkingProfilesWidget::OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = false;
  bool consumed = false;
  for (const auto& profile : profiles) consumed = profile->OnLeftButtonUp(x, y, modifiers, view) || consumed;
  return consumed;
}

bool xEditShrinkingProfilesWidget::OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // No flag is kept here for the middle button; the widgets hold their own and ignore moves while
  // it is set.
  bool consumed = false;
  for (const auto& profile : profiles) consumed = profile->OnMiddleButtonDown(x, y, modifiers, view) || consumed;
  return consumed;
}

bool xEditShrinkingProfilesWidget::OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  bool consumed = false;
  for (const auto& profile : profiles) consumed = profile->OnMiddleButtonUp(x, y, modifiers, view) || consumed;
  return consumed;
}

bool xEditShrinkingProfilesWidget::OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // Passed on because HandleMove tests the right button flag of the widget it runs in, not this
  // one.
  rightPressed = true;
  bool consumed = false;
  for (const auto& profile : profiles) consumed = profile->OnRightButtonDown(x, y, modifiers, view) || consumed;
  return consumed;
}

bool xEditShrinkingProfilesWidget::OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  rightPressed = false;
  bool consumed = false;
  for (const auto& profile : profiles) consumed = profile->OnRightButtonUp(x, y, modifiers, view) || consumed;
  return consumed;
}

void xEditShrinkingProfilesWidget::OnViewEvent(xViewWidget* view, int code) {
  for (const auto& profile : profiles) profile->OnViewEvent(view, code);
}
