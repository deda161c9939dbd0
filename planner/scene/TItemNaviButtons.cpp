#include "TItemNaviButtons.h"

#include "TNaviButtons.h"
#include "TWidget2D.h"

// Without a Qt parent: the item's unique pointer alone decides when the buttons go.
TItemNaviButtons::TItemNaviButtons() : buttons(std::make_unique<TNaviButtons>()) {}

TItemNaviButtons::~TItemNaviButtons() {
  // Off the view first: the widgets must not stay behind on it.
  buttons->RemoveOverlay();
}

void TItemNaviButtons::SetOption(int option) { buttons->SetOption(option); }

void TItemNaviButtons::SetStep(double step) { buttons->SetStep(step); }

void TItemNaviButtons::ReclaimWidgets() { buttons->ReclaimWidgets(); }

bool TItemNaviButtons::IsEnabled() const {
  return buttons->GetOption() != 0 && buttons->StepsEnabled(true);
}

double TItemNaviButtons::GetStep() const { return buttons->GetStep(); }

TWidget2D* TItemNaviButtons::GetView() const { return view.data(); }

void TItemNaviButtons::SetView(TWidget2D* target) {
  view = target;
  buttons->SetView(target);
}

void TItemNaviButtons::SetShowSteps(int value) { buttons->SetShowSteps(value); }

bool TItemNaviButtons::HitTest(const double mouse[2], const double centre[2], TWidget2D* target) {
  return buttons->HitTest(QPointF(mouse[0], mouse[1]), QPointF(centre[0], centre[1]), target);
}

// The items' shown flag is the buttons' unfolded state: the next drawing lays them out.
bool TItemNaviButtons::IsShown() const { return buttons->IsUnfolded(); }

void TItemNaviButtons::SetShown(bool shown) { buttons->SetUnfolded(shown); }

void TItemNaviButtons::MarkHidden() { buttons->SetUnfolded(false); }

void TItemNaviButtons::Close() { buttons->Collapse(); }
