#include "TWizardControl.h"

#include "TObjectType.h"

TWizardControl::TWizardControl() { TWizardControl::Reset(); }

TWizardControl::~TWizardControl() = default;

void TWizardControl::Reset() {
  TCoordinateSystem::Reset();
  type = _WIZARD_CONTROL;
  name = "WizardControl";
}
